#pragma once
// The faster forms of the measures' heaviest loops: the component sums of many events and the sum of their
// distances to a centroid, both in list order, number for number as one event after the other gives them,
// on several threads (the ordered pass). Work too small to share runs on the caller's thread alone.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/events/event_store.hpp"
#include "kept_distances.hpp"
#include "ordered_split.hpp"
#include "thread_pool.hpp"

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

// Work (events x components) from which sharing it among threads pays.
constexpr std::size_t sharedWork = std::size_t(1) << 16;

// The lowest bit set and the bound of the magnitudes of a component's values (the test of the sums that need
// no order, event_tiles.hpp): none for zeros alone.
struct ValueBits {
  int lowest = std::numeric_limits<int>::max();
  int highest = std::numeric_limits<int>::min();
};

// The kernels' threads and working space.
struct Kernels {
  // The threads on which the divisions' passes run (1: the caller's alone), and the pool that holds the
  // helpers among them. The numbers are the same whatever the count.
  unsigned threads = defaultThreads();
  ThreadPool pool;
  // Compute one event after the other, as the methods state it: the reference every faster form is tested
  // against, number for number.
  bool plainForms = false;
  // The most events of a piece of an ordered pass (0: as the work decides). Small pieces make small samples
  // take the paths of large ones: many pieces and blocks, their borders, working space used again.
  std::size_t pieceEvents = 0;
  // Kept from one pass to the next, so that the passes do not allocate.
  SplitScratch split;
  // The values of the node under division, gathered (event_tiles.hpp): its deviations and its passes read
  // them in order.
  WorkingVector<float> tiles;
  EventsRead tilesContent; // which events the tiles hold
  // Per component, the bits of the values in the tiles, found as they were gathered (the test of the sums
  // that need no order, event_tiles.hpp); empty when the tiles hold nothing or a value that is not finite.
  std::vector<ValueBits> tilesBits;
  // Per component, the units of all the values in the tiles, taken beside the moments' chains over them while
  // those leave threads free; empty until then.
  std::vector<std::int64_t> tilesWhole;
  // By node address, the distances of a node's events to its centroid from the pass that took their sum
  // (the root's, a trial division's halves'), until the node's distributions have read them; kept only
  // while keepDistances says that the run makes the distributions.
  std::vector<KeptDistances> nodeDistances;
  bool keepDistances = false;
};

// Adds the vectors of events[0..n) to sum over the components in use, each component in list order.
// RangeError, leaving sum as it was, for an event beyond the event list.
void accumulateEvents(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n, TmeanVector& sum);

// The sum in list order of the Euclidean distances from v to the events events[0..n), each distance written
// to each[0..n) as well when each is given. RangeError for an event beyond the event list.
long double distanceSum(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                        std::size_t n, long double* each = nullptr);

// The component sums of the halves events[0..k1) and events[k1..n) added to sum1 and sum2, each half's in
// list order, in one pass over both (a cut's halves lie side by side). False, the sums as they were, at an
// event beyond the event list.
bool accumulateHalves(MeasuresContext& ctx, const std::uint32_t* events, std::size_t k1, std::size_t n,
                      TmeanVector& sum1, TmeanVector& sum2);

// The sums in list order of the Euclidean distances from v1 to events[0..k1) and from v2 to events[k1..n), in
// one pass over both halves, each distance written to each1[0..k1) and each2[0..n - k1) as well when they are
// given. RangeError for an event beyond the event list.
void halvesDistanceSums(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2,
                        const std::uint32_t* events, std::size_t k1, std::size_t n, long double& sum1,
                        long double& sum2, long double* each1 = nullptr, long double* each2 = nullptr);

// The Euclidean distances from v to the events events[0..n) into distances[0..n), each as EuclidDistToEvent
// gives it, on the kernels' threads; false (the distances unfinished) for an event beyond the event list.
bool eventDistances(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events, std::size_t n,
                    long double* distances);

// A distance as the distance function gives it: a negative sum of squares is reported (error29) and counts
// as 0.
long double negativeSumOfSquares(MeasuresContext& ctx, long double sum);
inline long double checkedDistance(MeasuresContext& ctx, long double d) {
  return d < 0 ? negativeSumOfSquares(ctx, d) : d;
}

} // namespace tesmar::engine
