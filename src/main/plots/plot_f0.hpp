#pragma once
// The F0 plot of the events read from a feature file, on Panel7: its frame and axis, one dash per event
// (the pitch period in milliseconds, growing downward), pages of Width / wspx7 events, and the category-1
// value written above the plot where it changes.
#include <cstdint>

#include "platform/canvas.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

// The F0 plot's value range in milliseconds: half the F0 window.
double F0stretch(const ProgramContext& ctx);
// The frame of the F0 plot and its downward axis, before the events are read.
void F0frame(ProgramContext& ctx);
void VQT0plot(ProgramContext& ctx, std::uint32_t iw, float F0, char zn2, std::uint32_t& T0plotStart);
bool VQT0annotate(ProgramContext& ctx, Panel& panel, TColor chartColor, char& zn1, char& zn2);

} // namespace tesmar::mainwin::plots
