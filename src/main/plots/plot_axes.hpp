#pragma once
// The axes of the plots: the x ticks under a panel, the vertical axis at its left edge with its step search,
// the numbers of that axis, and the vertical marker line.
#include <cstdint>
#include <string>

#include "platform/canvas.hpp"
#include "platform/controls.hpp"
#include "platform/num_locale.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

// 21 x ticks at multiples of xStretch / 21, every other one numbered from k on.
void HorizTic(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint32_t xStretch, double wspx,
              std::uint32_t k);
// A vertical axis whose origin lies centr pixels below the panel's top: ticks upward (dir 1) or downward
// (dir -1), numbers signed by sgn. Draws nothing for a range of 0 or when no tick step fits.
void VertTicker(ProgramContext& ctx, Panel& panel, Canvas& canvas, double stretch, double wspy, double centr,
                int dir, int sgn);
// An axis number: fixed with up to 9 decimals (exponent form past 8 integer digits), trailing zeros of the
// fixed form trimmed, padded to 5 characters.
std::string tickNumber(double v, const NumLocale& loc);
// A vertical line over the panel's height at window x currX; the pen is left at (currX, currY) in its
// earlier colour.
void VertLine(Panel& panel, Canvas& canvas, TColor cl, double currX, double currY);

} // namespace tesmar::mainwin::plots
