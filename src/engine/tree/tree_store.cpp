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
  std::vector<TnodeProps>& props = tree.nodeProps;
  std::vector<TnodeProps>& removed = tree.removedNodeProps;
  if (props.size() > nodeHeapTop)
    removed.reserve(removed.size() + (props.size() - nodeHeapTop));
  while (props.size() > nodeHeapTop) {
    removed.push_back(std::move(props.back()));
    props.pop_back();
  }
  // The memory plan counts only the heap: what is kept beyond it stays within what the heap holds, so that
  // a large heap given up (a number of groups typed by mistake) does not stay held.
  if (removed.size() > nodeHeapTop)
    removed.resize(nodeHeapTop);
  for (std::uint32_t i = 0; i < props.size(); ++i) {
    props[i].centroid.resize(components, i);
    props[i].nodeStDev.resize(components, i);
  }
  props.reserve(nodeHeapTop);
  while (props.size() < nodeHeapTop) {
    const long double i = static_cast<long double>(props.size());
    TnodeProps& p = props.emplace_back();
    if (!removed.empty()) {
      p.centroid = std::move(removed.back().centroid);
      p.nodeStDev = std::move(removed.back().nodeStDev);
      removed.pop_back();
    }
    p.centroid.assign(components, i);
    p.nodeStDev.assign(components, i);
  }
}

void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

} // namespace tesmar::engine
