#pragma once
// Storing the two children of a division in the node heap, as a trial division kept for later or as a fixed
// one, and fixing a stored trial division.
#include <cstdint>
#include <string_view>

#include "tree_types.hpp"

namespace tesmar {
struct TreeContext;
} // namespace tesmar

namespace tesmar::engine {

// Stores the division of node startNodeAddr into the events sbl[lb..hb1] (k1 of them, centroid centro1, mean
// distance meanDistance1) and sbl[lb2..hb] (k2, centro2, meanDistance2) as the pair heapTop+1, heapTop+2 with
// their statistics, and writes the progress line. A node that already has a fixed division ends the program
// (error9). When the pair does not fit the heap, error8 reports it and nothing changes: the result is false
// and the node stays undivided.
bool treeConstructor(TreeContext& ctx, std::uint32_t startNodeAddr, std::uint32_t hb1, std::uint32_t lb2,
                     const TmeanVector& centro1, const TmeanVector& centro2, double meanDistance1,
                     double meanDistance2, std::uint16_t iterNbr, std::uint32_t k1, std::uint32_t k2,
                     bool trial, std::uint16_t ComponentNbr, std::string_view callChain);

// Makes the trial division stored at startNodeAddr a fixed one; its children and their statistics stay as
// they were stored. A node that already has a fixed division ends the program (error9).
void NodesFix(TreeContext& ctx, std::uint32_t startNodeAddr, std::string_view callChain);

} // namespace tesmar::engine
