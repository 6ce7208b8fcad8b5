#include "leaf_totals.hpp"

#include <array>
#include <string>

#include "engine/events/category_registry.hpp"
#include "errors/text_utils.hpp"
#include "leaf_walk.hpp"
#include "platform/checked.hpp"
#include "tree_context.hpp"

namespace tesmar::engine {
namespace {

// The per-leaf curves keep colours of their own, whatever the step curves use.
constexpr TColor nodeDistortionColour = 0x0000FFFF;
constexpr std::array<TColor, cathVariables> nodeCathColours{0x00FF0000, 0x000000FF, 0x00008000, 0x0000FFFF};

// One segment of a per-leaf curve, from the previous point to the current one.
void segment(TreeContext& ctx, Panel& panel, int plot, double& prevY, double currY, TColor colour) {
  StepPlots& plots = ctx.plots;
  const PlotScale& scale = plots.scale(plot);
  window(ctx.hooks).IRdrawings(panel, ctx.form1.canvas(), ctx.totals.leafNodeNbr, plots.NodePrevX,
                               plots.nodeCurrX, prevY, currY, scale.wspy, scale.topHeight, colour);
}

// The point of new leaf s on the per-leaf curves: d its mean distance, percent 100 / its cardinal. The
// segments let the window messages run, so the leaf's properties are looked up for each.
void newLeafPoint(TreeContext& ctx, std::uint32_t s, double d, double percent,
                  const std::array<bool, cathVariables>& checked) {
  Tform1& f = ctx.form1;
  StepPlots& plots = ctx.plots;
  checkedInc(plots.nodeCounter);
  plots.nodeCurrX =
      static_cast<double>(static_cast<long double>(f.Panel2.Left()) + plots.nodeCounter * plots.NodeWspx);
  auto errorPercent = [&](int k) {
    return static_cast<double>(static_cast<long double>(ctx.tree.props(s).cathRecErr(k)) * percent);
  };
  if (f.CheckBox27.Checked()) {
    segment(ctx, f.Panel2, distortionPlot, plots.NodePrevDistortion, d, nodeDistortionColour);
    for (int k = 1; k <= cathVariables; ++k)
      if (checked[cathIndex(k)])
        segment(ctx, f.Panel3, radiusPlot, plots.NodePrevIRcath(k), ctx.tree.props(s).cathIr(k),
                nodeCathColours[cathIndex(k)]);
    for (int k = 1; k <= cathVariables; ++k)
      if (checked[cathIndex(k)])
        segment(ctx, f.Panel4, errorPlot, plots.NodePrevErrcath(k), errorPercent(k),
                nodeCathColours[cathIndex(k)]);
  } else {
    plots.NodePrevDistortion = d;
    for (int k = 1; k <= cathVariables; ++k) {
      plots.NodePrevIRcath(k) = ctx.tree.props(s).cathIr(k);
      plots.NodePrevErrcath(k) = errorPercent(k);
    }
  }
  plots.NodePrevX = plots.nodeCurrX;
}

} // namespace

void resizeLeafNodes(LeafTotals& totals, std::uint64_t entries) {
  totals.leafNodes.resize(entries);
}

void resetLeafTotals(LeafTotals& totals) {
  totals.leafNodeNbr = 0;
  totals.distortion = 0;
  totals.cathIrGlobs.fill(0);
  totals.cathRecErrSums.fill(0);
}

void LeafSummer(TreeContext& ctx, std::uint32_t startNodeIndex, std::uint32_t father,
                std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "LeafSummer");
  TreeStore& tree = ctx.tree;
  LeafTotals& t = ctx.totals;
  std::array<bool, cathVariables> checked{};
  for (int k = 1; k <= cathVariables; ++k)
    checked[cathIndex(k)] = cathCheckBox(ctx.form1, k).Checked();
  const bool distributions = ctx.form1.RadioGroup18.ItemIndex() == 1;

  walkLeaves(tree, startNodeIndex, father, [&](std::uint32_t s, std::uint32_t parent) {
    checkedInc(t.leafNodeNbr);
    at(t.leafNodes, t.leafNodeNbr) = s;
    // The run's sums may let the window messages run: the leaf's properties are looked up after them.
    for (int k = 1; k <= cathVariables; ++k) {
      if (!checked[cathIndex(k)])
        continue;
      const TnodeProps& leaf = tree.props(s);
      t.cathIrGlob(k) = static_cast<double>(static_cast<long double>(t.cathIrGlob(k)) + leaf.cathIr(k));
      t.cathRecErrSum(k) = checkedAdd(t.cathRecErrSum(k), leaf.cathRecErr(k));
      if (distributions)
        run(ctx.hooks).DistribSums(k, narrow<std::uint16_t>(s), chain);
    }
    const TnodeProps& leaf = tree.props(s);
    double d = static_cast<double>(static_cast<long double>(leaf.cardinal) * leaf.meanDistance);
    t.distortion = static_cast<double>(static_cast<long double>(t.distortion) + d);
    const double percent = static_cast<double>(100.0L / leaf.cardinal);
    d = static_cast<double>(d / static_cast<long double>(leaf.cardinal));
    if (parent == tree.distMaxNodeAddr)
      newLeafPoint(ctx, s, d, percent, checked);
  });
}

std::uint16_t card(const TcharSet& setVar) {
  return std::uint16_t(setVar.count());
}

} // namespace tesmar::engine
