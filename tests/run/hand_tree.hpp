#pragma once
// A tree built by hand for the tests of the tables and the exclude set: 46 events (sbl[k] = 7k mod 46),
// components 0..2 with the features 0 and 2.
//
//   node 0 (46 events, 0..45)  divided at step 1 into
//     node 1 (15, 0..14)  a leaf that keeps a trial division into node 3 (7, 0..6) and node 4 (8, 7..14)
//     node 2 (31, 15..45) divided at step 2 into node 5 (26, 15..40) and node 6 (5, 41..45)
//
// The leaves of the tree are 1, 5 and 6; nodes 3 and 4 belong to no tree.
#include <cstdint>

#include "engine/tree/tree_store.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run::testing {

inline void buildHandTree(RunContext& ctx) {
  ctx.store.nc = 2;
  ctx.store.vectorsSize = 2;
  ctx.store.readEventNbr = ctx.store.trueEventNbr = 46;
  sets::includeToMegaSet(ctx.platform.dialogs(), ctx.sets.featureMegaSet, 0);
  sets::includeToMegaSet(ctx.platform.dialogs(), ctx.sets.featureMegaSet, 2);
  engine::TreeStore& tree = ctx.tree;
  tree.nodeHeap = {{1, 0}, {-3, 2}, {5, 0}, {0, 4}, {0, 0}, {0, 6}, {0, 0}};
  tree.heapTop = 6;
  engine::resizeNodeProps(tree, 7, 3);
  struct Node {
    std::uint32_t lb, hb;
    std::uint16_t leafIdx;
    double meanDistance, fissionDistance;
    long double c0, c2;
  };
  const Node nodes[] = {{0, 45, 0, 4.25, 2.5, 1, 2},    {0, 14, 1, 0.5, 0, -1, 0.5},
                        {15, 45, 2, 3, 1.125, 2, 2.5},  {0, 6, 3, 0.25, 0, -1.5, 0.5},
                        {7, 14, 4, 0.75, 0, -0.5, 0.5}, {15, 40, 3, 1.5, 0, 0.25, -3},
                        {41, 45, 4, 12.0625, 0, 9, 10}};
  for (std::uint32_t i = 0; i < 7; ++i) {
    engine::TnodeProps& p = tree.props(i);
    const Node& n = nodes[i];
    p.lb = n.lb;
    p.hb = n.hb;
    p.cardinal = n.hb - n.lb + 1;
    p.leafIdx = n.leafIdx;
    p.meanDistance = n.meanDistance;
    p.fissionDistance = n.fissionDistance;
    p.centroid = {n.c0, 77, n.c2};
  }
  tree.props(0).OptComponentNbr = 2;
  tree.sbl.resize(46);
  for (std::uint32_t k = 0; k < 46; ++k)
    tree.sbl[k] = 7 * k % 46;
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet(46 / 8 + 1);
}

} // namespace tesmar::run::testing
