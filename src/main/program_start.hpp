#pragma once
// The start and the end of the program around its message loop: the windows made in their order, each
// window's creation handler run, the main window shown maximized; at every end, the output files closed.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// Makes the main window and then the Data Reader, each followed by its creation handler, and shows the main
// window. A halt (ProgramHalt) passes through to the caller.
void startProgram(ProgramContext& ctx);
// Whatever way the program ends (File > Exit, the main window closed, a message that ends it): the report and
// the collection file are flushed and closed; nothing is written into them. A failure shows a message naming
// the report file.
void endProgram(ProgramContext& ctx);

} // namespace tesmar::mainwin
