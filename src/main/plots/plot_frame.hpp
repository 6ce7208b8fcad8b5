#pragma once
// The frames of the plots: the step plots' (with their ceilings and labels), the input-record and F0
// plots', and the blanking of the plot areas.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/tree/step_plots.hpp"
#include "platform/canvas.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

void IRframe(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr, double stretch,
             const std::array<double, engine::cathVariables>& ceilings, engine::PlotScale& scale, bool ceils,
             std::string_view Xdescr);
// The frame of a record plot or of the F0 plot: sets the scale (the zero line centr in the middle of the
// panel); a range of 0 sets that scale to 0, which keeps every point on the zero line or the left edge.
void frame(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint32_t xStretch, double stretch,
           engine::PlotScale& scale, bool centrDraw, std::string_view xDescr);
void blindFrame(ProgramContext& ctx, Panel& panel, Canvas& canvas, TColor rColor);
void blindFrames(ProgramContext& ctx, TColor rColor);

} // namespace tesmar::mainwin::plots
