// Dividing 1,000,000 events of 20 components (a synthetic sample built in memory): the root division, and a
// run of 64 steps, for CART and Centroids under each set-choice criterion (in CART the feature choice takes
// the same criterion). The run's start (arrays, root, priors) is not timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "division_driver.hpp"
#include "engine/division/centroids_division.hpp"
#include "engine/division/initial_centroids.hpp"
#include "quiet_hooks.hpp"
#include "support/headless_platform.hpp"

namespace {

using namespace tesmar;

constexpr std::uint32_t events = 1'000'000;
constexpr int components = 20;

const gen::EventSample& sample() {
  static const gen::EventSample s = [] {
    gen::SampleOptions o;
    o.count = events;
    o.size = components;
    o.values = {"abcdefgh", "xyz", "mf", "0123"};
    o.seed = 11;
    return gen::randomSample(o);
  }();
  return s;
}

// state.range(0): 0 CART, 1 Centroids; range(1): the criterion; range(2): the steps.
void BM_Division(benchmark::State& state) {
  HeadlessPlatform platform;
  platform.memory().setLimit(std::uint64_t(8) << 30);
  const auto steps = std::uint16_t(state.range(2));
  engine::testing::QuietHooks quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto context = std::make_unique<EngineContext>(platform);
    EngineContext& ctx = *context;
    ctx.hooks = {&quiet, &quiet};
    engine::testing::loadSample(ctx, sample());
    const int criterion = int(state.range(1));
    engine::testing::setOptions(ctx, {.method = int(state.range(0)),
                                      .setCriterion = criterion,
                                      .featureCriterion = criterion,
                                      .setClassifier = 0,
                                      .featureClassifier = 0,
                                      .rareEventNbr1 = 2});
    engine::testing::startRun(ctx, steps);
    state.ResumeTiming();
    std::uint16_t done = 0;
    while (done < steps && engine::testing::runStep(ctx))
      ++done;
    if (done != steps)
      state.SkipWithError("the tree stopped growing");
    state.counters["passes"] = ctx.twoMeans.totalIterNbr;
    state.PauseTiming();
    context.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * events);
}

void arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"method", "criterion", "steps"});
  for (int steps : {1, 64})
    for (int method : {0, 1})
      for (int criterion : {0, 1, 2})
        b->Args({method, criterion, steps});
}
BENCHMARK(BM_Division)->Apply(arguments)->Unit(benchmark::kSecond)->Iterations(1);

// The kernels on the root: one 2-means pass from the initial centroids, and the centroid and distance sum
// of all events, on state.range(0) threads.
class RootKernels {
public:
  RootKernels() : context(std::make_unique<EngineContext>(platform)), ctx(*context) {
    platform.memory().setLimit(std::uint64_t(8) << 30);
    ctx.hooks = {&quiet, &quiet};
    engine::testing::loadSample(ctx, sample());
    engine::testing::setOptions(ctx, {.method = 1});
    engine::testing::startRun(ctx, 1);
    ctx.tree.step = 1;
    engine::LookForInitialCentroids(ctx, 0);
  }
  HeadlessPlatform platform;
  engine::testing::QuietHooks quiet;
  std::unique_ptr<EngineContext> context;
  EngineContext& ctx;
};

void BM_CentroidsPass(benchmark::State& state) {
  RootKernels root;
  EngineContext& ctx = root.ctx;
  engine::DivisionResult& d = ctx.division;
  engine::TwoMeans& means = ctx.twoMeans;
  ctx.kernels.threads = unsigned(state.range(0));
  for (auto _ : state)
    engine::DivideSet(ctx, events, 0, events - 1, d.hb1glob, d.lb2glob, d.v1, d.v2, means.centr1,
                      means.centr2, d.meanDistance1, d.meanDistance2, d.k1, d.k2, ">bench");
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_CentroidsPass)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CentroDistance(benchmark::State& state) {
  RootKernels root;
  EngineContext& ctx = root.ctx;
  ctx.kernels.threads = unsigned(state.range(0));
  long double sum = 0;
  for (auto _ : state)
    engine::CentroDistance(ctx, 0, events - 1, ctx.tree.sbl, ctx.twoMeans.centr1, sum);
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_CentroDistance)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
