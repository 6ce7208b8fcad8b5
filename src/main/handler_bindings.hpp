#pragma once
// Binds the main window's handlers to its controls' events, from one table.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void bindHandlers(ProgramContext& ctx);

} // namespace tesmar::mainwin
