#pragma once
// The initial centroids of a 2-means division: placed from the node's centroid and the standard deviations
// of its events, or, for the first division of a run, read from an earlier tree file when the options ask
// for it and the user agrees.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The procedure variable TIC: places the two initial centroids v1, v2 of a division of node nodeAddr, whose
// events are sbl[lb..hb] and whose stored centroid is centroid.
using TTakeInitialCentroids = bool (*)(DivisionContext& ctx, TmeanVector& v1, TmeanVector& v2,
                                       std::uint32_t lb, std::uint32_t hb, const TmeanVector& centroid,
                                       std::uint16_t nodeAddr);

// The initial centroids of the run's divisions: the sums and deviations of the node being divided, the
// standard-deviation multiplier, the tree file from which the first centroids may be read (the run's tree
// file keeps it up to date), and the procedure that places them.
struct InitialCentroids {
  std::vector<double> sz, sk, stdev;
  float multStdDev = 1.0f;
  std::string treeFileDir;
  TTakeInitialCentroids TIC = nullptr;
};

// The only implementation of TIC: the population standard deviation of every feature component over the
// events sbl[lb..hb] of node nodeAddr (kept in the node's nodeStDev, taken at the current step), then
// v1 = centroid - multStdDev x deviation and v2 = centroid + multStdDev x deviation, centroid being the
// node's stored centroid. Always succeeds.
bool TakeInitialCentroidsSTD(DivisionContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb,
                             std::uint32_t hb, const TmeanVector& centroid, std::uint16_t nodeAddr);

// TIC(...); RunError when it is not bound.
bool callTIC(DivisionContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb, std::uint32_t hb,
             const TmeanVector& centroid, std::uint16_t nodeAddr);

// Fills the division's v1 and v2 for a division of node nodeAddr. In step 1, when "Read first centroids" is
// checked and the run's tree file exists, the user is asked ("Centroids reading") whether to read them from
// it; when the answer is No or the reading fails, and in every other case, TIC places them.
bool LookForInitialCentroids(DivisionContext& ctx, std::uint32_t nodeAddr);

} // namespace tesmar::engine
