#pragma once
// Each event's distance to a centroid, kept from the pass that took it for a later pass over the same events
// from the same centroid: the search values a cut by its halves' distance sums, and once the halves are
// nodes of the tree their distributions need every one of those distances again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

// The most events whose distances are kept for one range, and for all the nodes of a tree together (about
// 80 MiB with their events).
constexpr std::size_t keptDistancesLimit = std::size_t(1) << 22;

// The distances, with everything they depend on: the event list, the components in use, the centroid and
// the events in their order. Empty events and no rows: nothing kept.
struct KeptDistances {
  const float* rows = nullptr;
  std::vector<std::uint32_t> components;
  TmeanVector centroid;
  std::vector<std::uint32_t> events;
  std::vector<long double> distances;
};

// The sum in list order of the distances from v to events[0..n) as distanceSum gives it; each distance is
// kept in kept as well when the range is not above the limit (otherwise kept is emptied). RangeError for an
// event beyond the event list.
long double distanceSumKept(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                            std::size_t n, KeptDistances& kept);

// The kept distances when they are those from v to events[0..n) for the event list and components in use
// now, else nullptr.
const long double* keptDistancesOf(const MeasuresContext& ctx, const KeptDistances& kept,
                                   const TmeanVector& v, const std::uint32_t* events, std::size_t n);

// Nothing kept, the buffers released.
void forgetDistances(KeptDistances& kept);

} // namespace tesmar::engine
