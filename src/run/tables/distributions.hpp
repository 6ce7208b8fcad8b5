#pragma once
// The distributions of the run's quality measures over the values of each checked categorical variable:
// sizing their arrays, the per-node distance sums, the per-step sums over the leaves, the control sums, and
// one saved row per step. Active while classification is on and "Parameters distributions" is at "For all
// cathegories"; the per-node distance sums are also kept whenever classification is on.
//
// The order within one step, as the run calls them: ZeroDistrSum; the division;
// MakeDistortionNodeDistributions for both new children (MakeSonsDistributions); the leaf totals, which call
// DistribSums for every leaf; lastDistribControl when "The Last Distributions Error Control" is checked; the
// Table 1 row; saveStepDistributions.
#include <cstdint>
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Sizes the arrays of every checked variable for HeapTop nodes (and steps) and releases those of the others;
// nothing changes while classification is off. Every array starts at 0, and the control sums are checked
// again. A refused allocation is reported by error47, which ends the program.
void DistributionsRAMresources(RunContext& ctx, std::uint32_t HeapTop, std::string_view callChain);

// The step sums and the control sums at 0, before a step.
void ZeroDistrSum(RunContext& ctx);

// Whether the run makes every node's distributions (classification on, "For all cathegories" chosen).
bool nodeDistributionsMade(const RunContext& ctx);

// The summed distances of node nodeAddr's events of each value to the node's centroid, and the check of the
// node: error50 when its events do not number its cardinal, error65 when the sums do not give its mean
// distance. Nothing while classification is off.
void MakeDistortionNodeDistributions(RunContext& ctx, std::uint32_t nodeAddr, std::string_view callChain);

// MakeDistortionNodeDistributions of the two sons of a division, son then brother, each with its call chain:
// the same numbers, messages and failures, both sons' sums added in one job on the kernels' threads where
// that can be done.
void MakeSonsDistributions(RunContext& ctx, std::uint32_t son, std::uint32_t brother,
                           std::string_view sonChain, std::string_view brotherChain);

// Leaf nodeAddr's share of variable k's step sums.
void DistribSums(RunContext& ctx, int k, std::uint32_t nodeAddr, std::string_view callChain);

// Checks that each checked variable's step sums add up to the tree's totals of this step (information
// radius, distortion, recognition error), through error65.
void lastDistribControl(RunContext& ctx, std::uint16_t step, long double distortion,
                        std::string_view callChain);

// Row `step` of the four result tables of every checked variable.
void saveStepDistributions(RunContext& ctx, std::uint16_t step);

} // namespace tesmar::run
