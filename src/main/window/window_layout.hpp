#pragma once
// The layout of the main window: controls centred on it, the option pages re-centred when it is resized, the
// header of the iteration history and the captions of the plots at the start of a run.
#include <array>
#include <cstdint>
#include <string>

#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// Centres control c on form f, moved by x and y (integer halves, truncated toward zero).
void controlCenter(Control& c, const Form& f, std::uint16_t x, std::uint16_t y);
// The settings title two pixels above the option pages, the degressive warning at their right end.
void placeTitles(Tform1& f);
// The option pages centred, the settings title and the degressive warning above them.
void FormResize(ProgramContext& ctx);
// The three header lines of the iteration history (Memo2).
std::array<std::string, 3> memo2HeaderLines();
void memo2Header(ProgramContext& ctx);
// The captions and legends of the step plots, at the start of a run.
void qGraphsCaptions(ProgramContext& ctx);

} // namespace tesmar::mainwin
