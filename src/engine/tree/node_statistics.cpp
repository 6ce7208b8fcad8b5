#include "node_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/events/category_registry.hpp"
#include "engine/events/kept_rows.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/event_tiles.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "histograms.hpp"
#include "platform/checked.hpp"
#include "tree_context.hpp"

namespace tesmar::engine {
namespace {

// Marks the current step on the distortion, radius and error plots.
void coverageLines(TreeContext& ctx, TColor cl) {
  Tform1& f = ctx.form1;
  struct StepPlot {
    Panel& panel;
    int plot;
  };
  for (StepPlot p :
       {StepPlot{f.Panel2, distortionPlot}, StepPlot{f.Panel3, radiusPlot}, StepPlot{f.Panel4, errorPlot}}) {
    const double x = ctx.tree.step * ctx.plots.scale(p.plot).wspx + p.panel.Left();
    window(ctx.hooks).VertLine(p.panel, ctx.form1.canvas(), cl, x, p.panel.Top() + p.panel.Height());
  }
}

// The sums and sums of squares of the events sbl[lb..hb] from their values gathered in tiles (or, for a node
// too large to gather, read from the rows), the same numbers on the kernels' threads; false (nothing changed)
// when an event lies beyond the event list or the plain forms are asked for.
bool momentsFromTiles(TreeContext& ctx, std::uint32_t lb, std::uint32_t hb, std::vector<double>& sz,
                      std::vector<double>& sk) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const std::size_t m = components.size();
  if (ctx.kernels.plainForms || hb < lb || m == 0)
    return false;
  const std::size_t n = std::size_t(hb) - lb + 1;
  std::vector<double> sums(2 * m);
  if (n * m > gatherLimit) {
    if (!rowMoments(ctx, ctx.tree.sbl.data() + lb, n, sums.data(), sums.data() + m))
      return false;
  } else {
    const float* tiles = gatherTiles(ctx, ctx.tree.sbl.data() + lb, n);
    if (!tiles)
      return false;
    componentMoments(ctx, tiles, m, n, sums.data(), sums.data() + m);
  }
  for (std::size_t k = 0; k < m; ++k) {
    sz[components[k]] = sums[k];
    sk[components[k]] = sums[m + k];
  }
  return true;
}

} // namespace

void resizeCathHistograms(TreeStatistics& stats, int k, std::uint64_t entries) {
  CathStatistics& c = stats.cath(k);
  c.H0.resize(entries);
  c.Pb.resize(entries);
  c.NodeHist.resize(entries);
}

void resizeNodeIRRows(TreeStatistics& stats, int k, std::uint32_t rows, std::uint64_t entries) {
  CathStatistics& c = stats.cath(k);
  if (rows == 0 || entries == 0) {
    std::vector<double>().swap(c.IRnodeDistr);
    c.IRnodeDistrRows = 0;
    c.IRnodeDistrCols = 0;
    return;
  }
  std::vector<double>& table = c.IRnodeDistr;
  const std::size_t total = std::size_t(rows) * entries;
  const std::size_t before = c.IRnodeDistrCols;
  const std::size_t keepRows = std::min<std::size_t>(rows, c.IRnodeDistrRows);
  const std::size_t keepCols = std::min<std::size_t>(entries, before);
  if (entries == before) {
    table.resize(total);
  } else if (total > table.capacity()) {
    std::vector<double> next(total);
    moveKeptRows(table.data(), next.data(), keepRows, before, std::size_t(entries));
    table = std::move(next);
  } else {
    // Laid out again in its own storage: the value counts change with every init file or tree file read,
    // and a new table of thousands of rows cost a fresh block at each of them. What the kept rows leave
    // behind and every new entry become 0, as in a new table.
    const std::size_t used = table.size();
    if (total > used)
      table.resize(total);
    double* t = table.data();
    moveKeptRows(t, t, keepRows, before, std::size_t(entries));
    for (std::size_t r = 0; r < keepRows; ++r)
      std::fill(t + r * entries + keepCols, t + (r + 1) * entries, 0.0);
    std::fill(t + keepRows * entries, t + std::max(std::min(total, used), keepRows * entries), 0.0);
    table.resize(total);
  }
  c.IRnodeDistrRows = rows;
  c.IRnodeDistrCols = entries;
}

