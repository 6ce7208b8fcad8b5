#pragma once
// The report parts written after a run's steps that show the tree itself: Table 4 (every node of the heap,
// with its centroid and the events of the final leaves when asked), Table 5 (which feature components the
// CART steps cut at, and how early) and the list of the events that the next run leaves out.
#include <cstdint>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Table 4, with "&tree:"; without it "Lea&f sets" and "Ce&ntroids" are switched off and nothing is written.
// Every node of the heap has its row; the events are listed for the leaves of the current tree only (also
// those that keep a trial division), never for the children of a trial division.
void treeToreport(RunContext& ctx);

// Table 5: per component 0..nc the steps that cut at it and the coefficient (c K - S) / ((K - 1) K) of its
// c steps summing to S; with K = 1 the coefficient has no value and reads Nan.
void featuresUsageHistToReport(RunContext& ctx);

// The members of the exclude set among the events read, 18 to a line.
void excludeSetToreport(RunContext& ctx);

} // namespace tesmar::run
