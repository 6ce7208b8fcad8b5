#pragma once
// The Centroids method's division of a set into two by 2-means: every event goes to the nearer of two
// centroids, the centroids move to the means of their events, and the passes repeat until neither centroid
// moves. Distances, sums and centroids are 80-bit reals, events are met in list order and components in
// ascending order, so a division is the same number for number however it is computed.
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "engine/measures/event_tiles.hpp"
#include "engine/measures/kept_distances.hpp"
#include "engine/measures/near_filter.hpp"
#include "engine/measures/working_space.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// A division stops after this many 2-means passes, the largest count its 16-bit pass counter holds.
constexpr std::uint16_t passLimit = 65535;

// The 2-means passes of the run: the centroids computed by the latest pass, the side of the previous
// assigned event (ties go to the other side; it carries over from one division to the next), the passes
// of the run; the near filter of the pass under way and how the sums of the node under division are taken
// (its values are gathered in the kernels' tiles).
struct TwoMeans {
  TmeanVector centr1, centr2;
  char alloc = 'b';
  std::uint32_t totalIterNbr = 0;
  NearFilter filter;
  OrderFreeSums orderFree;
  // Whether a division keeps its two sets' distances to their centroids (the division step sets it for the
  // division that makes a leaf's sons), and those of the last division, each set's in its order in the work
  // list, for the sons' distributions (while the run keeps distances); and the last pass's working space.
  bool keepSets = false;
  KeptDistances each1, each2;
  WorkingVector<long double> keptScratch;
};

// One pass over sbl[lb0..hb0] (n events) into wbl: each event goes to the nearer of v1 and v2, a tie (or a
// distance that is not a number) to the side opposite to that of the event before it (the run-wide alloc).
// The first set lies in wbl[lb0..hb1] in the order met, the second in wbl[lb2..hb0] in reverse order;
// centr1, centr2 are their means, and the mean distances are measured against v1 and v2. The balance of the
// pass is checked (error56, error57, error31) and processing goes on. An empty set is asked about (error11):
// Yes takes its count as 1, No ends the program. A pass at position 0 that leaves the first set empty cannot
// close that set's range: error39 explains it and the division stops with OverflowError.
void DivideSet(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::int64_t& hb1,
               std::int64_t& lb2, const TmeanVector& v1, const TmeanVector& v2, TmeanVector& centr1,
               TmeanVector& centr2, long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
               std::uint32_t& k2, std::string_view callChain);

// The 2-means division of node nodeAddr (its events sbl[lb..hb]) from the centroids v1, v2: passes until both
// centroids stay exactly where they are, at most passLimit of them (a division that does not settle, as with
// data that are not numbers, keeps its last partition and is reported by error39). On return v1, v2 are the
// two sets' centroids, the final pass orders the node's events in sbl, iterNbr is the number of passes, and
// the run's totalIterNbr (shown in Label128) grows by it. Writes the progress line after every pass.
void FindBestDivision(DivisionContext& ctx, std::uint32_t nodeAddr, TmeanVector& v1, TmeanVector& v2,
                      std::uint32_t lb, std::uint32_t hb, long double& meanDistance1,
                      long double& meanDistance2, std::uint16_t& iterNbr, std::int64_t& hb1,
                      std::int64_t& lb2, std::uint32_t& k1, std::uint32_t& k2, std::string_view callChain);

} // namespace tesmar::engine
