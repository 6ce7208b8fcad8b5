#pragma once
// The state of the divisions and of the set choice: the working centroids and results of the division under
// test, the CART feature search's results and placeholders, the 2-means working vectors and run-wide
// counters, the search state of a step, and the procedure variables of the initial centroids and of the set
// choice.
//
// Write positions in the event lists are signed 64-bit numbers here, so that an empty half at position 0 is a
// range that ends before it starts instead of a number that wraps round.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/division_kernels.hpp"
#include "engine/tree/tree_types.hpp"
#include "sets/mega_sets.hpp"

namespace tesmar {
struct EngineContext;
} // namespace tesmar

namespace tesmar::engine {

struct TreeState;

// The procedure variable TIC: places the two initial centroids v1, v2 of a division of node nodeAddr, whose
// events are sbl[lb..hb] and whose stored centroid is centroid.
using TTakeInitialCentroids = bool (*)(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb,
                                       std::uint32_t hb, const TmeanVector& centroid, std::uint16_t nodeAddr);
// The procedure variable InspectTree: a set-choice strategy, which walks the current tree from the root and
// leaves its choice in the search state.
using TInspectTree = void (*)(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                              std::uint32_t recurs);

// 2^-1022: a leaf whose mean distance is not above it holds identical events and is never divided.
constexpr double leastMeanDistance = 2.2250738585072014e-308;
// What the run sets tryDelta to before each search.
constexpr double tryDeltaStart = -1.7e308;
// A division stops after this many 2-means passes, the largest count its 16-bit pass counter holds.
constexpr std::uint16_t passLimit = 65535;

struct DivisionState {
  // The division under test, and after it the division that the caller stores.
  TmeanVector v1, v2; // the two halves' centroids
  std::uint32_t k1 = 0, k2 = 0;
  std::int64_t hb1glob = 0; // last position of the first half
  std::int64_t lb2glob = 0; // first position of the second half
  long double meanDistance1 = 0, meanDistance2 = 0;
  std::uint16_t iterNbr = 0; // 2-means passes of the division; 0 for CART

  // CART: the best component and gain of the leaf under test, the component of the leaf chosen in this step,
  // the set-choice value of the leaf under test, and the leaves searched in this run.
  std::uint16_t componentNbr = 0;
  std::uint16_t globComponentNbr = 0;
  double deltaIRGlob = -std::numeric_limits<double>::infinity();
  double setChoiceCritGlob = 0;
  bool featureFound = false;
  sets::TarrSet leafNodeSet;
  // The tables that go with a classifier radio group that has no item chosen: level 255, never written.
  TcharByte emptyHash{};
  TcharList emptyResponse;
  TdbArr emptyIndex;

  // Centroids: the centroids computed by the latest pass, the initial centroids' sums, the side of the
  // previous assigned event (ties go to the other side; it carries over from one division to the next), the
  // passes of the run, the standard-deviation multiplier of the initial centroids, and the tree file from
  // which the first centroids may be read (the run's tree file keeps it up to date).
  TmeanVector centr1, centr2;
  std::vector<double> sz, sk, stdev;
  char alloc = 'b';
  std::uint32_t totalIterNbr = 0;
  float multStdDev = 1.0f;
  std::string treeFileDir;
  TTakeInitialCentroids TIC = nullptr;

  // The search of a step: the best set-choice value, whether a leaf was found, and Cart-like's best response.
  // The chosen leaf is the tree's distMaxNodeAddr. The run resets them before every search.
  double distMax = -std::numeric_limits<double>::infinity();
  bool nodeFound = false;
  double tryDelta = tryDeltaStart;
  // The isolation threshold: a leaf with fewer events is not chosen. Signed, so a negative one admits all.
  std::int32_t rareEventNbr1 = 0;
  // The ceilings of the information radius of categories 1..4 on the step plots (0 for an unchecked one).
  std::array<double, cathVariables> cathIRmaxs{};
  TInspectTree InspectTree = nullptr;

  // The threads on which the distances of a division are computed (1: the caller's alone). The numbers are
  // the same whatever it is.
  unsigned threads = defaultThreads();
  // The distances of a block of events to the two centroids of a pass with how they compare, and the
  // distances kept by each set; the distances of a block to a centroid and its distance sum. Kept from one
  // division to the next, so that the divisions do not allocate.
  std::vector<long double> distances;
  std::vector<Nearer> nearer;

  double& cathIRmax(int k) { return cathIRmaxs[cathIndex(k)]; }
  double cathIRmax(int k) const { return cathIRmaxs[cathIndex(k)]; }
};

// A leaf may be chosen for division when it holds at least rareEventNbr1 events and its events are not all
// identical.
inline bool isEligible(const DivisionState& d, const TnodeProps& leaf) {
  return std::int64_t(leaf.cardinal) >= d.rareEventNbr1 && leaf.meanDistance > leastMeanDistance;
}

// A division of n events of lb0..hb0 into the halves lb0..hb1 (k1 events) and lb2..hb0 (k2), visited events
// having been placed.
struct Halves {
  std::uint32_t n, visited;
  std::int64_t lb0, hb0, hb1, lb2;
  std::uint32_t k1, k2;
};
// The balance of a division: counts that differ from their ranges (error56), halves that do not meet
// (error57), counts that do not add up (error31); each is reported naming procedure, and processing goes on.
void checkHalves(EngineContext& ctx, const Halves& h, std::string_view procedure, std::string_view callChain);

// The division of sbl[lb..hb] written into wbl becomes the order of those events in sbl.
void keepCut(TreeState& tree, std::int64_t lb, std::int64_t hb);

// Calls through the procedure variables; an unbound one raises RunError.
bool callTIC(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb, std::uint32_t hb,
             const TmeanVector& centroid, std::uint16_t nodeAddr);
void callInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                     std::uint32_t recurs);

} // namespace tesmar::engine
