#pragma once
// The leaves of the current tree and their totals after every division: the leaf list in pre-order, the
// summed distortion, the summed information radius and recognition error per category, the per-step sums
// of the distributions, and one point per new leaf on the per-leaf curves.
#include <array>
#include <cstdint>
#include <string_view>

#include "tree_types.hpp"

namespace tesmar {
struct TreeContext;
} // namespace tesmar

namespace tesmar::engine {

struct LeafTotals {
  std::uint16_t leafNodeNbr = 0;
  TlwArr leafNodes;      // K + 2 entries: the leaves in pre-order at positions 1..leafNodeNbr
  double distortion = 0; // the sum over the leaves of cardinal x meanDistance
  std::array<double, cathVariables> cathIrGlobs{};
  std::array<std::uint32_t, cathVariables> cathRecErrSums{};

  // cath1IrGlob..cath4IrGlob, cath1RecErrSum..cath4RecErrSum.
  double& cathIrGlob(int k) { return cathIrGlobs[cathIndex(k)]; }
  std::uint32_t& cathRecErrSum(int k) { return cathRecErrSums[cathIndex(k)]; }
};

// leafNodes: K + 2 entries, sized by the memory plan of the run arrays.
void resizeLeafNodes(LeafTotals& totals, std::uint64_t entries);

// The totals at 0, as the run sets them before each walk.
void resetLeafTotals(LeafTotals& totals);

// Walks the current tree from startNodeIndex, whose parent is father (0 for the root), and adds every leaf
// to the totals in pre-order. Each sum is rounded to a 64-bit real after each addition, as it is stored.
void LeafSummer(TreeContext& ctx, std::uint32_t startNodeIndex, std::uint32_t father,
                std::string_view callChain);

// The number of members of a set of characters (0..256).
std::uint16_t card(const TcharSet& setVar);

} // namespace tesmar::engine
