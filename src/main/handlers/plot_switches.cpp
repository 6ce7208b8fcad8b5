/*
 * Reacts to the plot switches of the main window. Some handlers only set a flag in the shared
 * context for later drawing, others redraw at once; the wide-plots switch resizes four panels and
 * then rebuilds the frame and ticks of Panel7.
 */
#include <cmath>

#include "main/plots/plot_axes.hpp"
#include "main/plots/plot_curves.hpp"
#include "main/plots/plot_f0.hpp"
#include "main/plots/plot_frame.hpp"
#include "main/plots/plot_repaint.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"
#include "run/tables/leaf_tables.hpp"

namespace tesmar::mainwin {
namespace {

constexpr int f0Plot = 7;
constexpr int narrowPlot = 300;

} // namespace

void CheckBox10Click(ProgramContext& ctx) {
  if (ctx.form1.CheckBox10.Checked())
    ctx.leafSummary.onceShowed = false;
}

void CheckBox21Click(ProgramContext& ctx) {
  ctx.session.errStretchChange = true;
}

void CheckBox38Click(ProgramContext& ctx) {
  plots::IRdrawingsSwitch(ctx);
}

void Button3Click(ProgramContext& ctx) {
  ctx.platform.pump();
  // With 15 groups, step 3 repaints index 2, while step 15 or more repaints index 15.
  const std::int64_t step = ctx.tree.step;
  const std::int64_t groups = ctx.session.CentroidsNb_glob;
  // Before a run has taken its first step there is no last step to draw.
  if (step > 0)
    plots::Repaint(ctx, std::uint32_t(step < groups ? step - 1 : groups));
  ctx.platform.pump();
}

void Button24Click(ProgramContext& ctx) {
  run::showLeavesSetsCounts(ctx, true, ">Button24Click");
  ctx.leafSummary.onceShowed = false;
}

void CheckBox46Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (!f.CheckBox15.Checked())
    f.CheckBox15.setChecked(true);
  plots::blindFrames(ctx, f.Color());
  const bool wide = f.CheckBox46.Checked();
  // A wide panel ends 40 short of the form's width: form 1200 and Left 100 give 1060.
  for (Panel* p : {&f.Panel2, &f.Panel3, &f.Panel4, &f.Panel7})
    p->setWidth(wide ? f.Width() - p->Left() - 40 : narrowPlot);
  f.GroupBox2.setVisible(!wide && ctx.session.sessionCounter > 0 && ctx.input.dataread);
  engine::PlotScale& scale = ctx.plots.scale(f0Plot);
  // Taken after the resizing, since it is a fifth of the new width: 300 gives 60, 1060 gives 212.
  const auto xStretch = std::uint32_t(std::nearbyint(f.Panel7.Width() / 5.0));
  // scale refers to the stored scale of this plot, so the tick calls below read wspy and wspx as
  // they stand after frame has run.
  plots::frame(ctx, f.Panel7, f.canvas(), xStretch, plots::F0stretch(ctx), scale, false, "Time points");
  plots::VertTicker(ctx, f.Panel7, f.canvas(), plots::F0stretch(ctx), scale.wspy, 0, -1, -1);
  plots::HorizTic(ctx, f.Panel7, f.canvas(), xStretch, scale.wspx, ctx.mainPlots.T0plotStart);
}

} // namespace tesmar::mainwin
