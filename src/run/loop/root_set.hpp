#pragma once
// The root set of a run: the events of the sample outside the exclude set, in the order they were read, and
// the root node over them; and the tree of the run cleared before it, so that nothing of an earlier run
// reaches this run's tables, its tree file or its step-0 row.
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Every node of the heap back to a leaf without links, statistics or leaf index, its centroid and deviation
// components at their start value (the node's number); the leaf list holds the root alone, the leaf totals
// are 0.
void clearRunTree(RunContext& ctx);

// The events 0..readEventNbr-1 outside the exclude set become sbl[0..trueEventNbr-1] (and wbl), in
// increasing order, the other positions $FFFFFFFF; the root node holds them with their centroid and mean
// distance. When every event is excluded, error5 ends the program.
void S0(RunContext& ctx, std::string_view callChain);

} // namespace tesmar::run
