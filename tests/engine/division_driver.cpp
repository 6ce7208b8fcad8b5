/*
 * Grows a tree from a generated sample without the user interface driving it, and turns the
 * outcome into values that tests can compare. loadSample and setOptions must come first, because
 * startRun builds the root and the priors from the store, the registries and the bound options.
 * After that, each runStep hands over to the run's own division step, and growTree repeats it
 * until the step limit or until no leaf divides. The remaining functions only read the context
 * afterwards.
 */
#include "division_driver.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/division/criteria.hpp"
#include "engine/division/division_start.hpp"
#include "engine/division/set_choice.hpp"
#include "engine/events/category_registry.hpp"
#include "engine/memory/ram_resources.hpp"
#include "engine/tree/histograms.hpp"

namespace tesmar::engine::testing {
namespace {

constexpr std::string_view chain = ">driver";

// The ceiling of the information-radius plot for a category of M values.
double IRmax(std::uint32_t M) {
  // Taken as a real so that the quotients below are not whole-number divisions.
  const long double m = M;
  // The radius in bits between a node holding a single category and M equally likely ones. One
  // category gives 0, two give -0.292 + 0.415 + 0.5, about 0.623.
  return double(std::log(2 / (m + 1)) / (m * ln2) + std::log(2 * m / (m + 1)) / ln2 + (m - 1) / m);
}

// An exact text of a real: hexadecimal, every bit.
std::string hex(long double v) {
  char b[64];
  // Decimal text could round two different values to the same digits; this form keeps them apart.
  std::snprintf(b, sizeof b, "%La", v);
  return b;
}

} // namespace

void loadSample(EngineContext& ctx, const gen::EventSample& sample) {
  EventStore& st = ctx.store;
  // vectorsSize and nc hold the highest component index, not the number of components: 3 for a
  // sample of size 4.
  st.vectorsSize = std::uint16_t(sample.size - 1);
  st.nc = sample.size - 1;
  // The array has to have its final size before the copy, which writes the whole sample in one
  // block, event after event.
  st.vectList.resize(sample.count, std::size_t(sample.size));
  std::memcpy(st.vectList.data(), sample.values.data(), sample.values.size() * sizeof(float));
  st.readEventNbr = st.trueEventNbr = st.wholeEventNbr = sample.count;
  // One bit a component, with size / 8 + 1 bytes always leaving room: 4 components take one byte,
  // 8 take two.
  ctx.sets.featureMegaSet = sets::TarrSet(std::size_t(sample.size) / 8 + 1);
  sets::includeRange(ctx.sets.featureMegaSet, 0, std::uint32_t(sample.size - 1));
  for (int k = 1; k <= cathVariables; ++k) {
    cathCheckBox(ctx.form1, k).setChecked(true);
    st.eventcath(k) = sample.cats[cathIndex(k)];
    for (std::uint8_t ch : st.eventcath(k))
      cathSetAndListCreate(ctx, k, ch, ctx.registry.cathCount(k));
    // Counted only after every event has been entered, so a category met many times counts once.
    ctx.registry.cathNbr(k) = std::uint8_t(ctx.registry.cathSet(k).count());
  }
}

void setOptions(EngineContext& ctx, const RunOptions& o) {
  Tform1& f = ctx.form1;
  const bool cart = o.method == 0;
  // -1 leaves a radio group without a chosen item, which is the state of the feature criterion
  // outside CART.
  const int featureCriterion = cart ? o.featureCriterion : -1;
  f.RadioGroup12.setItemIndex(o.method);
  f.CheckBox42.setChecked(!cart && o.cartLike);
  f.RadioGroup22.setItemIndex(o.setCriterion);
  // A category item is chosen only for recognition error and information radius; under distortion
  // it is -1, whatever setClassifier says.
  f.RadioGroup24.setItemIndex(o.setCriterion > 0 ? o.setClassifier : -1);
  f.RadioGroup26.setItemIndex(o.setCriterion > 0 ? 1 : 0);
  f.RadioGroup23.setItemIndex(featureCriterion);
  f.RadioGroup25.setItemIndex(featureCriterion > 0 ? o.featureClassifier : -1);
  f.RadioGroup27.setItemIndex(cart ? (featureCriterion > 0 ? 1 : 0) : -1);
  f.RadioGroup4.setItemIndex(o.distortionMeasure);
  f.RadioGroup18.setItemIndex(0);
  f.CheckBox1.setChecked(false);
  // The progress line is switched off here, so a caller that wants it has to check the box after
  // this call.
  f.CheckBox9.setChecked(false);
  f.CheckBox16.setChecked(false);
  f.CheckBox27.setChecked(false);
  f.CheckBox19.setChecked(o.degressive);

  Criteria& criteria = ctx.criteria;
  criteria.SetChoiceDivisionEvaluation = divisionEvaluationFor(o.setCriterion);
  criteria.FeaturesChoiceDivisionEvaluation = divisionEvaluationFor(featureCriterion);
  // Reads the item back from RadioGroup24, so the group must already be set above.
  criteria.ResponseChecker = responseCheckerFor(o.setCriterion, f.RadioGroup24.ItemIndex());
  ctx.initial.multStdDev = o.multStdDev;
  ctx.search.rareEventNbr1 = o.rareEventNbr1;
}

// Needs at least one event, since the root's upper bound is n - 1 and its mean distance a quotient
// by n.
void startRun(EngineContext& ctx, std::uint16_t K) {
  TreeStore& tree = ctx.tree;
  const std::uint32_t n = ctx.store.trueEventNbr;
  RAMresources(ctx, K, chain);
  resizeWorkLists(tree, n);
  // The order starts as the events' own numbers; divisions rearrange stretches of it, and each
  // node owns the stretch from lb to hb.
  std::iota(tree.sbl.begin(), tree.sbl.end(), 0u);

  // The root over every event.
  tree.heapTop = 0;
  tree.node(0) = {};
  bindEuclidDist(ctx);
  TnodeProps& root = tree.props(0);
  root.cardinal = n;
  root.lb = 0;
  root.hb = n - 1;
  root.leafIdx = 0;
  // Summed as long double and rounded once, when the mean is stored.
  long double sum = 0;
  TmeanVector centroid(root.centroid);
  CentroDistance(ctx, 0, std::int64_t(n) - 1, tree.sbl, centroid, sum);
  root.centroid = centroid;
  root.meanDistance = double(sum / n);

  for (int k = 1; k <= cathVariables; ++k) {
    CathStatistics& c = ctx.stats.cath(k);
    c.CheckSet = ctx.registry.cathSet(k);
    c.all = true; // the root's majority values do not count for the coverage
    ctx.search.cathIRmax(k) = IRmax(ctx.registry.cathNbr(k));
  }
  MakeH0Hist(ctx, n, sets::TarrSet(), chain);
  // The flag is meant for the root's histogram only, so it is cleared before any division makes
  // statistics of its own.
  for (CathStatistics& c : ctx.stats.caths)
    c.all = false;

  tree.step = 0;
  tree.fissionCounter = 0;
  // The root is the only leaf yet, so it is the node the search result points to.
  tree.distMaxNodeAddr = 0;
  sets::emptyMegaSet(ctx.cart.leafNodeSet);
  startDivisions(ctx);
}

bool runStep(EngineContext& ctx, const run::StepCalls& calls) {
  return run::divisionStep(ctx, calls, chain) == run::StepEnd::Divided;
}

std::vector<std::uint32_t> leafCardinals(const EngineContext& ctx) {
  const LeafTotals& t = ctx.totals;
  std::vector<std::uint32_t> cardinals;
  // The leaf list counts from 1, so its last entry is at leafNodeNbr itself.
  for (std::uint16_t i = 1; i <= t.leafNodeNbr; ++i)
    cardinals.push_back(ctx.tree.props(t.leafNodes[i]).cardinal);
  return cardinals;
}

std::vector<std::vector<std::uint32_t>> growTree(EngineContext& ctx, std::uint16_t K) {
  startRun(ctx, K);
  std::vector<std::vector<std::uint32_t>> steps;
  // The step count is advanced inside the division step, also by one that divides nothing, so the
  // result can hold fewer entries than tree.step says.
  while (ctx.tree.step < K && runStep(ctx))
    steps.push_back(leafCardinals(ctx));
  return steps;
}

std::vector<std::string> treeSnapshot(const EngineContext& ctx) {
  const TreeStore& tree = ctx.tree;
  std::vector<std::string> lines;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  // heapTop is the last node in use, not the number of nodes, so it is included.
  for (std::uint32_t s = 0; s <= tree.heapTop; ++s) {
    const Tnode& node = tree.node(s);
    const TnodeProps& p = tree.props(s);
    std::string line = std::to_string(s) + ": " + std::to_string(node.son) + " " +
                       std::to_string(node.brother) + " n=" + std::to_string(p.cardinal) + " [" +
                       std::to_string(p.lb) + "," + std::to_string(p.hb) +
                       "] it=" + std::to_string(p.iterNbr) + " leaf=" + std::to_string(p.leafIdx) +
                       " step=" + std::to_string(p.nodeStep) + " md=" + hex(p.meanDistance) +
                       " fd=" + hex(p.fissionDistance) + " opt=" + std::to_string(p.OptComponentNbr);
    // Only components in use are written. Nodes whose deviations were not made have a shorter
    // list, and 0 stands in for them.
    for (std::uint32_t c : components)
      line += " " + hex(p.centroid[c]) + "/" + hex(p.nodeStDev.size() > c ? p.nodeStDev[c] : 0);
    for (int k = 1; k <= cathVariables; ++k)
      line +=
          " " + hex(p.cathIr(k)) + "," + std::to_string(p.maxCath(k)) + "," + std::to_string(p.cathRecErr(k));
    lines.push_back(line);
  }
  std::string order = "sbl:";
  for (std::uint32_t e : tree.sbl)
    order += " " + std::to_string(e);
  lines.push_back(order);
  const LeafTotals& t = ctx.totals;
  lines.push_back("leaves " + std::to_string(t.leafNodeNbr) + " distortion " + hex(t.distortion) +
                  " passes " + std::to_string(ctx.twoMeans.totalIterNbr) + " alloc " + ctx.twoMeans.alloc +
                  " step " + std::to_string(tree.step));
  return lines;
}

TreePasses treePasses(const EngineContext& ctx, bool cart) {
  const TreeStore& tree = ctx.tree;
  const std::uint64_t candidates = ctx.measures.featureComponents.size();
  TreePasses counted;
  for (std::uint32_t s = 0; s <= tree.heapTop; ++s) {
    // The root has number 0 and is nobody's son, so 0 can mark a node without a division.
    if (tree.node(s).son == 0)
      continue;
    const TnodeProps& p = tree.props(s);
    // For CART with 4 components, a root of 240 events counts 4 passes and 960 event-passes.
    const std::uint64_t passes = cart ? candidates : p.iterNbr;
    counted.passes += passes;
    counted.eventPasses += passes * p.cardinal;
  }
  return counted;
}

} // namespace tesmar::engine::testing
