#pragma once
// One division step of a run, as far as the tree goes: the step number grows, the leaf to divide is chosen
// through the bound set-choice strategy (with the degressive isolation threshold halving until a leaf
// qualifies), the chosen leaf is shown and divided by the chosen method (CART, Centroids, Centroids with
// "Cart-like"), and the leaf totals are walked again. What the run does around it (the distributions, the
// report row, the per-step save, the break test) goes through the calls the caller gives, so that the order
// within a step is kept in one place for the run and for the tests that grow trees.
#include <cstdint>
#include <functional>
#include <string_view>

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::run {

struct StepCalls {
  // After the step number has grown, before the search.
  std::function<void()> atStart;
  // After leaf n has been divided, before the leaf totals are walked again (they still hold the previous
  // step's totals).
  std::function<void(std::uint32_t n)> divided;
};

enum class StepEnd {
  Divided,  // the chosen leaf was divided; the leaf totals are those of the new tree
  NoLeaf,   // no leaf may be divided: nothing changed but the step number (and a degressive threshold)
  TooSmall, // "Show iteration progress" is on and the chosen leaf holds fewer than 2 events; not divided
};

// The step after ctx.tree.step. The run's step number stays at the step tried whatever the end; the caller
// reports a step that ends without a division.
StepEnd divisionStep(DivisionContext& ctx, const StepCalls& calls, std::string_view callChain);

// The search of the step: InspectTree from the root; with "Degressive isolation  treshold of set cardinals"
// on, the isolation threshold is halved while nothing is found, until it reaches 1. Lets the window
// messages run before every attempt.
void lookForBestSet(DivisionContext& ctx, std::string_view callChain);

} // namespace tesmar::run
