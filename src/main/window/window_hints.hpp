#pragma once
// The hints of the main window that quote other controls' captions, option paths or paths: composed when
// the window is created, after the options have been restored.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void setRunTimeHints(ProgramContext& ctx);

} // namespace tesmar::mainwin
