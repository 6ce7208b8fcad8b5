#pragma once
// What a run starts its divisions with, and resets before each search of a step.
namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The start of a run's divisions: CART's working histograms sized for the largest value count, no 2-means
// passes yet, the first tie going to the first set, TIC bound to the deviations' placement and InspectTree
// to the strategy of the options as they stand.
void startDivisions(DivisionContext& ctx);

// The search state before each search: nothing found, no leaf chosen.
void resetSearch(DivisionContext& ctx);

} // namespace tesmar::engine
