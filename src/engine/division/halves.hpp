#pragma once
// A division's two halves: the results of the division under test, which every method fills and the caller
// stores, and the check that its halves balance.
//
// Write positions in the event lists are signed 64-bit numbers here, so that an empty half at position 0 is a
// range that ends before it starts instead of a number that wraps round.
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "engine/measures/kept_distances.hpp"
#include "errors/errors_context.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The division under test, and after it the division that the caller stores.
struct DivisionResult {
  TmeanVector v1, v2; // the two halves' centroids
  std::uint32_t k1 = 0, k2 = 0;
  std::int64_t hb1glob = 0; // last position of the first half
  std::int64_t lb2glob = 0; // first position of the second half
  long double meanDistance1 = 0, meanDistance2 = 0;
  std::uint16_t iterNbr = 0; // 2-means passes of the division; 0 for CART
};

// A division of n events of lb0..hb0 into the halves lb0..hb1 (k1 events) and lb2..hb0 (k2), visited events
// having been placed.
struct Halves {
  std::uint32_t n, visited;
  std::int64_t lb0, hb0, hb1, lb2;
  std::uint32_t k1, k2;
};
// The balance of a division: counts that differ from their ranges (error56), halves that do not meet
// (error57), counts that do not add up (error31); each is reported naming procedure, and processing goes on.
void checkHalves(ErrorsContext& ctx, const Halves& h, std::string_view procedure, std::string_view callChain);

// The distances of the halves of the division just stored at node s (a trial one or not), taken when the
// division was valued or made, go to its children: their distributions read them instead of taking them
// again. first and second are left with what the children kept before. The nodes keep the distances of
// keptDistancesLimit events at most, all together.
void keepSonsDistances(DivisionContext& ctx, std::uint32_t s, KeptDistances& first, KeptDistances& second);

} // namespace tesmar::engine
