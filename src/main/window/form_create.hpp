#pragma once
// The creation of the main window: the last-used options restored, then the window's own texts, hints,
// twin copies, placeholders and layout.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void FormCreate(ProgramContext& ctx);

} // namespace tesmar::mainwin
