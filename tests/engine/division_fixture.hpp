#pragma once
// A tree fixture with the state of divisions ready: the options of a run set and bound, the working vectors,
// histograms and leaf set sized for the events loaded, and the run's counters at their start.
#include "division_driver.hpp"
#include "engine/division/division_start.hpp"
#include "engine/division/initial_centroids.hpp"
#include "engine/division/set_choice.hpp"
#include "tree_fixture.hpp"

namespace tesmar::engine::testing {

class DivisionTest : public TreeTest {
public:
  // After loadEvents and startTree: the options o and everything a division reads.
  void prepareDivisions(const RunOptions& o) {
    setOptions(ctx, o);
    const std::size_t components = std::size_t(ctx.store.vectorsSize) + 1;
    for (TmeanVector* v : {&ctx.division.v1, &ctx.division.v2, &ctx.twoMeans.centr1, &ctx.twoMeans.centr2})
      v->assign(components, 0);
    for (std::vector<double>* v : {&ctx.initial.sz, &ctx.initial.sk, &ctx.initial.stdev})
      v->assign(components, 0);
    ctx.cart.leafNodeSet = sets::TarrSet(ctx.tree.nodeHeapTop() / 8 + 1);
    startDivisions(ctx);
    ctx.tree.step = 1;
  }

  // The search state as the run resets it before a search.
  void resetSearch() { engine::resetSearch(ctx); }

  // The centroid of node s on its first count components.
  std::vector<long double> centroidOf(std::uint32_t s, std::size_t count) const {
    const NodeVector& c = ctx.tree.props(s).centroid;
    return {c.begin(), c.begin() + std::ptrdiff_t(count)};
  }

  // The events sbl[lb..hb] of node s.
  std::vector<std::uint32_t> eventsOf(std::uint32_t s) const {
    const TnodeProps& p = ctx.tree.props(s);
    return {ctx.tree.sbl.begin() + p.lb, ctx.tree.sbl.begin() + p.hb + 1};
  }
};

} // namespace tesmar::engine::testing
