#pragma once
// The ordered pass: every event of a list goes into one of two sets, met in list order; the pass writes each
// set into the work list (the first upward, the second downward) and sums, per set and in the order the
// events were met, their components and their distances in 80 bits. A tie goes to the side opposite to that
// of the event before it. On several threads the numbers are the same number for number:
// - the list is cut into pieces; each piece is judged on its own, a tie taking the side opposite to the
//   event before it in the piece, except the ties that open a piece, which wait for the piece before;
// - per-piece counts, a prefix over the pieces (which settles the waiting ties) and a scatter give every
//   event its place in the work list, exactly as one event after the other would;
// - each component's sum (and each set's distance sum) is one chain of 80-bit additions over the pieces in
//   order, run by one thread while other threads judge the next pieces.
// One job of the pool per pass; pieces are grouped in blocks so that the working space stays small, and an
// interval of the job runs the units of a block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/events/event_store.hpp"
#include "working_space.hpp"

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

// The set an event goes to; unsure is a judgement not made yet (the near filter's), never the pass's.
enum class Side : std::uint8_t { first, second, tie, unsure };

// Judges the n events events[0..n): sides[i], and when the pass sums distances, the event's exact distance
// to the first set's centroid in d1[i] (side first or tie) and to the second's in d2[i] (side second or tie).
// Returns false at an event beyond the event list. Runs on any thread, on several pieces at once.
using Classify = std::function<bool(const std::uint32_t* events, std::size_t n, Side* sides, long double* d1,
                                    long double* d2)>;

struct OrderedSplit {
  const std::uint32_t* events = nullptr;
  std::size_t n = 0;
  // The events' values gathered in tiles beforehand (event_tiles.hpp); nullptr: read from the event list.
  // With tiles, when the sums need no order, how they are taken exactly (orderFreeSums over the n events):
  // this requires both sets' sums, starting from 0 (the components that failed its test are chained in
  // order). The pass starts from what the pass before over the same events left there, and leaves its own.
  const float* tiles = nullptr;
  struct OrderFreeSums* orderFree = nullptr;
  Classify classify;
  // The values that judging one event is worth, at least, in the work that decides how many threads share
  // the pass (a value summed in order being one).
  std::size_t judgeWork = 1;
  bool previousFirst = false; // whether the event before events[0] went to the first set
  // Where the first set is written upward and the last slot from which the second is written downward;
  // nullptr: the sets are not written.
  std::uint32_t* firstSet = nullptr;
  std::uint32_t* secondSet = nullptr;
  bool distances = false; // sum each set's distances
  // With distances and the sets written: each event's distance written beside it, firstDistances[j] that of
  // firstSet[j] and secondDistances[-j] that of secondSet[-j]; nullptr: not written.
  long double* firstDistances = nullptr;
  long double* secondDistances = nullptr;
  // Each set's component sums over the components in use, added to in order; nullptr: not summed.
  TmeanVector* sums1 = nullptr;
  TmeanVector* sums2 = nullptr;
};

struct SplitOutcome {
  bool complete = false; // false: an event beyond the list was met; nothing was summed
  std::uint64_t k1 = 0, k2 = 0;
  bool previousFirst = false; // whether the last event went to the first set
  long double distances1 = 0, distances2 = 0;
};

// The working space of the ordered pass, kept from one pass to the next.
struct SplitScratch {
  WorkingVector<std::uint32_t> ids, positions;
  WorkingVector<float> columns;
  WorkingVector<long double> distances, lead1, lead2;
  std::vector<long double> running1, running2;
  std::vector<std::uint64_t> runningUnits;
  // Per member, in lines of its own, the pass its sums of units (order-free sums) are of, then the sums; the
  // members' share of it, and the passes so far. It is cleared when it grows or the share changes, so that no
  // word left there reads as a later pass's number.
  std::vector<std::uint64_t> memberUnits;
  std::size_t unitsStride = 0;
  std::uint64_t passes = 0;
  std::vector<std::uint32_t> chained;
  WorkingVector<Side> sides;
  WorkingVector<long double> d1, d2;
};

// Runs the pass on the kernels' threads (the work decides how many take part).
SplitOutcome orderedSplit(MeasuresContext& ctx, const OrderedSplit& job);

} // namespace tesmar::engine
