#pragma once
// The quantization tree and everything the engine keeps about it during a run: the node heap and the node
// properties, the permutation of event numbers in which every node owns a contiguous range, the histograms
// and priors of the categories, the coverage of their majority values, the procedure variables of the
// measures and criteria, the leaf totals and the state of the step plots.
//
// The arrays are sized by the memory plan of the run arrays and of the event lists, through the resize
// entries below; nothing here allocates while events are divided.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/division/criteria.hpp"
#include "engine/measures/distances.hpp"
#include "leaf_totals.hpp"
#include "platform/checked.hpp"
#include "step_plots.hpp"
#include "tree_types.hpp"

namespace tesmar::engine {

// One categorical variable's part of the tree.
struct CathTree {
  THist NodeHist; // the node under statistics
  THist H0;       // the events of the run
  TdbArr Pb;      // H0 / the number of events of the run
  // Coverage of the majority values: the values not yet met as a node's majority value, whether every
  // value has been, and the step at which that happened.
  TcharSet CheckSet;
  bool all = false;
  std::uint16_t AllStep = 0;
  // The information-radius terms of every node, one row of IRnodeDistrCols values per node, for the
  // distributions over category values. A node beyond the rows gets no row.
  std::vector<double> IRnodeDistr;
  std::uint32_t IRnodeDistrRows = 0;
  std::size_t IRnodeDistrCols = 0;

  // The row of node r, empty when the table has no such row.
  std::span<double> IRnodeDistrRow(std::uint32_t r) {
    if (r >= IRnodeDistrRows)
      return {};
    return {IRnodeDistr.data() + std::size_t(r) * IRnodeDistrCols, IRnodeDistrCols};
  }
};

struct TreeState {
  std::vector<Tnode> nodeHeap;       // nodeHeapTop entries; node 0 is the root
  std::vector<TnodeProps> nodeProps; // the same entries
  std::uint32_t heapTop = 0;         // the highest node number in use
  TlwArr sbl;                        // the events of the run; node s owns sbl[lb..hb]
  TlwArr wbl;                        // the work list a division writes its halves into
  std::array<CathTree, cathVariables> caths;
  // Work histograms of the division under test, sized by the run for the largest value count.
  THist tempHist1;
  THist tempHist2;
  THist NodeHist_glob;
  std::uint16_t fissionCounter = 0; // the last leaf index given out
  long double ln2 = std::log(2.0L);
  std::uint16_t step = 0;            // the run's step under way
  std::uint32_t distMaxNodeAddr = 0; // the leaf divided in this step

  // Measures and criteria.
  TDist dist = nullptr;
  std::vector<std::uint32_t> featureComponents; // members of featureMegaSet in 0..nc, ascending
  TmeanVector centroWork;                       // the halves' centroids of the distortion criterion
  TDivisionEvaluation SetChoiceDivisionEvaluation = nullptr;
  TDivisionEvaluation FeaturesChoiceDivisionEvaluation = nullptr;
  TResponseChecker ResponseChecker = nullptr;

  LeafTotals totals;
  StepPlots plots;

  std::uint32_t nodeHeapTop() const { return std::uint32_t(nodeHeap.size()); }
  Tnode& node(std::uint32_t i) { return at(nodeHeap, i); }
  const Tnode& node(std::uint32_t i) const { return at(nodeHeap, i); }
  TnodeProps& props(std::uint32_t i) { return at(nodeProps, i); }
  const TnodeProps& props(std::uint32_t i) const { return at(nodeProps, i); }
  CathTree& cath(int k) { return caths[cathIndex(k)]; }
  const CathTree& cath(int k) const { return caths[cathIndex(k)]; }
};

// The resize entries of the memory plans. Each keeps what fits; an entry count of 0 releases the array.
// sbl and wbl: one entry per event.
void resizeWorkLists(TreeState& tree, std::uint64_t events);
// leafNodes: K + 2 entries.
void resizeLeafNodes(TreeState& tree, std::uint64_t entries);
// nodeHeap: nodeHeapTop nodes.
void resizeNodeHeap(TreeState& tree, std::uint32_t nodeHeapTop);
// nodeProps: nodeHeapTop nodes of components components each; a component a node did not have starts with
// the node's number.
void resizeNodeProps(TreeState& tree, std::uint32_t nodeHeapTop, std::uint64_t components);
// Category k's H0, Pb and NodeHist: its value count + 1 entries while it is classified, else 0.
void resizeCathHistograms(TreeState& tree, int k, std::uint64_t entries);
// Category k's per-node information-radius rows: nodeHeapTop rows of value count + 1 terms for every
// classified category (whatever the distributions option), else 0.
void resizeNodeIRRows(TreeState& tree, int k, std::uint32_t rows, std::uint64_t entries);

// The one walk of the current tree. From node start, whose parent is father, it visits the leaves in
// pre-order, first child before second child, as visit(leaf, parent), and continues with start's brothers.
// A node whose son is 0 or negative is a leaf, so the children of trial divisions are not visited. The
// visit may store a trial division at the leaf it is given.
template <class Visit>
void walkLeaves(const TreeState& tree, std::uint32_t start, std::uint32_t father, Visit&& visit) {
  struct Pending {
    std::uint32_t node;
    std::uint32_t father;
  };
  std::vector<Pending> brothers; // of the inner nodes on the way down, visited after their subtrees
  Pending cur{start, father};
  for (;;) {
    const Tnode n = tree.node(cur.node);
    if (n.son > 0) {
      if (n.brother != 0)
        brothers.push_back({std::uint32_t(n.brother), cur.father});
      cur = {std::uint32_t(n.son), cur.node};
      continue;
    }
    visit(cur.node, cur.father);
    if (n.brother != 0) {
      cur.node = std::uint32_t(n.brother);
      continue;
    }
    if (brothers.empty())
      return;
    cur = brothers.back();
    brothers.pop_back();
  }
}

} // namespace tesmar::engine
