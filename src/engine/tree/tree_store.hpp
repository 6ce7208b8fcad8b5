#pragma once
// The quantization tree as it grows: the node heap and the node properties, the permutation of event numbers
// in which every node owns a contiguous range, and the step under way with the leaf it divides.
//
// The arrays are sized by the memory plans of the run arrays and of the event lists, through the resize
// entries below; nothing here allocates while events are divided.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/events/kept_rows.hpp"
#include "platform/checked.hpp"
#include "platform/large_pages.hpp"
#include "tree_types.hpp"

namespace tesmar::engine {

// One property's vectors of all nodes: node i's components start at entry i * stride. The stride is the
// components the rows were laid out for, at least the nodes' components now: a sizing that changes the
// components within it moves nothing. Each row notes what it holds, so that a sizing writes only what does
// not hold already what a new node or component holds.
struct NodeBlock {
  std::unique_ptr<long double[], FreeBlock> entries;
  std::size_t capacity = 0; // the entries allocated
  std::size_t stride = 0;
  std::vector<RowNote> rows; // row i's note; a row beyond them is known to hold nothing
};

struct TreeStore {
  std::vector<Tnode> nodeHeap;       // nodeHeapTop entries; node 0 is the root
  std::vector<TnodeProps> nodeProps; // the same entries
  // The nodes' centroids and deviations, each property in one block, node after node, nodeComponents
  // entries a node: the nodes' vectors are views into them.
  NodeBlock centroids;
  NodeBlock deviations;
  // The blocks of the layout before, kept while they are small: a heap sized back and forth between two
  // shapes (a start between the built-in heap and a file's, an option typed and typed back) takes its rows
  // back where they stand instead of moving and numbering every row again. Nothing views them.
  NodeBlock spareCentroids;
  NodeBlock spareDeviations;
  std::uint64_t nodeComponents = 0;
  std::uint32_t heapTop = 0;         // the highest node number in use
  std::uint32_t K = 0;               // the number of groups the heap was sized for
  TlwArr sbl;                        // the events of the run; node s owns sbl[lb..hb]
  TlwArr wbl;                        // the work list a division writes its halves into
  std::uint16_t fissionCounter = 0;  // the last leaf index given out
  std::uint16_t step = 0;            // the run's step under way
  std::uint32_t distMaxNodeAddr = 0; // the leaf divided in this step

  std::uint32_t nodeHeapTop() const { return std::uint32_t(nodeHeap.size()); }
  Tnode& node(std::uint32_t i) { return at(nodeHeap, i); }
  const Tnode& node(std::uint32_t i) const { return at(nodeHeap, i); }
  TnodeProps& props(std::uint32_t i) { return at(nodeProps, i); }
  const TnodeProps& props(std::uint32_t i) const { return at(nodeProps, i); }
};

// The resize entries of the memory plans. Each keeps what fits; an entry count of 0 releases the array.
// sbl and wbl: one entry per event.
void resizeWorkLists(TreeStore& tree, std::uint64_t events);
// nodeHeap: nodeHeapTop nodes, for a run of K groups.
void resizeNodeHeap(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint32_t K);
// The entries a node block may hold beyond twice what the heap needs.
inline constexpr std::size_t nodeBlockSlack = blockSlack<long double>;

// nodeProps: nodeHeapTop nodes of components components each; a node or a component it did not have starts
// with the node's number in every component, its other properties as a new node's. A block keeps its
// storage while the heap needs at least half of it, or all but nodeBlockSlack; a block set aside stays as
// the spare while it holds at most nodeBlockSlack entries.
void resizeNodeProps(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint64_t components);

// The division of sbl[lb..hb] written into wbl becomes the order of those events in sbl.
void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb);

} // namespace tesmar::engine
