#pragma once
// The tables that look at the tree in the feature space, written after the tree file: Table 6 (the nodes'
// centroids per feature component, sorted, and the borders between them), Table 7 (each division's step in
// standard deviations of the divided node) and Table 8 (chosen divisions listed event by event).
#include <cstdint>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Table 6 over nodes 0..nodeHeapTop2 (the run passes 2 x groups - 2) and the feature components 0..nc.
void ShowSpaceQuantization(RunContext& ctx, std::uint16_t nc, std::int32_t nodeHeapTop2);

// Table 7; with "means and vectors" chosen, also per feature component.
void standardDeviationRatio(RunContext& ctx);

// Table 8 for the nodes 0..nodeNbr in the node set of "Show following nodes fissions:"; node numbers beyond
// the node heap leave the set, whose text the option's field then shows.
void showNodeFission(RunContext& ctx, std::uint16_t nodeNbr);

} // namespace tesmar::run
