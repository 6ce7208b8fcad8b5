#include "division_step.hpp"

#include <string>

#include "engine/division/centroids_division.hpp"
#include "engine/division/division_context.hpp"
#include "engine/division/division_start.hpp"
#include "engine/division/halves.hpp"
#include "engine/division/initial_centroids.hpp"
#include "engine/measures/thread_pool.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::run {
namespace {

bool cartMethod(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 0;
}

bool plainCentroids(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 1 && !f.CheckBox42.Checked();
}

// The chosen leaf in the step's labels: its number, its events and its mean distance.
void showChosenLeaf(DivisionContext& ctx, std::uint32_t n) {
  Tform1& f = ctx.form1;
  const engine::TnodeProps& leaf = ctx.tree.props(n);
  f.Label135.setCaption(std::to_string(n));
  f.Label47.setCaption(std::to_string(leaf.cardinal));
  f.Label48.setCaption(floatToStrF(leaf.meanDistance, FloatFormat::Fixed, 13, 1, ctx.platform.locale()));
  ctx.platform.pump();
}

// The division under way keeps its sets' distances, until it ends, however it ends.
struct KeepSets {
  explicit KeepSets(engine::TwoMeans& t) : twoMeans(t) { twoMeans.keepSets = true; }
  ~KeepSets() { twoMeans.keepSets = false; }
  KeepSets(const KeepSets&) = delete;
  KeepSets& operator=(const KeepSets&) = delete;
  engine::TwoMeans& twoMeans;
};

// Divides leaf n: plain Centroids by 2-means from its initial centroids, CART and Cart-like by fixing the
// trial division their search left on it.
void divide(DivisionContext& ctx, std::uint32_t n, std::string_view chain) {
  const Tform1& f = ctx.form1;
  engine::TreeStore& tree = ctx.tree;
  engine::DivisionResult& d = ctx.division;
  if (plainCentroids(f)) {
    engine::LookForInitialCentroids(ctx, n);
    ctx.platform.pump();
    const engine::TnodeProps& leaf = tree.props(n);
    const std::uint32_t lb = leaf.lb;
    const std::uint32_t hb = leaf.hb;
    // The sets become the leaf's sons: their distances go with them, for their distributions.
    const KeepSets keep(ctx.twoMeans);
    engine::FindBestDivision(ctx, n, d.v1, d.v2, lb, hb, d.meanDistance1, d.meanDistance2, d.iterNbr,
                             d.hb1glob, d.lb2glob, d.k1, d.k2, chain);
  } else if (cartMethod(f)) {
    ctx.form1.Label128.setCaption("XXXXXX");
  }
  ctx.platform.pump();
  if (plainCentroids(f)) {
    if (engine::treeConstructor(ctx, n, narrow<std::uint32_t>(d.hb1glob), narrow<std::uint32_t>(d.lb2glob),
                                d.v1, d.v2, double(d.meanDistance1), double(d.meanDistance2), d.iterNbr, d.k1,
                                d.k2, false, 0, chain))
      engine::keepSonsDistances(ctx, n, ctx.twoMeans.each1, ctx.twoMeans.each2);
  } else
    engine::NodesFix(ctx, n, chain);
}

} // namespace

void lookForBestSet(DivisionContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "lookForBestSet");
  engine::StepSearch& search = ctx.search;
  Tform1& f = ctx.form1;
  ctx.tree.distMaxNodeAddr = 0;
  for (;;) {
    ctx.platform.pump();
    engine::callInspectTree(ctx, 0, chain, 0);
    const bool degressive = f.CheckBox19.Checked();
    if (degressive && !search.nodeFound)
      search.rareEventNbr1 /= 2;
    f.Label63.setCaption(std::to_string(search.rareEventNbr1));
    if (!degressive || search.nodeFound || search.rareEventNbr1 <= 1)
      return;
  }
}

StepEnd divisionStep(DivisionContext& ctx, const StepCalls& calls, std::string_view callChain) {
  // The step's jobs (the search's, the division's, the sons' distributions') follow each other with short
  // stretches between them: the helpers stay up until the step is over.
  const engine::ThreadPool::Series series(ctx.kernels.pool);
  engine::TreeStore& tree = ctx.tree;
  checkedInc(tree.step);
  if (calls.atStart)
    calls.atStart();
  engine::resetSearch(ctx);
  ctx.platform.pump();
  lookForBestSet(ctx, callChain);
  if (!ctx.search.nodeFound)
    return StepEnd::NoLeaf;

  const std::uint32_t n = tree.distMaxNodeAddr;
  showChosenLeaf(ctx, n);
  if (ctx.form1.CheckBox23.Checked() && tree.props(n).cardinal < 2)
    return StepEnd::TooSmall;
  divide(ctx, n, callChain);
  if (calls.divided)
    calls.divided(n);

  // The totals of the step are gathered anew over the leaves of the grown tree: until then they hold the
  // last completed step's, which an early end of the run reports.
  engine::resetLeafTotals(ctx.totals);
  engine::LeafSummer(ctx, 0, 0, callChain);
  return StepEnd::Divided;
}

} // namespace tesmar::run
