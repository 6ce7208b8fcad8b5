#pragma once
// The initial centroids of a 2-means division: placed from the node's centroid and the standard deviations
// of its events, or, for the first division of a run, read from an earlier tree file when the options ask
// for it and the user agrees.
#include <cstdint>

#include "engine/tree/tree_types.hpp"

namespace tesmar {
struct EngineContext;
} // namespace tesmar

namespace tesmar::engine {

// The only implementation of TIC: the population standard deviation of every feature component over the
// events sbl[lb..hb] of node nodeAddr (kept in the node's nodeStDev, taken at the current step), then
// v1 = centroid - multStdDev x deviation and v2 = centroid + multStdDev x deviation, centroid being the
// node's stored centroid. Always succeeds.
bool TakeInitialCentroidsSTD(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb,
                             std::uint32_t hb, const TmeanVector& centroid, std::uint16_t nodeAddr);

// Fills the division's v1 and v2 for a division of node nodeAddr. In step 1, when "Read first centroids" is
// checked and the run's tree file exists, the user is asked ("Centroids reading") whether to read them from
// it; when the answer is No or the reading fails, and in every other case, TIC places them.
bool LookForInitialCentroids(EngineContext& ctx, std::uint32_t nodeAddr);

} // namespace tesmar::engine
