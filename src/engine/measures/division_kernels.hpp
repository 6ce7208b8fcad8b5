#pragma once
// The faster form of the divisions' heaviest loop: the distances of many events to a centroid. Each event's
// distance is computed exactly as the Euclidean distance computes it, and the events are shared out among
// several threads; the caller then uses the distances in list order, so every sum and every decision is the
// same number for number whatever the number of threads. Work too small to share runs on the caller's
// thread alone.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/events/event_store.hpp"
#include "thread_pool.hpp"

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

// Work (events x components) from which sharing it among threads pays.
constexpr std::size_t sharedWork = std::size_t(1) << 16;

// The number of events whose distances are computed at once, the unit in which the callers work.
constexpr std::size_t distanceBlock = std::size_t(1) << 18;

// How an event's two distances compare, as nearerCentroids finds it.
enum class Nearer : std::uint8_t { equal, first, second, notDistances };

// The kernels' threads and working space.
struct Kernels {
  // The threads on which the distances of a division are computed (1: the caller's alone), and the pool
  // that holds the helpers among them. The numbers are the same whatever the count.
  unsigned threads = defaultThreads();
  ThreadPool pool;
  // The distances of a block of events to the centroids of a pass with how they compare, and the distances
  // kept by each set; the distances of a block to a centroid. Kept from one division to the next, so that
  // the divisions do not allocate.
  std::vector<long double> distances;
  std::vector<Nearer> nearer;
};

// For each centroid j and each of the n events events[0..n): out[j * n + i] is the Euclidean distance from
// centroids[j] to the event over the components in use, or, when its sum of squares is below 0, that
// negative sum. An event beyond the event list raises RangeError.
void eventDistances(MeasuresContext& ctx, std::span<const TmeanVector* const> centroids,
                    const std::uint32_t* events, std::size_t n, long double* out);

// The distances from v1 and v2 to each of the n events events[0..n), as eventDistances gives them for the
// centroids {v1, v2}, and how they compare: notDistances when either is a negative sum of squares, else
// first or second for the strictly smaller one, else equal (also when either is not a number).
void nearerCentroids(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2,
                     const std::uint32_t* events, std::size_t n, long double* out, Nearer* nearer);

// Adds the events events[0], events[step], events[2 step] ... (n of them; step 1 or -1) to sum, component by
// component in that order; each component on its own thread when the work is large enough to share.
void accumulateEvents(MeasuresContext& ctx, const std::uint32_t* events, std::ptrdiff_t step, std::size_t n,
                      TmeanVector& sum);

// A distance from eventDistances as the distance function gives it: a negative sum of squares is reported
// (error29) and counts as 0.
long double negativeSumOfSquares(MeasuresContext& ctx, long double sum);
inline long double checkedDistance(MeasuresContext& ctx, long double d) {
  return d < 0 ? negativeSumOfSquares(ctx, d) : d;
}

} // namespace tesmar::engine
