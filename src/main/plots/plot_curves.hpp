#pragma once
// The curves of the step plots: the run colours and legends, and one curve segment, cut at the plot's top
// and bottom edges or not (the procedure variable IRdrawings, switched by the "clipping" box).
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form1.hpp"
#include "platform/canvas.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

TColor GetColor(std::uint32_t i);
std::string cathShow(char c);
// The fixed colour of category k's curve (1..4) when more than one category is on.
TColor fixedCurveColor(int k);
// The "Cath. k" box.
CheckBox& cathBox(Tform1& f, int k);
void curvesColors(ProgramContext& ctx, std::string_view callChain);

double interX(double x1, double x2, double y, double y1, double y2);
void IRdrawings_clipped(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr,
                        double prevX, double currX, double& prevY, double currY, double wspy,
                        double topHeight, TColor lineColor);
void IRdrawings_noClipping(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr,
                           double prevX, double currX, double& prevY, double currY, double wspy,
                           double topHeight, TColor lineColor);
// Binds IRdrawings by the "clipping" box (CheckBox38).
void IRdrawingsSwitch(ProgramContext& ctx);

} // namespace tesmar::mainwin::plots
