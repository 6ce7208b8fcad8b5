#include "ram_resources.hpp"

#include <string>

#include "engine/events/byte_counts.hpp"
#include "engine/events/category_registry.hpp"
#include "engine_context.hpp"
#include "errors/catalogue.hpp"

namespace tesmar::engine {
namespace {

constexpr std::uint64_t extendedBytes = sizeof(long double);

const char* const groupTexts[] = {
    "IR leaves histograms, procedure \"RAMresources\"",
    "the output tree nodes, procedure \"RAMresources\"",
    "exclude set, procedure \"RAMresources\"",
    "a lot of miscelaneous small arrays could not be created, procedure \"RAMresources\"",
};

// The names of category k's arrays, in the ledger: its histograms and prior, the information-radius terms of
// the nodes and the distributions.
struct CathArrayNames {
  std::string_view histograms, IRnodeDistr, distributions;
};
constexpr CathArrayNames cathArrayNames[cathVariables] = {
    {"cath1Histograms", "cath1IRnodeDistr", "cath1Distributions"},
    {"cath2Histograms", "cath2IRnodeDistr", "cath2Distributions"},
    {"cath3Histograms", "cath3IRnodeDistr", "cath3Distributions"},
    {"cath4Histograms", "cath4IRnodeDistr", "cath4Distributions"},
};

// Per variable its histograms and prior (value count + 1 entries each, released when it is not classified)
// and the information-radius terms of every node.
void planCathArrays(TreeContext& ctx, const RunArraySizes& s, MemoryPlan& plan) {
  TreeStatistics& stats = ctx.stats;
  for (int k = 1; k <= cathVariables; ++k) {
    std::uint64_t n = s.cathEntries[cathIndex(k)];
    const CathArrayNames& names = cathArrayNames[cathIndex(k)];
    plan.add(4, names.histograms, sizeMul(n, 2 * sizeof(std::uint32_t) + sizeof(double)),
             [&stats, k, n] { resizeCathHistograms(stats, k, n); });
    std::uint32_t rows = n ? s.nodeHeapTop : 0;
    plan.add(4, names.IRnodeDistr, sizeMul(sizeMul(rows, n), sizeof(double)),
             [&stats, k, rows, n] { resizeNodeIRRows(stats, k, rows, n); });
  }
}

// The arrays of the distributions of quality measures, for each classified variable: over nodeHeapTop rows
// its per-node distortion sums (16 bytes a value), kept whenever classification is on, and with "For all
// cathegories" five arrays of its value count + 1 values (40 bytes a value) and four result tables over
// nodeHeapTop rows (16 bytes a value); a variable that is not classified releases them.
void planDistributions(const RunArraySizes& s, MemoryPlan& plan) {
  for (int k = 1; k <= cathVariables; ++k) {
    std::uint64_t n = s.cathEntries[cathIndex(k)];
    const std::uint64_t perNode = s.distributions ? 32 : 16;
    plan.add(4, cathArrayNames[cathIndex(k)].distributions,
             sizeAdd(sizeMul(s.distributions ? n : 0, 40), sizeMul(sizeMul(s.nodeHeapTop, n), perNode)));
  }
}

} // namespace

RunArraySizes runArraySizes(TreeContext& ctx, std::uint16_t centroidsNb) {
  Tform1& f = ctx.form1;
  const EventStore& st = ctx.store;
  RunArraySizes s;
  s.K = centroidsNb;
  s.leafNodes = s.K + 2;
  switch (f.RadioGroup12.ItemIndex()) {
  case 0:
    s.nodeHeapTop = 4 * s.K + 1;
    break;
  case 1:
    s.nodeHeapTop = f.CheckBox42.Checked() ? 4 * s.K + 1 : 2 * s.K + 1;
    break;
  default:
    s.nodeHeapTop = ctx.tree.nodeHeapTop();
    break;
  }
  // The step-0 row of a run reads the nodes 1 and 2, also in a run without divisions.
  if (f.RadioGroup12.ItemIndex() == 0 || f.RadioGroup12.ItemIndex() == 1)
    s.nodeHeapTop = std::max<std::uint32_t>(s.nodeHeapTop, 3);
  s.excludeSetBytes = (std::uint64_t(st.readEventNbr) + 1) / 8 + 1;
  s.components = std::uint64_t(st.vectorsSize) + 1;
  const std::uint64_t features = std::uint64_t(std::max(st.nc, -1) + 1);
  s.cart = f.RadioGroup12.ItemIndex() == 0;
  if (s.cart) {
    s.featureUseHist = sizeMul(features, std::uint64_t(s.K) + 1);
    s.featureUseCounter = features;
    s.leafNodeSetBytes = s.nodeHeapTop / 8 + 1;
  }
  s.initialCentroidSums = features;
  const bool classification = !f.CheckBox1.Checked();
  for (int k = 1; k <= cathVariables; ++k)
    if (classification && cathCheckBox(f, k).Checked())
      s.cathEntries[cathIndex(k)] = std::uint64_t(ctx.registry.cathNbr(k)) + 1;
  s.distributions = classification && f.RadioGroup18.ItemIndex() == 1;
  return s;
}

// A node's record as the budget counts it: its properties, with the record of a vector of its own for each of
// its two vectors, whatever record the tree keeps for them (views into one block a property): the heap that
// fits a memory does not move with the tree's layout.
constexpr std::uint64_t nodeRecordBytes = sizeof(TnodeProps) + 2 * (sizeof(TmeanVector) - sizeof(NodeVector));

MemoryPlan planRunArrays(DivisionContext& ctx, const RunArraySizes& s) {
  TreeStore& tree = ctx.tree;
  MemoryPlan plan;
  // The options' handlers plan the run arrays at every change of a size, a start many times: the items are
  // those below, fifteen and three for each category variable, without growing the list on the way.
  plan.reserve(15 + 3 * cathVariables);
  plan.add(1, "leafNodes", sizeMul(s.leafNodes, sizeof(std::uint32_t)),
           [&totals = ctx.totals, n = s.leafNodes] { resizeLeafNodes(totals, n); });
  plan.add(2, "nodeHeap", sizeMul(s.nodeHeapTop, sizeof(Tnode)),
           [&tree, top = s.nodeHeapTop, K = s.K] { resizeNodeHeap(tree, top, K); });
  plan.add(3, "excludeEventsMegaSet", s.excludeSetBytes);
  const std::uint64_t vectorBytes = sizeMul(s.components, extendedBytes);
  plan.add(4, "nodeProps", sizeMul(s.nodeHeapTop, sizeAdd(nodeRecordBytes, sizeMul(vectorBytes, 2))),
           [&tree, top = s.nodeHeapTop, c = s.components] { resizeNodeProps(tree, top, c); });
  // The event being assigned (vi) is read in place from the event list; its line keeps the budget's count.
  const std::pair<const char*, TmeanVector*> vectors[] = {{"v1", &ctx.division.v1},
                                                          {"v2", &ctx.division.v2},
                                                          {"vi", nullptr},
                                                          {"centr1", &ctx.twoMeans.centr1},
                                                          {"centr2", &ctx.twoMeans.centr2}};
  for (auto [name, vector] : vectors) {
    std::function<void()> resize;
    if (vector)
      resize = [v = vector, c = s.components] { v->resize(c); };
    plan.add(4, name, vectorBytes, resize);
  }
  plan.add(4, "featureUseHist", sizeMul(s.featureUseHist, 2));
  plan.add(4, "featureUseCounter", sizeMul(s.featureUseCounter, 2));
  plan.add(4, "leafNodeSet", s.leafNodeSetBytes, [&cart = ctx.cart, b = s.leafNodeSetBytes] {
    cart.leafNodeSet.setLength(std::max<std::uint64_t>(b, 1));
  });
  InitialCentroids& initial = ctx.initial;
  const std::pair<const char*, std::vector<double>*> sums[] = {
      {"sz", &initial.sz}, {"sk", &initial.sk}, {"stdev", &initial.stdev}};
  for (auto [name, sum] : sums)
    plan.add(4, name, sizeMul(s.initialCentroidSums, 8),
             [v = sum, c = s.initialCentroidSums] { v->resize(c); });
  planCathArrays(ctx, s, plan);
  planDistributions(s, plan);
  return plan;
}

void RAMresources(EngineContext& ctx, std::uint16_t centroidsNb, std::string_view) {
  RunArraySizes sizes = runArraySizes(ctx, centroidsNb);
  MemoryPlan plan = planRunArrays(ctx, sizes);
  int over = plan.firstGroupOver(ctx.memory, ctx.platform.memory());
  if (over == 1)
    errors::error47(ctx, groupTexts[0]);
  ctx.form1.Edit16.setText(std::to_string(sizes.nodeHeapTop));
  if (over > 1)
    errors::error47(ctx, groupTexts[over - 1]);
  try {
    plan.apply(ctx.memory);
  } catch (const PlannedAllocationFailed& failure) {
    errors::error47(ctx, groupTexts[failure.group - 1]);
  }
  ctx.runSizes = sizes;
  ctx.platform.pump();
}

RunArraysHeld::RunArraysHeld(EngineContext& ctx) : ctx_(ctx), heldBefore_(ctx.runArraysHold.held) {
  if (!heldBefore_)
    ctx.runArraysHold.asked = false;
  ctx.runArraysHold.held = true;
}

RunArraysHeld::~RunArraysHeld() {
  ctx_.runArraysHold.held = heldBefore_;
}

bool RunArraysHeld::sizingAsked() const {
  return ctx_.runArraysHold.asked;
}

} // namespace tesmar::engine
