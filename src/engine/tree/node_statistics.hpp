#pragma once
// The statistics of a node: per category its information radius against the prior, its majority value and
// its recognition error, the coverage of the majority values over the run, and the standard deviation of
// its events per feature component.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/controls.hpp"
#include "tree_types.hpp"

namespace tesmar {
struct TreeContext;
class Tform1;
} // namespace tesmar

namespace tesmar::engine {

// What the tree keeps of one categorical variable.
struct CathStatistics {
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

struct TreeStatistics {
  std::array<CathStatistics, cathVariables> caths;

  CathStatistics& cath(int k) { return caths[cathIndex(k)]; }
  const CathStatistics& cath(int k) const { return caths[cathIndex(k)]; }
};

// The resize entries of the memory plan of the run arrays. Category k's H0, Pb and NodeHist: its value
// count + 1 entries while it is classified, else 0.
void resizeCathHistograms(TreeStatistics& stats, int k, std::uint64_t entries);
// Category k's per-node information-radius rows: nodeHeapTop rows of value count + 1 terms for every
// classified category (whatever the distributions option), else 0.
void resizeNodeIRRows(TreeStatistics& stats, int k, std::uint32_t rows, std::uint64_t entries);

// The labels of the "Quantization power" box that show the step at which every value of category k has
// been a majority value.
Label& coverageLabel(Tform1& form1, int k);

// The statistics of category k for node nodeAddr of n events counted in NodeHist: its information radius
// (bits), majority code and recognition error; every divergence term goes, unscaled, to row IRDistrAddr of
// the category's per-node table when the table has that row. The first time every value of the category
// has been a majority value, the step is marked on the three step plots and shown in the category's label.
void errIRProcessing(TreeContext& ctx, int k, std::uint32_t n, std::uint32_t nodeAddr, const THist& NodeHist,
                     std::uint32_t IRDistrAddr);

// The statistics of every category for node nodeAddr; with "&No" only the recognition errors, each the
// node's cardinal, and an unchecked category gets its cardinal as recognition error. A checked category
// whose per-node table has no row IRDistrAddr is reported by a plain message, and its terms are not kept.
void TreeLeafSetProcess(TreeContext& ctx, std::uint32_t nodeAddr, std::uint32_t IRDistrAddr,
                        std::string_view callChain);

// The population standard deviation per feature component of the events sbl[lb..hb] of node nodeAddr, from
// the 64-bit sums sz and sums of squares sk, into stdev and the node's nodeStDev, taken at the current step.
// A variance below 0, left by rounding when a component is constant in the node, is reported by error58
// naming procName, and the deviation is 0.
void nodeStandardDeviation(TreeContext& ctx, std::uint32_t nodeAddr, std::uint32_t lb, std::uint32_t hb,
                           std::vector<double>& sz, std::vector<double>& sk, std::vector<double>& stdev,
                           std::string_view procName);

} // namespace tesmar::engine