Label& coverageLabel(Tform1& f, int k) {
  return cathControl(k, f.Label138, f.Label139, f.Label140, f.Label152);
}

void errIRProcessing(TreeContext& ctx, int k, std::uint32_t n, std::uint32_t nodeAddr, const THist& NodeHist,
                     std::uint32_t IRDistrAddr) {
  TreeStore& tree = ctx.tree;
  CathStatistics& cath = ctx.stats.cath(k);
  const std::uint8_t NbrClass = ctx.registry.cathNbr(k);
  const long double sum = IRsum(n, NodeHist, NbrClass, cath.Pb, cath.IRnodeDistrRow(IRDistrAddr));
  TnodeProps& node = tree.props(nodeAddr);
  node.cathIr(k) = static_cast<double>(sum / ln2);
  const std::uint8_t max = majorityCode(NodeHist, NbrClass);
  node.maxCath(k) = max;
  node.cathRecErr(k) = checkedSub(n, NodeHist[max]);

  if (cath.all)
    return;
  cath.CheckSet.reset(at(ctx.registry.cathCodeList(k), max));
  if (cath.CheckSet.none()) {
    cath.all = true;
    coverageLines(ctx, ctx.plots.cl(k));
    cath.AllStep = tree.step;
    coverageLabel(ctx.form1, k).setCaption(errors::equStr(std::to_string(tree.step), 6));
  }
}

void TreeLeafSetProcess(TreeContext& ctx, std::uint32_t nodeAddr, std::uint32_t IRDistrAddr,
                        std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "TreeLeafSetProcess");
  if (ctx.form1.CheckBox1.Checked()) {
    TnodeProps& node = ctx.tree.props(nodeAddr);
    node.cathRecErrs.fill(node.cardinal);
    return;
  }
  HistReset(ctx);
  MakeHistograms(ctx, nodeAddr, chain);
  // A message or a coverage line lets the window messages run: the node is looked up after each.
  for (int k = 1; k <= cathVariables; ++k) {
    if (!cathCheckBox(ctx.form1, k).Checked()) {
      TnodeProps& node = ctx.tree.props(nodeAddr);
      node.cathRecErr(k) = node.cardinal;
      continue;
    }
    // The per-node rows are sized to the heap, so this reports a programming error.
    const CathStatistics& cath = ctx.stats.cath(k);
    if (IRDistrAddr >= cath.IRnodeDistrRows)
      ctx.platform.dialogs().message(chain + " " + std::to_string(IRDistrAddr) + ">" +
                                     std::to_string(std::int64_t(cath.IRnodeDistrRows) - 1));
    errIRProcessing(ctx, k, ctx.tree.props(nodeAddr).cardinal, nodeAddr, cath.NodeHist, IRDistrAddr);
  }
}

void nodeStandardDeviation(TreeContext& ctx, std::uint32_t nodeAddr, std::uint32_t lb, std::uint32_t hb,
                           std::vector<double>& sz, std::vector<double>& sk, std::vector<double>& stdev,
                           std::string_view procName) {
  TreeStore& tree = ctx.tree;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t entries =
      std::min({sz.size(), sk.size(), stdev.size(), tree.props(nodeAddr).nodeStDev.size(), list.cols()});
  checkComponents(components, entries);
  checkPositions(tree.sbl, lb, hb);

  if (!momentsFromTiles(ctx, lb, hb, sz, sk)) {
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
  }
  // A message lets the window messages run: the node is looked up after the messages.
  TnodeProps& node = tree.props(nodeAddr);
  checkComponents(components, node.nodeStDev.size());
  for (std::uint32_t c : components)
    node.nodeStDev[c] = stdev[c];
  node.stDevTaken = true;
  node.nodeStep = tree.step;
}

} // namespace tesmar::engine
