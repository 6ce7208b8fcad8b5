/*
 * Prepares the tree on which a run's division steps work. The run arrays must have their size and
 * the exclude set its members before S0, which measures the root and sets the trueEventNbr that
 * later steps divide by.
 */
#include "root_set.hpp"

#include <algorithm>
#include <string>

#include "engine/measures/distances.hpp"
#include "engine/measures/event_tiles.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "run/state/run_context.hpp"
#include "run/tables/distributions.hpp"

namespace tesmar::run {

void clearRunTree(RunContext& ctx) {
  engine::TreeStore& tree = ctx.tree;
  std::fill(tree.nodeHeap.begin(), tree.nodeHeap.end(), engine::Tnode{});
  for (std::uint32_t i = 0; i < tree.nodeProps.size(); ++i) {
    engine::TnodeProps& p = tree.nodeProps[i];
    std::fill(p.centroid.begin(), p.centroid.end(), i);
    std::fill(p.nodeStDev.begin(), p.nodeStDev.end(), i);
    // Moving the two vectors out and back keeps their length, while every field not named here
    // returns to its default.
    p = {.centroid = std::move(p.centroid), .nodeStDev = std::move(p.nodeStDev)};
  }
  tree.heapTop = 0;
  engine::LeafTotals& totals = ctx.totals;
  engine::resetLeafTotals(totals);
  std::fill(totals.leafNodes.begin(), totals.leafNodes.end(), 0);
  // The tree of one node: the root is its only leaf.
  totals.leafNodeNbr = 1;
}

void S0(RunContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "S0");
  ctx.platform.pump();
  engine::EventStore& st = ctx.store;
  engine::TreeStore& tree = ctx.tree;
  const sets::TarrSet& excluded = ctx.exclude.excludeEventsMegaSet;
  std::uint32_t k = 0;
  for (std::uint32_t i = 0; i < st.readEventNbr; ++i) {
    // Position i is blanked before k is written, and k never passes i, so no kept event is wiped.
    // With events 0 to 4 and 1 and 3 excluded, sbl ends as 0, 2, 4 and two blanks.
    at(tree.sbl, i) = at(tree.wbl, i) = 0xFFFFFFFF;
    if (sets::inMegaSet(i, excluded))
      continue;
    tree.sbl[k] = tree.wbl[k] = i;
    ++k;
  }
  st.trueEventNbr = k;
  Tform1& f = ctx.form1;
  f.Edit33.setText(std::to_string(k));
  f.Edit14.setText(std::to_string(st.readEventNbr - k));
  f.Label155.setCaption(f.Edit33.Text());
  // error5 does not come back, so k - 1 and sum / k below never meet a zero.
  if (k == 0)
    errors::error5(ctx, chain);

  engine::bindEuclidDist(ctx);
  engine::TnodeProps& root = tree.props(0);
  long double sum = 0;
  // Nothing gathered by an earlier run is read again: the event list may hold other values now. The run's
  // distances, kept only for its distributions, start from the root's.
  engine::forgetTiles(ctx);
  ctx.kernels.keepDistances = nodeDistributionsMade(ctx);
  std::vector<engine::KeptDistances>& kept = ctx.kernels.nodeDistances;
  // Cleared first, because resize alone would leave an earlier run's distances in entry 0.
  kept.clear();
  kept.resize(1);
  engine::TmeanVector centroid(root.centroid);
  engine::CentroDistance(ctx, 0, std::int64_t(k) - 1, tree.sbl, centroid, sum, &kept[0]);
  root.centroid = centroid;
  tree.node(0) = {};
  root.cardinal = k;
  root.meanDistance = double(sum / k);
  root.lb = 0;
  // Both bounds are inclusive, so hb - lb + 1 equals cardinal, the balance excludeSetMaker checks
  // on the leaves it takes.
  root.hb = k - 1;
}

} // namespace tesmar::run
