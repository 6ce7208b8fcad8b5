#pragma once
// The choice of the leaf to divide next. The search state of a step, which every strategy fills; the
// set-choice strategies of the Centroids method: the leaf to divide next is the eligible leaf of the current
// tree with the largest distortion, the largest recognition error of one category, or the smallest
// information radius of one category. Each walks the leaves in pre-order from the root and leaves its choice
// in the search state (nodeFound, distMax, the tree's distMaxNodeAddr); nothing is found when no leaf takes
// part. The run binds one of them, CARTlike or FeaturesInspectTree to InspectTree (inspectTreeFor).
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/tree/tree_types.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The procedure variable InspectTree: a set-choice strategy, which walks the current tree from the root and
// leaves its choice in the search state.
using TInspectTree = void (*)(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                              std::uint32_t recurs);

// 2^-1022: a leaf whose mean distance is not above it holds identical events and is never divided.
constexpr double leastMeanDistance = 2.2250738585072014e-308;
// What the run sets tryDelta to before each search.
constexpr double tryDeltaStart = -1.7e308;

// The search of a step: the best set-choice value, whether a leaf was found, and Cart-like's best response
// (the chosen leaf is the tree's distMaxNodeAddr; the run resets them before every search); the isolation
// threshold and the ceilings of the information radius that limit the choice; and the strategy.
struct StepSearch {
  double distMax = -std::numeric_limits<double>::infinity();
  bool nodeFound = false;
  double tryDelta = tryDeltaStart;
  // A leaf with fewer events is not chosen. Signed, so a negative one admits all.
  std::int32_t rareEventNbr1 = 0;
  // The ceilings of the information radius of categories 1..4 on the step plots (0 for an unchecked one).
  std::array<double, cathVariables> cathIRmaxs{};
  TInspectTree InspectTree = nullptr;

  double& cathIRmax(int k) { return cathIRmaxs[cathIndex(k)]; }
  double cathIRmax(int k) const { return cathIRmaxs[cathIndex(k)]; }
};

// A leaf may be chosen for division when it holds at least rareEventNbr1 events and its events are not all
// identical.
inline bool isEligible(const StepSearch& search, const TnodeProps& leaf) {
  return std::int64_t(leaf.cardinal) >= search.rareEventNbr1 && leaf.meanDistance > leastMeanDistance;
}

// InspectTree(...); RunError when it is not bound.
void callInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                     std::uint32_t recurs);

// "Distortion measure" item 0: the mean distance; item 1: cardinal x mean distance. The largest value wins;
// ties keep the leaf met first.
void DistancesInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                          std::uint32_t recurs);
// cath1ErrorInspectTree..cath4ErrorInspectTree: the largest recognition error of category k wins; ties keep
// the leaf met first.
template <int k>
void cathErrorInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                          std::uint32_t recurs);
// cath1IRInspectTree..cath4IRinspectTree: among the leaves whose information radius of category k is at most
// the category's ceiling, the smallest radius wins; ties go to the leaf met last. distMax keeps the negated
// radius.
template <int k>
void cathIRInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                       std::uint32_t recurs);

// The strategy of a dividing method (RadioGroup12 item), "Cart-like", set-choice criterion (RadioGroup22
// item) and set-choice classifier (RadioGroup24 item); nullptr where the run leaves InspectTree as it is.
TInspectTree inspectTreeFor(int method, bool cartLike, int criterion, int classifier);

} // namespace tesmar::engine
