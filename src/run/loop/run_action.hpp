#pragma once
// The quantization run as the main window's "Start quantization" runs it through Action: Perform, guarded so
// that a failure inside the run leaves the program usable.
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

enum class RunEnd {
  Completed, // the run was made and its files written; Action goes on to write the options file
  NotMade,   // the run could not start (see Perform); the report says why and is closed
  Broken,    // a failure ended the run: its message was shown, the report closed with a line saying so, and
             // the controls a run locks were given back; Action writes no options file
};

// Perform with its call chain. Any failure of the run (a std::exception) is shown as the window library
// shows a handler's failure, the report gets the line "Run broken at step {step}: {message}" and is closed,
// the break request is cleared, and the start and break buttons, the method groups, the "&Options" menu and
// the options a run disables are given back. The end of the program (ProgramHalt) passes through.
//
// Beforehand the session control sets ctx.session (startTime, CentroidsNb_glob, oncePerformed,
// errStretchChange) and opens the report.
RunEnd performAction(RunContext& ctx, std::string_view callChain);

} // namespace tesmar::run
