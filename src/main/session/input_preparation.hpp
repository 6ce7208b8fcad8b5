#pragma once
// Input preparation: the start of the data road (the option pages made ready, the Data Reader shown) and the
// hand-over of a chosen input, which decides its kind by the extension, binds the procedures of that kind,
// opens a text events file, reads the input's header values and prepares the reading controls.
//
// The hand-over lives with the main window because it opens the report and lays out the main window's reading
// box; the Data Reader reaches it through its ReaderHooks, which InputHandOver
// (main/state/input_hand_over.hpp) implements.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The start of the data road, run by the Run menu through Action: the reading box shown, the table form
// bound, the value sets emptied, the Data Reader shown.
void DataPrepare1(ProgramContext& ctx, std::string_view callChain);

// The hand-over of the input named by ctx.input.inpFileDir. Exactly ".spc" is a feature file the Data Reader
// has read; every other input is a text events file (a missing one is asked for with the open dialog; one
// that cannot be opened leaves the input unusable: its header fails and nothing is read from it).
void dataPrepare2(ProgramContext& ctx, std::string_view callChain);

// The reading box laid out for a reading.
void dataReadingBox(ProgramContext& ctx, std::string_view callChain);

} // namespace tesmar::mainwin
