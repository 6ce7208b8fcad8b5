#pragma once
// The main window's module state: the flags that its handlers keep from one event to the next, and the
// data-reading step, which the options' OK runs again and its own module binds.
#include <string>
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The data-reading step: reads and preprocesses the events of the prepared input.
using DataReadingProc = void (*)(ProgramContext& ctx, std::string& xDescr, std::string_view callChain);

struct MainWindowState {
  bool optionsSelected = false;    // the options were confirmed by an OK button or the Options menu
  bool ovrGraphs = true;           // set by the category boxes; read by the curve colouring
  bool newPreprocess = false;      // a preprocessing option changed after events had been read
  bool radio2NotVisitedYet = true; // cleared when the stream radio group is restored at start
  bool initFileRead = false;       // the start-up restore of the init file has finished
  std::string radio23Caption;      // the design caption of RadioGroup23
  // A data-reading step is running: the step sets it from its start to its end.
  bool reading = false;
  // Bound by the module of the data-reading step; OK reads the events again through it.
  DataReadingProc DataReading = nullptr;
};

} // namespace tesmar::mainwin
