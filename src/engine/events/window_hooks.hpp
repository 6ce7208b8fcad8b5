#pragma once
// What the main window's modules do for the engine while events are read: the input plots, the refresh of
// the category names and the init file. The main window implements it and binds itself at start; until then
// a reading draws nothing and writes no init file.
#include <cstdint>
#include <string>

#include "event_store.hpp"
#include "platform/controls.hpp"

namespace tesmar::engine {

class WindowHooks {
public:
  virtual ~WindowHooks() = default;
  // The input-record plot of a text event on panel; sets xDescr to the plot's caption.
  virtual void showTxtInputRecord(Panel& panel, const TdataRecord& record, std::int16_t txtStretch,
                                  std::string& xDescr) = 0;
  // Hides the plot labels and blanks the four plot areas in rColor.
  virtual void blindFrames(TColor rColor) = 0;
  // Takes the four category names from their fields.
  virtual void YnameActualize() = 0;
  // Writes the init file of last-used options.
  virtual void initWrite() = 0;
};

} // namespace tesmar::engine
