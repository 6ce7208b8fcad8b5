/*
 * Prepares the plot areas: computes a plot's scale, fills its background and adds axes and labels.
 * IRframe serves the step plots, with the base line at the panel's bottom; frame serves the record
 * and F0 plots, with centr at mid-height. Both write the PlotScale the curves are later drawn
 * with, so they must run before any curve. blindFrame and blindFrames paint the same areas over
 * again.
 */
#include "plot_frame.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "plot_axes.hpp"
#include "plot_curves.hpp"
#include "plot_draw.hpp"

namespace tesmar::mainwin::plots {

namespace {

// The frame rectangle around a plot, with room for the axis numbers. Plots lie on the window's own colour,
// as its canvas is filled by default: white frames and axes and the curves in their colours stand out.
void frameBox(ProgramContext& ctx, Canvas& canvas, const Edges& e) {
  // The rectangles are filled and cover whatever was there, so this has to come before the lines,
  // ticks and curves of a plot. blindFrame repeats the outer margins of 24, 5, 10 and 15 pixels;
  // the two must stay equal for it to cover the whole frame.
  canvas.Brush.color = ctx.form1.Color();
  canvas.Pen.color = colors::clBlack;
  rectangle(canvas, e.Left - 24, e.Top - 5, e.Right + 10, e.Bottom + 15);
  ctx.platform.pump();
  canvas.Pen.color = colors::clWhite;
  rectangle(canvas, e.Left, e.Top, e.Right, e.Bottom);
  ctx.platform.pump();
}

// Round(stretch) as a label, or the general form where it is no integer the label can hold.
std::string roundedLabel(double stretch, const NumLocale& loc) {
  // Below 9e15 a double holds whole numbers exactly and the cast cannot overflow. Halves go to the
  // even neighbour: 12.5 is shown as 12.
  if (std::isfinite(stretch) && std::fabs(stretch) < 9e15)
    return std::to_string(std::int64_t(std::nearbyint(stretch)));
  return floatToStr(stretch, loc);
}

} // namespace

void IRframe(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint16_t classNbr, double stretch,
             const std::array<double, engine::cathVariables>& ceilings, engine::PlotScale& scale, bool ceils,
             std::string_view Xdescr) {
  Tform1& f = ctx.form1;
  const Edges e = edges(panel);
  // Values of a plot whose range is 0 lie on its base line.
  constexpr double flat = 1.7e308;
  canvas.Pen.color = colors::clWhite;
  scale.topHeight = e.Bottom;
  // The factor is finite so that 0 * wspy stays 0; infinity would give NaN there. A value such as
  // 2 overflows, and the drawing helpers leave its point out.
  scale.wspy = stretch == 0 ? flat : e.Height / stretch;
  const bool radius = &panel == &f.Panel3;
  const double maxCeil = *std::max_element(ceilings.begin(), ceilings.end());
  std::array<double, engine::cathVariables> ceilY{};
  for (std::size_t k = 0; k < ceilings.size(); ++k)
    ceilY[k] = scale.topHeight - ceilings[k] * scale.wspy;
  scale.wspx = classNbr == 0 ? 0 : e.Width / classNbr;
  frameBox(ctx, canvas, e);
  for (int k = 1; k <= engine::cathVariables; ++k) {
    canvas.Pen.color = fixedCurveColor(k);
    if (ceils && cathBox(f, k).Checked())
      line(canvas, e.Left, ceilY[std::size_t(k - 1)], e.Right, ceilY[std::size_t(k - 1)]);
    ctx.platform.pump();
  }
  const int H = fontH(canvas);
  const NumLocale& loc = ctx.platform.locale();
  // On Panel3 the upper label stands at the height of the highest ceiling and shows that ceiling;
  // on the other panels it stands at the top edge and shows the range.
  const double labelY = radius ? std::nearbyint(e.Bottom - maxCeil * scale.wspy) - H : e.Top - H;
  const std::string label = radius ? floatToStrF(maxCeil, FloatFormat::Number, 6, 4, loc)
                                   : roundedLabel(stretch, loc) + (&panel == &f.Panel4 ? "%" : "");
  // The blanks wipe the earlier label, whose end would otherwise show behind a shorter new one.
  plotText(canvas, e.Right + 15, labelY, std::string(10, ' '));
  plotText(canvas, e.Right + 15, labelY, label);
  plotText(canvas, e.Right + 15, e.Bottom - H, "0");
  canvas.Pen.color = colors::clWhite;
  plotText(canvas, e.Left, e.Bottom + 10, Xdescr);
  HorizTic(ctx, panel, canvas, classNbr, scale.wspx, 0);
  ctx.platform.pump();
  VertTicker(ctx, panel, canvas, stretch, scale.wspy, e.Height, 1, 1);
  ctx.platform.pump();
  canvas.Pen.width = 1;
}

void frame(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint32_t xStretch, double stretch,
           engine::PlotScale& scale, bool centrDraw, std::string_view xDescr) {
  const Edges e = edges(panel);
  scale.centr = std::int32_t(std::nearbyint(e.Top + e.Height / 2));
  // stretch is the whole height of the panel: 200 pixels for a stretch of 100 give wspy 2, so
  // values from -50 to 50 fit around centr.
  scale.wspy = stretch == 0 ? 0 : e.Height / stretch;
  scale.wspx = xStretch == 0 ? 0 : e.Width / xStretch;
  frameBox(ctx, canvas, e);
  canvas.Pen.color = colors::clWhite;
  if (centrDraw)
    line(canvas, e.Left, scale.centr, e.Right, scale.centr);
  moveTo(canvas, e.Left, scale.centr);
  // The size is not put back, so the axis numbers that callers draw after this frame use it too.
  canvas.Font.setSize(6);
  const std::int32_t nc = ctx.store.nc;
  // With CheckBox32 off the numbers run to nc, while wspx still comes from xStretch; they fit the
  // panel only if the caller passes a matching xStretch. A negative nc counts as 0 here.
  HorizTic(ctx, panel, canvas, ctx.form1.CheckBox32.Checked() ? xStretch : std::uint32_t(std::max(nc, 0)),
           scale.wspx, 0);
  ctx.platform.pump();
  VertLine(panel, canvas, colors::clGray, e.Left + std::nearbyint(nc * scale.wspx), e.Top);
  plotText(canvas, e.Left, e.Bottom + 10, xDescr);
  ctx.platform.pump();
}

void blindFrame(ProgramContext& ctx, Panel& panel, Canvas& canvas, TColor rColor) {
  const Edges e = edges(panel);
  canvas.Brush.color = ctx.form1.Color();
  plotText(canvas, e.Right - 45, e.Top - 25, std::string(18, ' '));
  plotText(canvas, e.Left, e.Bottom + 10, std::string(25, ' '));
  canvas.Brush.color = ctx.form1.Color();
  canvas.Pen.color = ctx.form1.Color() - 15;
  // Clears the strip between the plot and GroupBox2, where the labels right of the plot stand.
  rectangle(canvas, e.Right + 11, e.Top - 15, ctx.form1.GroupBox2.Left() - 1, e.Bottom + 15);
  canvas.Pen.color = rColor;
  rectangle(canvas, e.Left - 24, e.Top - 5, e.Right + 10, e.Bottom + 15);
  ctx.platform.pump();
}

void blindFrames(ProgramContext& ctx, TColor rColor) {
  Tform1& f = ctx.form1;
  struct Group {
    Panel& panel;
    std::initializer_list<Label*> labels;
  };
  // The initializer_list members only point to arrays that live as long as groups, so a Group must
  // not outlive this function.
  const Group groups[] = {
      {f.Panel2, {&f.Label56, &f.Label61}},
      {f.Panel3, {&f.Label64, &f.Label57, &f.Label58, &f.Label59, &f.Label153}},
      {f.Panel4, {&f.Label60, &f.Label157}},
      {f.Panel7, {&f.Label100, &f.Label168}},
  };
  for (const Group& g : groups) {
    for (Label* l : g.labels)
      l->setVisible(false);
    ctx.platform.pump();
    blindFrame(ctx, g.panel, f.canvas(), rColor);
  }
}

} // namespace tesmar::mainwin::plots
