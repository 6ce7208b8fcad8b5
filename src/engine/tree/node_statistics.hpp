#pragma once
// The statistics of a node: per category its information radius against the prior, its majority value and
// its recognition error, the coverage of the majority values over the run, and the standard deviation of
// its events per feature component.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/controls.hpp"
#include "tree_types.hpp"

namespace tesmar {
struct EngineContext;
class Tform1;
} // namespace tesmar

namespace tesmar::engine {

// The labels of the "Quantization power" box that show the step at which every value of category k has
// been a majority value.
Label& coverageLabel(Tform1& form1, int k);

// The statistics of category k for node nodeAddr of n events counted in NodeHist: its information radius
// (bits), majority code and recognition error; every divergence term goes, unscaled, to row IRDistrAddr of
// the category's per-node table when the table has that row. The first time every value of the category
// has been a majority value, the step is marked on the three step plots and shown in the category's label.
void errIRProcessing(EngineContext& ctx, int k, std::uint32_t n, std::uint32_t nodeAddr,
                     const THist& NodeHist, std::uint32_t IRDistrAddr);

// The statistics of every category for node nodeAddr; with "&No" only the recognition errors, each the
// node's cardinal, and an unchecked category gets its cardinal as recognition error. A checked category
// whose per-node table has no row IRDistrAddr is reported by a plain message, and its terms are not kept.
void TreeLeafSetProcess(EngineContext& ctx, std::uint32_t nodeAddr, std::uint32_t IRDistrAddr,
                        std::string_view callChain);

// The population standard deviation per feature component of the events sbl[lb..hb] of node nodeAddr, from
// the 64-bit sums sz and sums of squares sk, into stdev and the node's nodeStDev, taken at the current step.
// A variance below 0, left by rounding when a component is constant in the node, is reported by error58
// naming procName, and the deviation is 0.
void nodeStandardDeviation(EngineContext& ctx, std::uint32_t nodeAddr, std::uint32_t lb, std::uint32_t hb,
                           std::vector<double>& sz, std::vector<double>& sk, std::vector<double>& stdev,
                           std::string_view procName);

} // namespace tesmar::engine
