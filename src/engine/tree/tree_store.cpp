#include "tree_store.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace tesmar::engine {
namespace {

// A node's number in every component, to be copied whole into its vectors. The heap is sized again whenever
// an option changes it (255 groups of 256 components by the options built in, a few megabytes); copied as a
// block, the numbers cost a copy of memory, where the element-by-element fill of a resize cost a store, and
// in an instrumented build (the sanitizers, the fuzz targets) a check, for each component.
class NodeNumbers {
public:
  explicit NodeNumbers(std::uint64_t components) : components_(components) {}
  // The components from `first` on, each holding i: what a vector of `first` entries lacks.
  std::span<const long double> of(std::uint32_t i, std::uint64_t first = 0) {
    // Made at the first node that needs them: a sizing that only shrinks needs none.
    values_.resize(components_);
    const std::size_t n = values_.size();
    if (n > 0 && filledWith_ != std::int64_t(i)) {
      values_[0] = static_cast<long double>(i);
      // Each copy doubles what holds i.
      for (std::size_t done = 1; done < n; done *= 2)
        std::memcpy(values_.data() + done, values_.data(), std::min(done, n - done) * sizeof(long double));
      filledWith_ = i;
    }
    return std::span<const long double>(values_).subspan(std::min<std::uint64_t>(first, n));
  }

private:
  std::uint64_t components_;
  TmeanVector values_;
  std::int64_t filledWith_ = -1; // the node number values_ holds; -1: none yet
};

} // namespace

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
  NodeNumbers numbers(components);
  for (std::uint32_t i = 0; i < props.size(); ++i)
    for (TmeanVector* v : {&props[i].centroid, &props[i].nodeStDev}) {
      if (v->size() >= components) {
        v->resize(components);
        continue;
      }
      const std::span<const long double> lacking = numbers.of(i, v->size());
      v->insert(v->end(), lacking.begin(), lacking.end());
    }
  props.reserve(nodeHeapTop);
  while (props.size() < nodeHeapTop) {
    const auto i = std::uint32_t(props.size());
    TnodeProps& p = props.emplace_back();
    if (!removed.empty()) {
      p.centroid = std::move(removed.back().centroid);
      p.nodeStDev = std::move(removed.back().nodeStDev);
      removed.pop_back();
    }
    const std::span<const long double> values = numbers.of(i);
    p.centroid.assign(values.begin(), values.end());
    p.nodeStDev.assign(values.begin(), values.end());
  }
}

void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

} // namespace tesmar::engine
