#pragma once
// Which of two centroids an event is nearer to, settled cheaply where that is certain. The exact distance
// takes each difference in 80 bits, rounds it to a 64-bit real and sums the squares in 80 bits; the filter
// takes the same sum of squares in 64-bit arithmetic (several components at a time) and settles the side only
// when the two sums lie so far apart that no rounding of either computation can bring the exact distances
// together. Everything else - a near tie, a value that is not a number or is infinite, sums below the range
// where the margin is proven - is left to the exact comparison. The proof is in near_filter.cpp.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/events/event_store.hpp"
#include "ordered_split.hpp"

namespace tesmar::engine {

// The two centroids of one pass as the filter takes them: each component split into the 64-bit real nearest
// to it and the remainder (hi + lo is the 80-bit value exactly, or within 2^-1074), packed over the
// components in use.
struct NearFilter {
  std::vector<double> hi1, lo1, hi2, lo2;
  std::vector<std::uint32_t> components;
  std::size_t count = 0; // components in use
  std::uint32_t firstComponent = 0;
  bool contiguous = false;     // the components are firstComponent, firstComponent + 1, ...
  double grow = 1, shrink = 1; // 1 + 4E and 1 - 4E for the margin E of count components
  // The widest vectors this processor and the component count allow for rows of the event list (their
  // components must lie side by side; 1: one component after the other).
  unsigned lanes = 1;
  unsigned widest = 2; // for events in tiles
};

// The largest component count for which the margin is proven; with more the filter settles nothing.
constexpr std::size_t nearFilterComponents = std::size_t(1) << 20;

// Prepares the filter for centroids v1 and v2 over the components (ascending).
void prepareNearFilter(NearFilter& f, std::span<const std::uint32_t> components, const TmeanVector& v1,
                       const TmeanVector& v2);

// The verdicts (first, second or unsure) on the n events events[0..n) of list. Returns false, leaving the
// rest unjudged, at an event beyond the list.
bool nearVerdicts(const NearFilter& f, const FloatMatrix& list, const std::uint32_t* events, std::size_t n,
                  Side* verdicts);

// The verdicts on the events [from, from + n) of events gathered in tiles (event_tiles.hpp).
void nearVerdictsTiled(const NearFilter& f, const float* tiles, std::size_t from, std::size_t n,
                       Side* verdicts);

// The verdict on the filter's two sums of squares a1, a2 (exposed for the tests of the margin's edges).
Side verdictOf(const NearFilter& f, double a1, double a2);

// The filter's sum of squares of the distance from centroid j (1 or 2) to an event's row, computed one
// component after the other (the bound holds for any order; exposed for the tests of the bound).
double filterSumOfSquares(const NearFilter& f, int j, const float* row);

} // namespace tesmar::engine
