#pragma once
// Values kept from a pass for a later one, with what they belong to (the events read, in their order, from
// which event list and over which components), and each event's distance to a centroid so kept: the search
// values a cut by its halves' distance sums, and once the halves are nodes of the tree their distributions
// need every one of those distances again.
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

// Events read from the event list over the components in use, in their order: what values kept from a pass
// belong to. No rows: nothing.
struct EventsRead {
  const float* rows = nullptr;
  std::size_t rowCount = 0, cols = 0;
  std::vector<std::uint32_t> components;
  std::vector<std::uint32_t> events;
};

// read made events[0..n) of the event list, over the components in use (its buffers used again).
void noteEventsRead(const MeasuresContext& ctx, EventsRead& read, const std::uint32_t* events, std::size_t n);
// Whether read are events[0..n) of the event list and components in use now.
bool sameEvents(const MeasuresContext& ctx, const EventsRead& read, const std::uint32_t* events,
                std::size_t n);

// The distances, with everything they depend on: the events read and the centroid.
struct KeptDistances {
  EventsRead read;
  TmeanVector centroid;
  std::vector<long double> distances;
};

// The sum in list order of the distances from v to events[0..n) as distanceSum gives it; each distance is
// kept in kept as well while the kernels keep distances and the range is not above the limit (otherwise
// kept is emptied). RangeError for an event beyond the event list.
long double distanceSumKept(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                            std::size_t n, KeptDistances& kept);

// The kept distances when they are those from v to events[0..n) for the event list and components in use
// now, else nullptr.
const long double* keptDistancesOf(const MeasuresContext& ctx, const KeptDistances& kept,
                                   const TmeanVector& v, const std::uint32_t* events, std::size_t n);

// Nothing kept, the buffers released.
void forgetDistances(KeptDistances& kept);

} // namespace tesmar::engine
