#pragma once
// The set-choice strategies of the Centroids method: the leaf to divide next is the eligible leaf of the
// current tree with the largest distortion, the largest recognition error of one category, or the smallest
// information radius of one category. Each walks the leaves in pre-order from the root and leaves its choice
// in the search state (nodeFound, distMax, the tree's distMaxNodeAddr); nothing is found when no leaf takes
// part. The run binds one of them, CARTlike or FeaturesInspectTree to InspectTree (inspectTreeFor).
#include <cstdint>
#include <string_view>

#include "division_state.hpp"

namespace tesmar::engine {

// "Distortion measure" item 0: the mean distance; item 1: cardinal x mean distance. The largest value wins;
// ties keep the leaf met first.
void DistancesInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                          std::uint32_t recurs);
// cath1ErrorInspectTree..cath4ErrorInspectTree: the largest recognition error of category k wins; ties keep
// the leaf met first.
template <int k>
void cathErrorInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                          std::uint32_t recurs);
// cath1IRInspectTree..cath4IRinspectTree: among the leaves whose information radius of category k is at most
// the category's ceiling, the smallest radius wins; ties go to the leaf met last. distMax keeps the negated
// radius.
template <int k>
void cathIRInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                       std::uint32_t recurs);

// The strategy of a dividing method (RadioGroup12 item), "Cart-like", set-choice criterion (RadioGroup22
// item) and set-choice classifier (RadioGroup24 item); nullptr where the run leaves InspectTree as it is.
TInspectTree inspectTreeFor(int method, bool cartLike, int criterion, int classifier);

} // namespace tesmar::engine
