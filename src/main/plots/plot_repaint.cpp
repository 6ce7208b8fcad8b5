/*
 * Redraws the curves of the last run from the tables in ctx.distributions, without running
 * anything again. Repaint turns away a request it cannot serve, has the frames drawn and then
 * calls RePlot for each curve, so the curves lie over their frames. Panel2 gets one curve, for the
 * lowest checked category box; Panel3 and Panel4 get one for each checked box.
 */
#include "plot_repaint.hpp"

#include <algorithm>

#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"
#include "plot_curves.hpp"
#include "plot_draw.hpp"
#include "run/tables/leaf_tables.hpp"
#include "run/tables/plot_frames.hpp"

namespace tesmar::mainwin::plots {

namespace {

// One curve from column 0 of its table, steps 0..step, as far as the last run filled it.
void RePlot(ProgramContext& ctx, Panel& panel, const run::TresultsDistr& table, int plot, std::uint32_t step,
            TColor color) {
  // An empty table has no row 0 to start from, and rows() - 1 below would wrap around.
  if (table.rows() == 0)
    return;
  const engine::PlotScale& s = ctx.plots.scale(plot);
  const Edges e = edges(panel);
  Canvas& canvas = ctx.form1.canvas();
  canvas.Pen.color = color;
  moveTo(canvas, e.Left, e.Bottom - double(table.row(0)[0]) * s.wspy);
  // With step 10 and a table of 6 rows the curve ends at row 5.
  const std::uint32_t last = std::min(step, table.rows() - 1);
  for (std::uint32_t r = 1; r <= last; ++r)
    lineTo(canvas, r * s.wspx + e.Left, s.topHeight - double(table.row(r)[0]) * s.wspy);
}

} // namespace

void Repaint(ProgramContext& ctx, std::uint32_t step) {
  if (!ctx.session.oncePerformed)
    return;
  Tform1& f = ctx.form1;
  const std::string button = errors::Q(f.Button3.Caption());
  // Widened to a signed type so that the comparison with the signed group count is not made
  // unsigned.
  if (std::int64_t(step) > ctx.session.CentroidsNb_glob) {
    ctx.platform.dialogs().message("The " + button +
                                   " can not be performed now,\r\njust after lowering the " +
                                   errors::Q(f.Label5.Caption()) + " parameter.");
    return;
  }
  // Counting down leaves the lowest checked box: with 2 and 4 checked, first becomes 4 and then 2.
  // It stays 0 when none is checked.
  int first = 0;
  for (int k = 4; k >= 1; --k)
    if (cathBox(f, k).Checked())
      first = k;
  if (first != 0 && !f.CheckBox1.Checked()) {
    // The overlay is off while frames and curves are drawn; the user's choice is put back
    // afterwards.
    const bool overlay = f.CheckBox10.Checked();
    f.CheckBox10.setChecked(false);
    run::Frames(ctx, false, "Repaint");
    RePlot(ctx, f.Panel2, ctx.distributions.cath(first).DistortDistrRes, engine::distortionPlot, step,
           ctx.plots.cl(5));
    for (int k = 1; k <= 4; ++k) {
      if (!cathBox(f, k).Checked())
        continue;
      const run::CathDistributions& d = ctx.distributions.cath(k);
      RePlot(ctx, f.Panel3, d.IRDistrRes, engine::radiusPlot, step, ctx.plots.cl(k));
      RePlot(ctx, f.Panel4, d.RecErrDistrRes, engine::errorPlot, step, ctx.plots.cl(k));
    }
    f.CheckBox10.setChecked(overlay);
  } else {
    ctx.platform.dialogs().message("No plot repaint possible when no cathegorical classification is turned "
                                   "on\r\nbecause the " +
                                   button +
                                   " command works on the basis of distributions of quantisation parameters "
                                   "over cathegory values");
  }
  run::showLeavesSetsCounts(ctx, true, ">Repaint");
}

} // namespace tesmar::mainwin::plots
