#include "tree_store.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "engine/events/kept_rows.hpp"
#include "platform/checked.hpp"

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

namespace {

// The entries of the nodes' vectors from one sizing to the next, for each property's block.
struct Sizing {
  std::size_t nodes;      // the nodes the heap holds
  std::size_t components; // each one's components
  std::size_t keptNodes;  // the nodes kept, the first ones
  std::size_t before;     // the components of each node before
  std::size_t keptComponents() const { return std::min(before, components); }
};

// What a node did not have, a component or the whole node, holds the node's number.
void fillNewEntries(const Sizing& z, long double* entries, NodeNumbers& numbers) {
  for (std::size_t i = 0; i < z.nodes; ++i) {
    const std::size_t first = i < z.keptNodes ? z.keptComponents() : 0;
    if (first == z.components)
      continue;
    const std::span<const long double> lacking = numbers.of(std::uint32_t(i), first);
    std::memcpy(entries + i * z.components + first, lacking.data(), lacking.size() * sizeof(long double));
  }
}

} // namespace

void resizeNodeProps(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint64_t components) {
  std::vector<TnodeProps>& props = tree.nodeProps;
  const std::size_t entries = checkedMul<std::uint64_t>(nodeHeapTop, components);
  // A block is kept or made anew as for any table that keeps its block: the heap of the options built in,
  // sized again at every start, keeps its storage between the heaps an init file's lines size on the way,
  // while a large heap given up (a number of groups typed by mistake) does not stay held. Both blocks have
  // one size. Everything that can fail comes before the
  // first entry moves: a failed sizing leaves the nodes as they were.
  const std::size_t capacity = tree.centroids.capacity;
  const bool renew = takesNewBlock<long double>(entries, capacity);
  NodeBlock made[2];
  if (renew)
    for (NodeBlock& b : made) {
      if (entries > 0)
        b.entries = std::make_unique_for_overwrite<long double[]>(entries);
      b.capacity = entries;
    }
  const Sizing z{.nodes = nodeHeapTop,
                 .components = components,
                 .keptNodes = std::min<std::size_t>(nodeHeapTop, props.size()),
                 .before = tree.nodeComponents};
  props.resize(nodeHeapTop);

  NodeNumbers numbers(components);
  NodeBlock* blocks[2] = {&tree.centroids, &tree.deviations};
  for (int k = 0; k < 2; ++k) {
    NodeBlock& b = *blocks[k];
    long double* to = renew ? made[k].entries.get() : b.entries.get();
    moveKeptRows(b.entries.get(), to, z.keptNodes, z.before, z.components);
    fillNewEntries(z, to, numbers);
    if (renew)
      b = std::move(made[k]);
  }
  tree.nodeComponents = components;
  for (std::size_t i = 0; i < props.size(); ++i) {
    props[i].centroid = NodeVector(tree.centroids.entries.get() + i * components, components);
    props[i].nodeStDev = NodeVector(tree.deviations.entries.get() + i * components, components);
  }
}

void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

} // namespace tesmar::engine
