/*
 * Sets up the drawing area of a run's step plots before its first step. outputGraphDataPrepare
 * aligns the panels, has frameStretches work out the vertical ranges from the ceilings of IRmax
 * and the root's errors, and lets Frames draw with them. After that it seeds the previous-point
 * values from which the curves go on. The order matters: Frames reads the ranges, and the first x
 * position comes from the scale that the distortion frame was given.
 */
#include "plot_frames.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/events/category_registry.hpp"
#include "engine/measures/distances.hpp"
#include "errors/text_utils.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using engine::cathVariables;

// Handed to the frames that show no ceiling lines.
constexpr std::array<double, cathVariables> noCeilings{};

} // namespace

double IRmax(std::uint16_t M, const CheckBox& checkBox) {
  if (!checkBox.Checked() || M == 0)
    return 0;
  const long double m = M;
  const long double ln2 = engine::ln2;
  // The sum of two divergences in bits, of an even distribution over M values and of one
  // concentrated on a single value, each from their average. M = 1 gives 0, M = 2 gives -0.292 +
  // 0.415 + 0.5 = 0.623, and large M approaches 2.
  return static_cast<double>(std::log(2 / (m + 1)) / (m * ln2) + std::log(2 * m / (m + 1)) / ln2 +
                             (m - 1) / m);
}

double stretch(double a, double b, double c, double d) {
  return std::max({a, b, c, d});
}

void frameStretches(RunContext& ctx, std::uint32_t eventNbr) {
  FrameScales& s = ctx.frames;
  for (int k = 1; k <= cathVariables; ++k)
    ctx.search.cathIRmax(k) = IRmax(ctx.registry.cathNbr(k), engine::cathCheckBox(ctx.form1, k));
  const engine::StepSearch& search = ctx.search;
  // A category that is off has the ceiling 0 and so cannot raise the range; with all of them off
  // the range is 0.
  s.IRstretch = stretch(search.cathIRmax(1), search.cathIRmax(2), search.cathIRmax(3), search.cathIRmax(4));
  // Either a fixed 100 or the root's error share: 50 errors in 200 events give 25.0. Converting
  // before the multiplication keeps the fraction and avoids integer overflow.
  for (int k = 1; k <= cathVariables; ++k)
    s.cathErrMax(k) =
        ctx.form1.CheckBox21.Checked()
            ? 100.0
            : static_cast<double>(static_cast<long double>(ctx.tree.props(0).cathRecErr(k)) * 100 / eventNbr);
  s.errStretch = stretch(s.cathErrMax(1), s.cathErrMax(2), s.cathErrMax(3), s.cathErrMax(4));
}

void Frames(RunContext& ctx, bool check10, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "Frames");
  RunSession& session = ctx.session;
  // Frames only reads oncePerformed and does not set it. The change flag is cleared by a call that
  // goes on to draw, not by one that returns here.
  if (session.oncePerformed && check10 && !session.errStretchChange)
    return;
  session.errStretchChange = false;
  Tform1& f = ctx.form1;
  PlotHooks& hooks = plots(ctx.upward);
  const std::uint16_t K = session.CentroidsNb_glob;
  const std::string& Xdescr = f.Label5.Caption();
  // The frames let the window messages run: the root's distance is taken first.
  const double rootDistance = ctx.tree.props(0).meanDistance;
  hooks.IRframe(f.Panel2, f.canvas(), K, rootDistance, noCeilings, ctx.plots.scale(engine::distortionPlot),
                false, Xdescr, chain);
  // A copy, so that a message handled during the drawing cannot change the ceilings under it.
  const std::array<double, cathVariables> ceilings = ctx.search.cathIRmaxs;
  // Leaves a tenth of free space above the highest ceiling.
  hooks.IRframe(f.Panel3, f.canvas(), K, 1.1 * ctx.frames.IRstretch, ceilings,
                ctx.plots.scale(engine::radiusPlot), true, Xdescr, chain);
  hooks.IRframe(f.Panel4, f.canvas(), K, ctx.frames.errStretch, noCeilings,
                ctx.plots.scale(engine::errorPlot), false, Xdescr, chain);
}

void outputGraphDataPrepare(RunContext& ctx, std::uint32_t eventNbr, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "outputGraphDataPrepare");
  Tform1& f = ctx.form1;
  // These panels take the left edge and width of Panel2 but keep their own top and height, so
  // equal x positions line up.
  for (Panel* p : {&f.Panel3, &f.Panel4, &f.Panel7})
    p->setBounds(f.Panel2.Left(), p->Top(), f.Panel2.Width(), p->Height());
  engine::StepPlots& plots = ctx.plots;
  // A binary tree with K leaves has 2K - 1 nodes, so 2K slots hold them all: a width of 600 and K
  // = 10 give 30 per node.
  plots.NodeWspx =
      static_cast<double>(static_cast<long double>(f.Panel2.Width()) / (2.0L * ctx.session.CentroidsNb_glob));
  plots.nodeCounter = 0;
  frameStretches(ctx, eventNbr);
  Frames(ctx, f.CheckBox10.Checked(), chain);

  StepCurves& curves = ctx.curves;
  const engine::TnodeProps& root = ctx.tree.props(0);
  curves.prevIRcaths.fill(0);
  plots.NodePrevIRcaths.fill(0);
  curves.prevDistortion = root.meanDistance;
  plots.NodePrevDistortion = root.meanDistance;
  for (int k = 1; k <= cathVariables; ++k)
    curves.prevErrCath(k) =
        static_cast<double>(static_cast<long double>(root.cathRecErr(k)) * 100 / eventNbr);
  ctx.frames.percNorm_glob = 100.0L / eventNbr;
  // Read only after Frames, which passes this scale to the distortion frame.
  plots.NodePrevX = f.Panel2.Left() + plots.scale(engine::distortionPlot).wspx;
  plots.NodePrevDistortion = root.meanDistance;
  for (int k = 1; k <= cathVariables; ++k) {
    plots.NodePrevIRcath(k) = root.cathIr(k);
    // Divided by the root's own event count, whereas the step curves above use the run's eventNbr.
    plots.NodePrevErrcath(k) =
        static_cast<double>(static_cast<long double>(root.cathRecErr(k)) * 100 / root.cardinal);
  }
}

} // namespace tesmar::run
