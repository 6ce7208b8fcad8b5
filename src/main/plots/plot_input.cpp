/*
 * Draws one input record, or the prepared input with the mean vector, as a curve in a panel. The
 * show routines follow one order: choose the ranges, call frame to set the scale, then draw axes
 * and curves with that scale. A Curve carries panel, scale and zero line to the drawing helpers.
 * The F0 marker's position is kept in ctx.mainPlots, so showSpcInputRecord can set it and
 * showModifiedSpcInput draw it again later.
 */
#include "plot_input.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "main/state/chosen_stream.hpp"
#include "main/state/program_context.hpp"
#include "plot_axes.hpp"
#include "plot_curves.hpp"
#include "plot_draw.hpp"
#include "plot_frame.hpp"

namespace tesmar::mainwin::plots {

namespace {

// The record plot and the modified plot have separate scale entries, so drawing one leaves the
// other's scale as it was.
constexpr int recordPlot = 2;
constexpr int modifiedPlot = 4;

using Caths = std::array<std::uint8_t, engine::cathVariables>;

// Where a curve is drawn: the panel, its scale and its zero line (a window y).
struct Curve {
  Panel& panel;
  Canvas& canvas;
  double wspx;
  double wspy;
  // Counted from the window's top, unlike VertTicker's centr, which counts from the panel's top;
  // hence the callers subtract the top for the axes.
  double centr;
};

// The F0 marker's window x; none for an event without an F0 or a marker outside the panel.
using Marker = std::optional<double>;

// With the box off the curves are left out, but callers have by then drawn the frame, and the axes
// do not depend on it.
bool showing(ProgramContext& ctx) {
  return ctx.form1.CheckBox13.Checked();
}

bool centrInside(const Curve& c) {
  const Edges e = edges(c.panel);
  return e.Top <= c.centr && c.centr <= e.Bottom;
}

// The points 0..n-1 of values, y held within the panel, joined from the first; a pump after each line when
// asked. Values of no number are left out.
template <class T>
void polyline(ProgramContext& ctx, const Curve& c, std::span<const T> values, std::uint64_t n, bool pumps) {
  const Edges e = edges(c.panel);
  // Callers may ask for more points than the vector holds; the rest is ignored.
  n = std::min<std::uint64_t>(n, values.size());
  bool started = false;
  for (std::uint64_t i = 0; i < n; ++i) {
    const double v = double(values[i]);
    if (std::isnan(v))
      continue;
    const double x = std::nearbyint(i * c.wspx + e.Left);
    // With centr 200, wspy 2 and a panel from 100 to 300, the value 10 lies at 180, while 80 would
    // lie at 40 and is held at 100. An infinite value ends at an edge as well.
    const double y = std::clamp(std::nearbyint(c.centr - v * c.wspy), e.Top, e.Bottom);
    if (!std::isfinite(y)) // a scale of no number
      continue;
    // The first usable point only moves the pen. After a gap of NaN values the line goes straight
    // on to the next number.
    if (!started)
      moveTo(c.canvas, x, y);
    else
      lineTo(c.canvas, x, y);
    started = true;
    if (pumps && i > 0)
      ctx.platform.pump();
  }
}

void F0marker(const Curve& c, const Marker& xF0) {
  if (xF0)
    VertLine(c.panel, c.canvas, colors::clGreen, *xF0, edges(c.panel).Top);
}

void U2OscDraw(ProgramContext& ctx, const Curve& c, std::span<const float> y, std::uint32_t count,
               const Marker& xF0, TColor chartColor, const Caths& caths) {
  if (!showing(ctx))
    return;
  const Edges e = edges(c.panel);
  if (centrInside(c)) {
    const TColor pen = c.canvas.Pen.color;
    c.canvas.Pen.color = colors::clGreen;
    const double ncX = std::nearbyint(ctx.store.nc * c.wspx + e.Left);
    line(c.canvas, ncX, e.Bottom, ncX, e.Top);
    c.canvas.Pen.color = pen;
    // Wipes the names of the earlier record before the new ones are written at the same place.
    plotText(c.canvas, e.Right - 45, e.Top - 25, std::string(16, ' ') + ".");
    std::string names;
    for (std::size_t k = 0; k < caths.size(); ++k)
      names += (k ? ", " : "") + cathShow(char(caths[k]));
    plotText(c.canvas, e.Right - 45, e.Top - 25, names);
  }
  c.canvas.Pen.color = chartColor;
  polyline(ctx, c, y, count, false);
  F0marker(c, xF0);
}

// Leaves the pen white, so callers set the curve's colour after this call.
void zeroLine(const Curve& c) {
  const Edges e = edges(c.panel);
  if (centrInside(c)) {
    c.canvas.Pen.color = colors::clWhite;
    line(c.canvas, e.Left, c.centr, e.Right, c.centr);
  }
}

void spcDraw(ProgramContext& ctx, const Curve& c, const engine::TdataRecord& record, std::uint32_t count,
             const Marker& xF0, TColor chartColor) {
  if (!showing(ctx))
    return;
  zeroLine(c);
  c.canvas.Pen.color = chartColor;
  // One point more than count: the frame's wspx is usually the width divided by count, which puts
  // point number count on the right edge.
  polyline(ctx, c, std::span<const float>(record.vect), std::uint64_t(count) + 1, true);
  F0marker(c, xF0);
}

void meanInputDraw(ProgramContext& ctx, const Curve& c, std::span<const long double> y, std::uint32_t count,
                   TColor chartColor) {
  if (!showing(ctx))
    return;
  zeroLine(c);
  c.canvas.Pen.color = chartColor;
  polyline(ctx, c, y, std::uint64_t(count) + 1, false);
}

// The axis numbers of both halves: positive above the zero line, negative below.
void bothAxes(ProgramContext& ctx, Panel& panel, double stretch, double wspy, double centr) {
  Canvas& canvas = ctx.form1.canvas();
  // Both calls start at the same origin. The second goes downward, and with sgn 1 its numbers come
  // out negative.
  VertTicker(ctx, panel, canvas, stretch, wspy, centr, 1, 1);
  VertTicker(ctx, panel, canvas, stretch, wspy, centr, -1, 1);
}

// The F0 marker of the last feature-file event, when it lies within the panel.
Marker storedMarker(ProgramContext& ctx, Panel& panel) {
  // The stored value is a window x, so it is checked against the edges of the panel now being
  // drawn.
  const PlotState& s = ctx.mainPlots;
  const Edges e = edges(panel);
  if (s.xF0T0valid && e.Left <= s.xF0T0 && s.xF0T0 <= e.Right)
    return s.xF0T0;
  return std::nullopt;
}

void setMarker(ProgramContext& ctx, double x, float F0) {
  // An F0 of 0 makes rate / F0 infinite; the marker is then marked invalid and its x set to 0, so
  // no stale position remains.
  ctx.mainPlots.xF0T0valid = F0 > 0 && std::isfinite(x);
  ctx.mainPlots.xF0T0 = ctx.mainPlots.xF0T0valid ? x : 0;
}

std::uint32_t nonNegative(std::int32_t v) {
  // A plain cast would turn -1 into 4294967295 points.
  return std::uint32_t(std::max(v, 0));
}

} // namespace

void showSpcInputRecord(ProgramContext& ctx, Panel& panel, const engine::TdataRecord& record,
                        std::uint16_t count, std::uint16_t yRange, bool stndrd, std::string& xDescr) {
  Tform1& f = ctx.form1;
  const Caths& caths = record.dCaths;
  Label* labels[] = {&f.Label31, &f.Label32, &f.Label33, &f.Label148};
  for (std::size_t k = 0; k < caths.size(); ++k)
    labels[k]->setCaption(cathShow(char(caths[k])));
  const engine::TdrawingsParam* drawing = chosenDrawing(ctx);
  const TColor chart = drawing ? TColor(drawing->chartColor) : colors::clBlack;
  const double rate = ctx.featureHeader.rate;
  const float F0 = record.F0;
  engine::PlotScale& s = ctx.plots.scale(recordPlot);
  Canvas& canvas = f.canvas();
  const Edges e = edges(panel);
  const std::uint32_t half = count / 2u;
  const std::uint32_t nc = nonNegative(ctx.store.nc);
  switch (kindOf(ctx.input.chosenStream)) {
  case StreamKind::Signal: {
    xDescr = "Time points";
    // yRange is the reach to either side of the zero line, hence the factor 2. The test for 0
    // keeps count - 1u from wrapping round.
    frame(ctx, panel, canvas, count == 0 ? 0 : count - 1u, 2.0 * yRange, s, true, xDescr);
    // Must follow frame, which has just set wspx. The marker stands one period from the left edge:
    // a rate of 16000 and an F0 of 100 give 160 points, or 80 pixels at wspx 0.5.
    setMarker(ctx, std::nearbyint(rate / F0 * s.wspx + e.Left), F0);
    U2OscDraw(ctx, {panel, canvas, s.wspx, s.wspy, double(s.centr)}, record.vect, count,
              storedMarker(ctx, panel), chart, caths);
    bothAxes(ctx, panel, 2.0 * yRange, s.wspy, s.centr - e.Top);
    break;
  }
  case StreamKind::Spectrum: {
    xDescr = "FFT frequency points";
    // Without stndrd the zero line moves down, leaving more room for positive values: on a panel
    // 220 high by 50 pixels, from 110 to 160.
    const double shift = stndrd ? 0 : std::nearbyint(e.Height / 4.4);
    frame(ctx, panel, canvas, half, yRange, s, false, xDescr);
    // Here F0 is placed as a frequency. With half 256, rate 16000, F0 200 and wspx 2 it lies at
    // point 6.375, which is 13 pixels from the left.
    setMarker(ctx, e.Left + std::nearbyint(s.wspx * F0 * (double(half) - 1) * 2 / rate), F0);
    spcDraw(ctx, {panel, canvas, s.wspx, s.wspy, s.centr + shift}, record, half, storedMarker(ctx, panel),
            chart);
    bothAxes(ctx, panel, yRange, s.wspy, s.centr + shift - e.Top);
    break;
  }
  case StreamKind::Cepstrum: {
    const double shift = stndrd ? 0 : std::nearbyint(e.Height / 5.5);
    xDescr = "FFT time points";
    // The curve runs only to nc. With CheckBox32 on, the frame spans half the record length, and
    // the curve then fills just its part of the panel.
    frame(ctx, panel, canvas, f.CheckBox32.Checked() ? half : nc, yRange, s, false, xDescr);
    setMarker(ctx, std::nearbyint(rate / F0 * s.wspx + e.Left), F0);
    spcDraw(ctx, {panel, canvas, s.wspx, s.wspy, s.centr + shift}, record, nc, storedMarker(ctx, panel),
            chart);
    bothAxes(ctx, panel, yRange, s.wspy, s.centr + shift - e.Top);
    break;
  }
  // Draws nothing and leaves xDescr and the stored marker unchanged; the category labels above
  // have been updated all the same.
  case StreamKind::Other:
    break;
  }
}

void showTxtInputRecord(ProgramContext& ctx, Panel& panel, const engine::TdataRecord& record,
                        std::int16_t txtStretch, std::string& xDescr) {
  engine::PlotScale& s = ctx.plots.scale(recordPlot);
  Canvas& canvas = ctx.form1.canvas();
  const Edges e = edges(panel);
  const std::uint32_t nc = nonNegative(ctx.store.nc);
  xDescr = "Events features nbrs";
  frame(ctx, panel, canvas, nc, 2.0 * txtStretch, s, true, xDescr);
  U2OscDraw(ctx, {panel, canvas, s.wspx, s.wspy, double(s.centr)}, record.vect, nc + 1, std::nullopt,
            colors::clBlue, record.dCaths);
  // Half of the frame's range is passed here. VertTicker uses it only to search for a step; the
  // positions follow from wspy, so the ticks still match the curve.
  bothAxes(ctx, panel, txtStretch, s.wspy, s.centr - e.Top);
}

void showModifiedSpcInput(ProgramContext& ctx, Panel& panel, bool stndrd, std::string& xDescr) {
  Tform1& f = ctx.form1;
  const engine::TdrawingsParam* drawing = chosenDrawing(ctx);
  const Edges e = edges(panel);
  // Without a chosen drawing the range is 0: frame then sets wspy to 0, the axes are left out and
  // the curves lie flat on the zero line.
  const double yRange = stndrd ? 5.0 : drawing ? drawing->yrange : 0.0;
  const double shift = stndrd ? 0 : std::nearbyint(e.Height / 5.5);
  const bool signal = ctx.input.chosenStream == 0;
  const std::uint32_t width = ctx.store.FFTwindowsWidth;
  // A signal of width points has width - 1 steps, other streams have half the window; the latter
  // fall back to nc when CheckBox32 is off.
  std::uint32_t count = signal ? (width == 0 ? 0 : width - 1) : width / 2;
  if (!f.CheckBox32.Checked() && !signal)
    count = nonNegative(ctx.store.nc);
  engine::PlotScale& s = ctx.plots.scale(modifiedPlot);
  Canvas& canvas = f.canvas();
  frame(ctx, panel, canvas, count, yRange, s, false, xDescr);
  bothAxes(ctx, panel, yRange, s.wspy, s.centr - f.Panel4.Top() + shift);
  const Curve c{panel, canvas, s.wspx, s.wspy, s.centr + shift};
  meanInputDraw(ctx, c, ctx.prep.meanVector, count, f.Label60.Color());
  // Drawn after the mean vector, so the current record lies on top where the curves meet.
  spcDraw(ctx, c, ctx.store.dataRecord, count, storedMarker(ctx, panel), f.Label157.Color());
}

void showModifiedTxtInput(ProgramContext& ctx, Panel&, bool, std::string& xDescr) {
  Tform1& f = ctx.form1;
  // The panel and stndrd arguments are ignored: this draws on Panel4 whatever the caller passes,
  // and xDescr is used as it comes in.
  Panel& panel = f.Panel4;
  const std::uint32_t count = f.CheckBox32.Checked() ? ctx.store.vectorsSize : nonNegative(ctx.store.nc);
  const double stretch = f.CheckBox39.Checked() ? 2.0 : 2.0 * ctx.txt.txtStretch;
  engine::PlotScale& s = ctx.plots.scale(modifiedPlot);
  Canvas& canvas = f.canvas();
  frame(ctx, panel, canvas, count, stretch, s, false, xDescr);
  bothAxes(ctx, panel, stretch, s.wspy, s.centr - panel.Top());
  const Curve c{panel, canvas, s.wspx, s.wspy, double(s.centr)};
  meanInputDraw(ctx, c, ctx.prep.meanVector, count, f.Label60.Color());
  spcDraw(ctx, c, ctx.store.dataRecord, count, std::nullopt, f.Label157.Color());
}

} // namespace tesmar::mainwin::plots
