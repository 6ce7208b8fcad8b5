#pragma once
// The main window's plot module state: its two procedure variables (the curve segment, clipped or not, and
// the plot of a preprocessed event, by the input's kind) and what the F0 plot and the record plots keep from
// one event to the next. The scales of the plots are the engine's (`ctx.plots.scale(N)`), which the run and
// the reports draw with too.
#include <cstdint>
#include <string>

#include "platform/canvas.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

using TIRdrawings = void (*)(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr,
                             double prevX, double currX, double& prevY, double currY, double wspy,
                             double topHeight, TColor lineColor);
using TShowModifiedInput = void (*)(ProgramContext& ctx, Panel& panel, bool stndrd, std::string& xDescr);

void IRdrawings_clipped(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr,
                        double prevX, double currX, double& prevY, double currY, double wspy,
                        double topHeight, TColor lineColor);
void showModifiedTxtInput(ProgramContext& ctx, Panel& panel, bool stndrd, std::string& xDescr);

struct PlotState {
  TIRdrawings IRdrawings = IRdrawings_clipped;
  TShowModifiedInput showModifiedInput = showModifiedTxtInput;
  std::uint32_t T0plotStart = 0; // the event at which the F0 plot's current page starts
  char zn1 = 0;                  // the category-1 value last written above the F0 plot
  // The window x of the F0 marker of the last feature-file event; not valid for an event without an F0
  // (F0 <= 0), whose marker is left out.
  double xF0T0 = 0;
  bool xF0T0valid = false;
};

} // namespace tesmar::mainwin::plots
