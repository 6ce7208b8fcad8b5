#pragma once
// Counting category values: the histograms of a node and the root histograms and priors of a run. Counts are
// integers, so their order does not matter; a value code comes from the category's character-to-code table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sets/mega_sets.hpp"
#include "tree_types.hpp"

namespace tesmar {
struct TreeContext;
} // namespace tesmar

namespace tesmar::engine {

// Zeroes hist over codes 0..level; countCode adds one to hist[code]. A code or level beyond the histogram
// raises RangeError.
void zeroCodes(THist& hist, std::uint32_t level);
void countCode(THist& hist, std::uint32_t code, std::uint32_t level);

// The majority code of hist over codes 0..level: a later code replaces the current one when its count is at
// least as large, so ties go to the highest code; code 0 takes part like any other.
std::uint8_t majorityCode(const THist& hist, std::uint32_t level);

// Adds the codes of the events events[0..n) (hash[values[e]] of event e) to hist on the kernels' threads, the
// same counts as one event after the other. False, with hist untouched, when the events are too few to share
// (or the plain forms are asked for), or an event or a code lies beyond its table.
bool countCodesInPieces(TreeContext& ctx, const TcharByte& hash, const TcharList& values, std::uint32_t level,
                        const std::uint32_t* events, std::size_t n, THist& hist);

// Zeroes the node histograms of the checked categories over their codes 0..n.
void HistReset(TreeContext& ctx);

// Adds the events of node nodeAddr to the node histograms of the checked categories (nothing with "&No"); a
// large node is counted in pieces on the kernels' threads, with the same counts. A count that differs from
// the node's cardinal is reported by error50; the histograms stay as counted.
void MakeHistograms(TreeContext& ctx, std::uint32_t nodeAddr, std::string_view callChain);

// The root histograms and priors over the events 0..readEventNbr-1 outside excludeSet, which must number
// eventNbr (error33 otherwise), their copy in the report through H0ToReport, and the root's statistics.
// With no events read it stops with OverflowError before counting.
void MakeH0Hist(TreeContext& ctx, std::uint32_t eventNbr, const sets::TarrSet& excludeSet,
                std::string_view callChain);

} // namespace tesmar::engine
