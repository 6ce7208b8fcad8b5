#pragma once
// A test driver that grows a quantization tree for K steps with any dividing method and criteria, without the
// report, the plots or the distributions (what the engine asks of them goes to the hooks the caller binds).
// Each step is the run's own division step; only the start of the run (arrays, root over every event, priors,
// bindings) is written here, kept to the minimum.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/memory/engine_context.hpp"
#include "gen/event_sample_gen.hpp"
#include "run/loop/division_step.hpp"

namespace tesmar::engine::testing {

// The items of the option radio groups that RunOptions sets, by name.
namespace items {
constexpr int cart = 0, centroids = 1;                                     // "Sets dividing method"
constexpr int distortion = 0, recognitionError = 1, informationRadius = 2; // the criteria
constexpr int meanDistance = 0, sumOfDistances = 1;                        // "Distortion measure"
} // namespace items

struct RunOptions {
  int method = 0;            // "Sets dividing method": 0 CART, 1 Centroids
  bool cartLike = false;     // Centroids only
  int setCriterion = 0;      // "Kind of set choice criteria": 0 Distortion, 1 Recognition Error, 2 IR
  int featureCriterion = 0;  // "Kind of features choice criterion", CART only
  int setClassifier = 0;     // the category item (0..3) of a Recognition Error or IR set-choice criterion
  int featureClassifier = 0; // the same for the feature-choice criterion, CART only
  int distortionMeasure = 1; // 0 mean distance, 1 sum of distances
  std::int32_t rareEventNbr1 = 2;
  bool degressive = false; // "Degressive isolation  treshold of set cardinals"
  float multStdDev = 1.0f;
};

// The sample as the event store and the registries hold a reading: every variable classified.
void loadSample(EngineContext& ctx, const gen::EventSample& sample);

// The options' controls as the option pages leave them for o, and the procedure variables they bind.
void setOptions(EngineContext& ctx, const RunOptions& o);

// The driver's run start for K steps: the run arrays, the root over every event with its centroid, priors and
// statistics, and the run's bindings and counters.
void startRun(EngineContext& ctx, std::uint16_t K);

// One step of the run (run::divisionStep) with the calls of the layers above it: false when no leaf was
// divided.
bool runStep(EngineContext& ctx, const run::StepCalls& calls = {});

// The leaf list after the latest step: the cardinals of the leaves in pre-order.
std::vector<std::uint32_t> leafCardinals(const EngineContext& ctx);

// startRun, then up to K steps; per step done, the leaf cardinals.
std::vector<std::vector<std::uint32_t>> growTree(EngineContext& ctx, std::uint16_t K);

// Everything a run leaves in the tree and around it, one node a line, every real in every bit: the nodes,
// their links and properties, the events' order, the leaf totals and the passes.
std::vector<std::string> treeSnapshot(const EngineContext& ctx);

// The passes a grown tree's divisions made, read from the tree: every node that carries a division (fixed or
// trial) was divided once, by iterNbr 2-means passes (Centroids) or after one cut per component in use
// (CART); and the event-passes (events x passes).
struct TreePasses {
  std::uint64_t passes = 0;
  std::uint64_t eventPasses = 0;
};
TreePasses treePasses(const EngineContext& ctx, bool cart);

} // namespace tesmar::engine::testing
