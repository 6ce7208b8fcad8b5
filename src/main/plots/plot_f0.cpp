/*
 * Draws the pitch periods of successive events as dashes on Panel7, page after page. F0frame must
 * run first, because it sets the scale that VQT0plot reads. VQT0plot finds the place on the page
 * from the event number and calls VQT0annotate, which works from the pen position the dash left
 * behind.
 */
#include "plot_f0.hpp"

#include <cmath>
#include <string>

#include "main/state/program_context.hpp"
#include "plot_axes.hpp"
#include "plot_draw.hpp"
#include "plot_frame.hpp"

namespace tesmar::mainwin::plots {

namespace {
constexpr int f0Plot = 7;
} // namespace

double F0stretch(const ProgramContext& ctx) {
  const engine::FeatureHeader& h = ctx.featureHeader;
  // With F0Count 512 and a rate of 16000 this gives 16 ms.
  return h.F0Count * 1000.0 / (2.0 * h.rate);
}

void F0frame(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  engine::PlotScale& s = ctx.plots.scale(f0Plot);
  frame(ctx, f.Panel7, f.canvas(), std::uint32_t(std::nearbyint(f.Panel7.Width() / 5.0)), F0stretch(ctx), s,
        false, "Time points [events nbrs]");
  // Origin at the panel's top, ticks downward; dir and sgn are both -1, so their product keeps the
  // numbers positive.
  VertTicker(ctx, f.Panel7, f.canvas(), F0stretch(ctx), s.wspy, 0, -1, -1);
}

void VQT0plot(ProgramContext& ctx, std::uint32_t iw, float F0, char zn2, std::uint32_t& T0plotStart) {
  Tform1& f = ctx.form1;
  Panel& panel = f.Panel7;
  Canvas& canvas = f.canvas();
  const engine::PlotScale& s = ctx.plots.scale(f0Plot);
  const Edges e = edges(panel);
  const double position = std::nearbyint(iw * s.wspx);
  if (e.Width <= 0 || !std::isfinite(position))
    return;
  // F0frame makes an event about 5 pixels wide. On a panel 500 wide, event 100 lands at 500, the
  // remainder is 0 and a new page begins. Clearing zn1 makes the category value appear again
  // there.
  const double x = std::fmod(position, e.Width);
  if (x == 0) {
    T0plotStart = iw;
    ctx.mainPlots.zn1 = 0;
    f.Panel9.setLeft(int(e.Left) + 1);
    canvas.Pen.color = colors::clWhite;
    line(canvas, e.Right, e.Top, e.Right, e.Bottom);
    VertTicker(ctx, panel, canvas, F0stretch(ctx), s.wspy, 0, -1, -1);
    HorizTic(ctx, panel, canvas, std::uint32_t(std::nearbyint(e.Width / 5)), s.wspx, iw);
    ctx.platform.pump();
  }
  canvas.Pen.color = f.Label100.Color();
  ctx.platform.pump();
  f.Panel9.setLeft(pixel(e.Left + x + 5));
  ctx.platform.pump();
  // The period of an event without an F0 has no value: it gets no dash.
  if (!(F0 > 0))
    return;
  // An F0 of 100 is a period of 10 ms, so with wspy 10 the dash lies 100 pixels below the top.
  const double y = std::nearbyint(1000.0 / F0 * s.wspy + e.Top);
  line(canvas, e.Left + x + 1, y, e.Left + x + 5, y);
  VQT0annotate(ctx, panel, canvas.Pen.color, ctx.mainPlots.zn1, zn2);
}

bool VQT0annotate(ProgramContext& ctx, Panel& panel, TColor chartColor, char& zn1, char& zn2) {
  if (zn2 == zn1)
    return false;
  Canvas& canvas = ctx.form1.canvas();
  const Edges e = edges(panel);
  canvas.Pen.color = colors::clYellow;
  // The pen still stands at the end of the dash, so nothing may move it between that line and this
  // call. It is put back there after the mark is drawn.
  const Point p = canvas.PenPos();
  const TColor font = canvas.Font.color;
  canvas.Font.color = colors::clYellow;
  textOut(canvas, p.x - 8, e.Top + 2, std::string(1, zn2));
  canvas.Font.color = font;
  line(canvas, p.x - 1, e.Top + 2, p.x, e.Top + 24);
  canvas.MoveTo(p.x, p.y);
  zn1 = zn2;
  canvas.Pen.color = chartColor;
  return true;
}

} // namespace tesmar::mainwin::plots
