#pragma once
// "Repaint last plots": the three step plots of the last run drawn again from its distribution tables.
#include <cstdint>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

// Redraws steps 0..step of the last run; before any run has ended there is nothing to draw.
void Repaint(ProgramContext& ctx, std::uint32_t step);

} // namespace tesmar::mainwin::plots
