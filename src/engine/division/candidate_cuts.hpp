#pragma once
// CART's candidate cuts of one leaf in one pass over its events: for every component in use, the cut at the
// leaf's centroid value of that component, counted as the cut itself counts it (the halves' sizes and, when
// the feature choice counts categories, their histograms - integers, the same in any order). Under the
// distortion criterion a second pass bounds each candidate's gain: the halves' centroids and distance sums
// are taken in 64-bit arithmetic, with proven error bounds against the exact 80-bit values the criterion
// computes, so that only the candidates that can still be the best are valued exactly. The proof is in
// candidate_cuts.cpp.
#include <cstdint>
#include <vector>

#include "engine/events/event_store.hpp"
#include "engine/measures/row_units.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// What to count and bound for the cuts of one leaf (n events at sbl[lb0..hb0]).
struct CutsRequest {
  std::uint32_t node = 0;
  std::uint32_t n = 0;
  std::int64_t lb0 = 0, hb0 = 0;
  // The categories to count (hash != nullptr): category codes 0..level.
  const TcharByte* hash = nullptr;
  const TcharList* response = nullptr;
  std::uint32_t level = 0;
  // Bound the distortion gains, as "sum of distances" or as "mean distance".
  bool bound = false;
  bool sumOfDistances = false;
};

// The candidate cuts, candidate i being the i-th component in use.
struct CandidateCuts {
  std::uint32_t visited = 0; // events the cut visits
  std::vector<std::uint32_t> k1, k2;
  std::vector<std::uint32_t> hist1;    // [i][code]: the first half's counts, when counted
  std::vector<std::uint32_t> nodeHist; // [code]: the leaf's counts, when counted
  // Whether candidate i may be the best cut and must be valued exactly (always, unless bounded), and the
  // bounds of its gain (NaN where not bounded).
  std::vector<char> contender;
  std::vector<double> bounds, boundsHigh;
  // Under the distortion criterion, how every candidate's halves are summed exactly as units, when the
  // leaf's values allow it (empty otherwise).
  ExactUnits exact;
  // Working space, kept from one leaf to the next.
  std::vector<double> reals;
  std::vector<long long> counts;
  std::vector<double> values;
};

// Counts (and bounds) the candidate cuts of a leaf. False when the cut one event after the other would stop
// or report on the way (an event beyond the lists, a category code beyond the level): the caller then cuts
// one candidate after the other, as the search states it.
bool fuseCandidateCuts(DivisionContext& ctx, const CutsRequest& request, CandidateCuts& cuts);

} // namespace tesmar::engine
