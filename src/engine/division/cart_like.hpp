#pragma once
// "Cart-like": the set choice of the Centroids method that divides by trial. Every undivided leaf with at
// least two distinct events gets a trial 2-means division the first time it is met, whatever the isolation
// threshold; the eligible leaf whose stored division gains most under the set-choice criterion (through the
// response checker) is chosen. Trial divisions stay in the tree and are valued again in later steps without
// being divided again.
#include <cstdint>
#include <string_view>

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// Keeps the best response of Cart-like: when leaf startNode is eligible and its response is strictly greater
// than tryDelta, it becomes the choice.
void deltaCompare(DivisionContext& ctx, std::uint32_t startNode, double newDistort_IR_recErr,
                  double& tryDelta, std::uint32_t& distMaxNodeAddr, bool& nodeFound);

// The strategy: walks the current tree from the root in pre-order, whatever startNodeIndex is. A failure
// inside the response checker is reported by error46, which ends the program.
void CARTlike(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
              std::uint32_t recurs);

} // namespace tesmar::engine
