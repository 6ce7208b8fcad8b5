#include "tree_store.hpp"

#include <algorithm>

namespace tesmar::engine {

void resizeWorkLists(TreeState& tree, std::uint64_t events) {
  tree.sbl.resize(events);
  tree.wbl.resize(events);
}

void resizeLeafNodes(TreeState& tree, std::uint64_t entries) {
  tree.totals.leafNodes.resize(entries);
}

void resizeNodeHeap(TreeState& tree, std::uint32_t nodeHeapTop) {
  tree.nodeHeap.resize(nodeHeapTop);
}

void resizeNodeProps(TreeState& tree, std::uint32_t nodeHeapTop, std::uint64_t components) {
  tree.nodeProps.resize(nodeHeapTop);
  for (std::uint32_t i = 0; i < nodeHeapTop; ++i) {
    TnodeProps& p = tree.nodeProps[i];
    p.centroid.resize(components, i);
    p.nodeStDev.resize(components, i);
  }
}

void resizeCathHistograms(TreeState& tree, int k, std::uint64_t entries) {
  CathTree& c = tree.cath(k);
  c.H0.resize(entries);
  c.Pb.resize(entries);
  c.NodeHist.resize(entries);
}

void resizeNodeIRRows(TreeState& tree, int k, std::uint32_t rows, std::uint64_t entries) {
  CathTree& c = tree.cath(k);
  if (rows == 0 || entries == 0) {
    std::vector<double>().swap(c.IRnodeDistr);
    c.IRnodeDistrRows = 0;
    c.IRnodeDistrCols = 0;
    return;
  }
  if (entries == c.IRnodeDistrCols) {
    c.IRnodeDistr.resize(std::size_t(rows) * entries);
  } else {
    std::vector<double> next(std::size_t(rows) * entries);
    const std::size_t keepRows = std::min<std::size_t>(rows, c.IRnodeDistrRows);
    const std::size_t keepCols = std::min<std::size_t>(entries, c.IRnodeDistrCols);
    for (std::size_t r = 0; r < keepRows; ++r)
      std::copy_n(c.IRnodeDistr.data() + r * c.IRnodeDistrCols, keepCols, next.data() + r * entries);
    c.IRnodeDistr = std::move(next);
  }
  c.IRnodeDistrRows = rows;
  c.IRnodeDistrCols = entries;
}

} // namespace tesmar::engine
