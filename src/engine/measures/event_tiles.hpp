#pragma once
// Event values gathered in tiles for the passes that read the same events many times (a 2-means division):
// the components in use of eight consecutive events of a list, component after component, eight values side
// by side. A pass over the tiles reads memory in order and only the values it uses, and the eight events of
// a tile are taken together, one lane each.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

constexpr std::size_t tileEvents = 8;
// The most values gathered for a node (64 MiB); the events of a larger node are read from the event list.
constexpr std::size_t gatherLimit = std::size_t(1) << 24;

enum class Side : std::uint8_t; // ordered_split.hpp

// The values of event i (its position in the gathered list) over m components: component k at [k * 8].
inline const float* tileValues(const float* tiles, std::size_t m, std::size_t i) {
  return tiles + (i / tileEvents) * tileEvents * m + i % tileEvents;
}

// The components in use of events[0..n) gathered into the kernels' tiles (padded with 0 to whole tiles):
// read again from the event list unless the tiles hold those very events, from the same list and components
// (a node is gathered for its deviations, then for its division). nullptr, with the tiles unspecified, for
// an event beyond the event list. A run starts with forgetTiles, since the list may hold other values by
// then.
const float* gatherTiles(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n);
void forgetTiles(MeasuresContext& ctx);

// Sums that need no order. Let q be the exponent of the lowest bit set in a component's n gathered values
// and M their largest magnitude. Every sum of some of the values, in any order, is a multiple of 2^q no
// larger than n M; when n M < 2^(q + 63) it fits the 64-bit significand of the 80-bit real, so every addition
// of an 80-bit chain over the values is exact and the chain's value is the exact sum, whatever the order in
// which the values come. Such sums are then taken as 64-bit integers, in units of 2^q: each value x is the
// whole number x 2^-q of units (x 2^-q is exact, a power of two scaling a 32-bit real), every sum of units
// lies below n M 2^-q < 2^63 in magnitude, so no addition overflows, and the 80-bit real of the units times
// 2^q is the exact sum.
//
// The passes of a division sum the same events again and again, and from one pass to the next few events
// change sides: a pass starts from the first set's units the pass before left and adds the units of the
// events that joined the first set, less those of the events that left it. Sums of units are taken modulo
// 2^64, so that no order of these additions and subtractions can overflow, and the result is the exact sum,
// which lies within the 64-bit integers.
//
// The test is per component: a component that fails it (a few values far smaller than the others, say) is
// chained in order while the others are summed as units.
struct OrderFreeSums {
  std::vector<char> exact;         // per component, whether it passed the test (and is summed as units)
  std::vector<int> lowest;         // per component, q (0 for a component that failed)
  std::vector<double> scale;       // per component, 2^-q (0 for a component that failed: no units)
  std::vector<std::int64_t> whole; // per component, the units of all n values
  // What the latest pass left: each event's side (first or second), and the first set's units per component
  // (modulo 2^64). Before the first pass, as if every event had gone to the second set.
  std::vector<Side> sides;
  std::vector<std::uint64_t> firstUnits;
  void forgetPasses();
};

// The test, and the units of all n values, of the tiles' n events over m components, on the kernels' threads
// (for the kernels' tiles, from the bits found as they were gathered and the units taken beside the moments'
// chains, where those were taken); false (the sums must be chained in order) when every component fails the
// test or a value is not finite. No pass has been taken over them yet (forgetPasses).
bool orderFreeSums(MeasuresContext& ctx, const float* tiles, std::size_t m, std::size_t n,
                   OrderFreeSums& sums);

// The 64-bit sum sz[k] and sum of squares sk[k] of component k of the tiles' n events, for the m components:
// each a chain from 0 in event order, every step an 80-bit addition rounded to 64 bits, as one event after
// the other gives them. The components are shared among the kernels' threads, each chain on one of them; for
// the kernels' tiles, the threads the chains leave free take the units of their values for orderFreeSums.
void componentMoments(MeasuresContext& ctx, const float* tiles, std::size_t m, std::size_t n, double* sz,
                      double* sk);
// The same sums of events[0..n) read from the event list's rows, over the components in use (sz[k] that of
// the k-th): for a node too large to gather. False, nothing written, for an event beyond the list.
bool rowMoments(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n, double* sz, double* sk);

// Adds to units the units of the events [from, from + n) of tiles (m components each, scale[k] = 2^-q of
// component k) whose side is first and was not before, and subtracts those of the events whose side was
// first and is second (modulo 2^64); a side that is neither (an opening tie, placed later) counts as
// unchanged. before nullptr: every event was on the second side. from is a multiple of the tiles' eight
// events.
void addChangedUnits(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
                     const Side* before, const double* scale, std::uint64_t* units);

// The test: n values whose lowest bit set is 2^lowest and whose magnitudes lie below 2^highest have every sum
// a whole number of units below 2^63, since n M < 2^(highest + bits(n)) <= 2^(lowest + 63).
constexpr bool unitsFit(int lowest, int highest, std::size_t n) {
  return highest + int(std::bit_width(n)) <= lowest + 63;
}

// The units of x (scale = 2^-q), and the 80-bit value of a sum of units of 2^q. q is the place of a bit of a
// 32-bit real, so 2^q is a 64-bit real, made from its bits, and the sum (64 bits at most) times 2^q is exact:
// the library's scaling took half of what the caller does at the end of every pass while the helpers wait.
inline std::int64_t toUnits(float x, double scale) {
  return static_cast<std::int64_t>(double(x) * scale);
}
inline long double fromUnits(std::int64_t units, int q) {
  return static_cast<long double>(units) *
         static_cast<long double>(std::bit_cast<double>(std::uint64_t(q + 1023) << 52));
}

} // namespace tesmar::engine
