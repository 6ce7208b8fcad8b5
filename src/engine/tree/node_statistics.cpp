#include "node_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/events/category_registry.hpp"
#include "engine/measures/distances.hpp"
#include "engine/memory/engine_context.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "histograms.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
namespace {

// Marks the current step on the distortion, radius and error plots.
void coverageLines(EngineContext& ctx, TColor cl) {
  Tform1& f = ctx.form1;
  struct StepPlot {
    Panel& panel;
    int plot;
  };
  for (StepPlot p :
       {StepPlot{f.Panel2, distortionPlot}, StepPlot{f.Panel3, radiusPlot}, StepPlot{f.Panel4, errorPlot}}) {
    const double x = ctx.tree.step * ctx.tree.plots.scale(p.plot).wspx + p.panel.Left();
    window(ctx.hooks).VertLine(p.panel, ctx.form1.canvas(), cl, x, p.panel.Top() + p.panel.Height());
  }
}

} // namespace

Label& coverageLabel(Tform1& f, int k) {
  return cathControl(k, f.Label138, f.Label139, f.Label140, f.Label152);
}

void errIRProcessing(EngineContext& ctx, int k, std::uint32_t n, std::uint32_t nodeAddr,
                     const THist& NodeHist, std::uint32_t IRDistrAddr) {
  TreeState& tree = ctx.tree;
  CathTree& cath = tree.cath(k);
  const std::uint8_t NbrClass = ctx.registry.cathNbr(k);
  if (NodeHist.size() <= NbrClass || cath.Pb.size() <= NbrClass)
    throw RangeError();
  std::span<double> row = cath.IRnodeDistrRow(IRDistrAddr);
  const bool keepTerms = row.size() > NbrClass;
  long double sum = 0;
  for (std::size_t c = 0; c <= NbrClass; ++c) {
    const double p = static_cast<double>(static_cast<long double>(NodeHist[c]) / n);
    const long double t = IRadius(p, cath.Pb[c]);
    sum += t;
    if (keepTerms)
      row[c] = static_cast<double>(t);
  }
  TnodeProps& node = tree.props(nodeAddr);
  node.cathIr(k) = static_cast<double>(sum / tree.ln2);
  const std::uint8_t max = majorityCode(NodeHist, NbrClass);
  node.maxCath(k) = max;
  node.cathRecErr(k) = checkedSub(n, NodeHist[max]);

  if (cath.all)
    return;
  cath.CheckSet.reset(at(ctx.registry.cathCodeList(k), max));
  if (cath.CheckSet.none()) {
    cath.all = true;
    coverageLines(ctx, tree.plots.cl(k));
    cath.AllStep = tree.step;
    coverageLabel(ctx.form1, k).setCaption(errors::equStr(std::to_string(tree.step), 6));
  }
}

void TreeLeafSetProcess(EngineContext& ctx, std::uint32_t nodeAddr, std::uint32_t IRDistrAddr,
                        std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "TreeLeafSetProcess");
  TnodeProps& node = ctx.tree.props(nodeAddr);
  if (ctx.form1.CheckBox1.Checked()) {
    node.cathRecErrs.fill(node.cardinal);
    return;
  }
  HistReset(ctx);
  MakeHistograms(ctx, nodeAddr, chain);
  for (int k = 1; k <= cathVariables; ++k) {
    if (!cathCheckBox(ctx.form1, k).Checked()) {
      node.cathRecErr(k) = node.cardinal;
      continue;
    }
    // The per-node rows are sized to the heap, so this reports a programming error.
    const CathTree& cath = ctx.tree.cath(k);
    if (IRDistrAddr >= cath.IRnodeDistrRows)
      ctx.platform.dialogs().message(chain + " " + std::to_string(IRDistrAddr) + ">" +
                                     std::to_string(std::int64_t(cath.IRnodeDistrRows) - 1));
    errIRProcessing(ctx, k, node.cardinal, nodeAddr, cath.NodeHist, IRDistrAddr);
  }
}

void nodeStandardDeviation(EngineContext& ctx, std::uint32_t nodeAddr, std::uint32_t lb, std::uint32_t hb,
                           std::vector<double>& sz, std::vector<double>& sk, std::vector<double>& stdev,
                           std::string_view procName) {
  TreeState& tree = ctx.tree;
  const std::vector<std::uint32_t>& components = tree.featureComponents;
  TnodeProps& node = tree.props(nodeAddr);
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t entries =
      std::min({sz.size(), sk.size(), stdev.size(), node.nodeStDev.size(), list.cols()});
  checkComponents(components, entries);
  checkPositions(tree.sbl, lb, hb);

  for (std::uint32_t c : components)
    sz[c] = sk[c] = 0;
  for (std::int64_t i = lb; i <= std::int64_t(hb); ++i) {
    std::span<const float> row = list.row(tree.sbl[std::size_t(i)]);
    for (std::uint32_t c : components) {
      const long double x = row[c];
      sz[c] = static_cast<double>(sz[c] + x);
      sk[c] = static_cast<double>(sk[c] + x * x);
    }
  }
  const long double N = std::int64_t(hb) - std::int64_t(lb) + 1;
  for (std::uint32_t c : components) {
    const double mean = static_cast<double>(sz[c] / N);
    double variance = static_cast<double>(sk[c] / N - static_cast<long double>(mean) * mean);
    if (variance < 0) {
      errors::error58(ctx, procName);
      variance = 0;
    }
    stdev[c] = static_cast<double>(std::sqrt(static_cast<long double>(variance)));
    node.nodeStDev[c] = stdev[c];
  }
  node.nodeStep = tree.step;
}

} // namespace tesmar::engine
