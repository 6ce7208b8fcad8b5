#include "tree_store.hpp"

#include <algorithm>

namespace tesmar::engine {

void resizeWorkLists(TreeStore& tree, std::uint64_t events) {
  tree.sbl.resize(events);
  tree.wbl.resize(events);
}

void resizeNodeHeap(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint32_t K) {
  tree.nodeHeap.resize(nodeHeapTop);
  tree.K = K;
}

void resizeNodeProps(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint64_t components) {
  tree.nodeProps.resize(nodeHeapTop);
  for (std::uint32_t i = 0; i < nodeHeapTop; ++i) {
    TnodeProps& p = tree.nodeProps[i];
    p.centroid.resize(components, i);
    p.nodeStDev.resize(components, i);
  }
}

void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

} // namespace tesmar::engine
