// Dividing 1,000,000 events of 20 components (a synthetic sample built in memory) on a given number of
// threads: a run of K steps (64 by default) for CART and Centroids under each set-choice criterion (in CART
// the feature choice takes the same criterion), the 2-means division of the root and one centroid with its
// distance sum over all events, and in the same run the two floors: a plain pass over the same rows, and the
// plain 80-bit pass (two distances and the centroid sums of every event, one event after the other, as the
// method states it). A floor run times each of its passes and takes the best (the count is in the heading).
// Two lines time kernels with memory left out, each thread over a block of its own that stays in its cache:
// the 2-means pass's judging (the near filter over tiles) and CART's candidate cuts under the distortion
// criterion (its two passes over a leaf), the arithmetic an event-pass costs at the least. On N threads such
// a line makes N times the event-passes of its one-thread run, so its speed-up column reads below 1: its
// nanoseconds per event-pass are what compare.
//
//   division_bench [threads] [--steps K] [--repeat R] [--only TEXT] [--check] [--skip-one]
//                  [--follow lateness|none]
//
// Each configuration runs R times (3 by default) on one thread and R times on the given threads (by default
// the machine's), in turns; a line gives the passes it made, the event-passes (events x passes: for Centroids
// the 2-means passes over each divided node; for CART one pass per candidate component of each searched leaf,
// as the search is stated), the medians' seconds on 1 and on N threads, the speed-up (the ratio of the
// medians; "paired": the median of the ratios of each run on 1 thread to the run on N threads that followed
// it, which met the same load), the nanoseconds per event-pass on each, and the cost on N threads against the
// plain pass over the rows on N threads (the memory floor, the table's first line). The run's start (arrays,
// root, priors) is not timed. With --skip-one the one-thread runs are left out (their columns show 0), so
// that a profile sees the given threads alone.
//
// The pool leaves out helpers by the machine's count of threads ready to run and by its jobs' own lateness
// against the caller alone. With --follow lateness it reads no count (as on a system that gives none, or
// under a load the count does not see, such as another machine's on the same processors), with --follow
// none it follows no load at all: every job takes every helper asked for.
//
// With --check it times nothing: it grows the tree of each of the six configurations one event after the
// other, then with the faster forms on 1 and on the given threads, compares each with the first bit for bit
// (every node, real and event position) and exits with 1 when any differs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "division_driver.hpp"
#include "engine/division/candidate_cuts.hpp"
#include "engine/division/centroids_division.hpp"
#include "engine/division/initial_centroids.hpp"
#include "engine/measures/event_tiles.hpp"
#include "engine/measures/near_filter.hpp"
#include "engine/measures/thread_pool.hpp"
#include "quiet_hooks.hpp"
#include "support/headless_platform.hpp"

namespace {

using namespace tesmar;
using Clock = std::chrono::steady_clock;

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

struct Settings {
  unsigned threads = 8;
  std::uint16_t steps = 64;
  int repeat = 3;
  std::string only;
  bool check = false;
  bool skipOne = false;
  bool followsLoad = true;
  bool readsRunnable = true;
};

// One timed run: seconds, passes and event-passes.
struct Measure {
  double seconds = 0;
  std::uint64_t passes = 0;
  std::uint64_t eventPasses = 0;
};

// A program state with the sample loaded and the options of a configuration set, ready for its run.
struct Bench {
  explicit Bench(const Settings& settings) {
    platform.memory().setLimit(std::uint64_t(8) << 30);
    context = std::make_unique<EngineContext>(platform);
    ctx().hooks = {&quiet, &quiet};
    ctx().kernels.threads = settings.threads;
    ctx().kernels.pool.followsLoad = settings.followsLoad;
    ctx().kernels.pool.readsRunnable = settings.readsRunnable;
    engine::testing::loadSample(ctx(), sample());
  }
  EngineContext& ctx() { return *context; }

  HeadlessPlatform platform;
  engine::testing::QuietHooks quiet;
  std::unique_ptr<EngineContext> context;
};

// Grows the tree of a configuration for the settings' steps: the seconds of the steps.
double grow(EngineContext& ctx, const Settings& settings, int method, int criterion) {
  engine::testing::setOptions(ctx, {.method = method,
                                    .setCriterion = criterion,
                                    .featureCriterion = criterion,
                                    .setClassifier = 0,
                                    .featureClassifier = 0,
                                    .rareEventNbr1 = 2});
  engine::testing::startRun(ctx, settings.steps);
  const Clock::time_point start = Clock::now();
  std::uint16_t done = 0;
  while (done < settings.steps && engine::testing::runStep(ctx))
    ++done;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (done != settings.steps)
    std::fprintf(stderr, "the tree stopped growing after %u steps\n", unsigned(done));
  return seconds;
}

Measure runDivision(const Settings& settings, int method, int criterion) {
  Bench bench(settings);
  Measure m;
  m.seconds = grow(bench.ctx(), settings, method, criterion);
  const engine::testing::TreePasses counted = engine::testing::treePasses(bench.ctx(), method == 0);
  m.passes += counted.passes;
  m.eventPasses += counted.eventPasses;
  return m;
}

// The check: the tree of a configuration grown by the faster forms on 1 and on the settings' threads against
// the tree grown one event after the other, every node, real and event position compared bit for bit. True
// when both are the same.
bool sameTrees(const Settings& settings, const std::string& name, int method, int criterion) {
  const auto grown = [&](unsigned threads, bool plain, double& seconds) {
    Settings these = settings;
    these.threads = threads;
    Bench bench(these);
    bench.ctx().kernels.plainForms = plain;
    seconds = grow(bench.ctx(), settings, method, criterion);
    return engine::testing::treeSnapshot(bench.ctx());
  };
  double plainSeconds = 0;
  const std::vector<std::string> plain = grown(1, true, plainSeconds);
  bool same = true;
  for (unsigned threads : {1u, settings.threads}) {
    double seconds = 0;
    const std::vector<std::string> fast = grown(threads, false, seconds);
    std::size_t line = 0;
    while (line < plain.size() && line < fast.size() && plain[line] == fast[line])
      ++line;
    const bool equal = line == plain.size() && line == fast.size();
    same = same && equal;
    std::printf("%-30s %2u thread(s) %9.3f s (plain %8.3f s)  %zu lines: %s", name.c_str(), threads, seconds,
                plainSeconds, plain.size(), equal ? "the same\n" : "DIFFERENT from line ");
    if (!equal)
      std::printf("%zu\n", line);
    std::fflush(stdout);
  }
  return same;
}

// The root of a Centroids run with its initial centroids placed.
struct Root : Bench {
  explicit Root(const Settings& settings) : Bench(settings) {
    engine::testing::setOptions(ctx(), {.method = 1});
    engine::testing::startRun(ctx(), 1);
    ctx().tree.step = 1;
    engine::LookForInitialCentroids(ctx(), 0);
  }
};

// Times body on the root: once untimed (first touches, helper threads), then the mean of a few runs; body
// returns the passes it made.
template <class Body> Measure timeRoot(const Settings& settings, Body&& body) {
  Root root(settings);
  body(root.ctx());
  const int runs = 3;
  Measure m;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < runs; ++i)
    m.passes += body(root.ctx());
  m.seconds = std::chrono::duration<double>(Clock::now() - start).count() / runs;
  m.passes /= runs;
  m.eventPasses = m.passes * events;
  return m;
}

// The 2-means division of the root from its initial centroids, as the run's first step makes it.
Measure centroidsDivision(const Settings& settings) {
  return timeRoot(settings, [](EngineContext& ctx) {
    engine::DivisionResult& d = ctx.division;
    std::iota(ctx.tree.sbl.begin(), ctx.tree.sbl.end(), 0u);
    ctx.twoMeans.alloc = 'b';
    engine::LookForInitialCentroids(ctx, 0);
    engine::FindBestDivision(ctx, 0, d.v1, d.v2, 0, events - 1, d.meanDistance1, d.meanDistance2, d.iterNbr,
                             d.hb1glob, d.lb2glob, d.k1, d.k2, ">bench");
    return std::uint64_t(d.iterNbr);
  });
}

Measure centroDistance(const Settings& settings) {
  return timeRoot(settings, [](EngineContext& ctx) {
    long double sum = 0;
    engine::CentroDistance(ctx, 0, events - 1, ctx.tree.sbl, ctx.twoMeans.centr1, sum);
    return std::uint64_t(1);
  });
}

// The passes a floor is the best of. A pass over the rows on many threads takes well under a millisecond:
// their mean moved by half from one run to the next as other work met some of them, so the floor is the
// pass that met the least of it, which makes the ratios against it comparable between runs.
constexpr int plainPasses = 50;
constexpr int plain80BitPasses = 3;

// A floor's time: one pass untimed (first touches), then the best of passes passes over every event.
template <class Pass> Measure timeFloor(int passes, Pass&& pass) {
  pass();
  Measure m;
  m.seconds = std::numeric_limits<double>::infinity();
  for (int i = 0; i < passes; ++i) {
    const Clock::time_point start = Clock::now();
    pass();
    m.seconds = std::min(m.seconds, std::chrono::duration<double>(Clock::now() - start).count());
  }
  m.passes = 1;
  m.eventPasses = events;
  return m;
}

// The floors, over the rows in list order. A plain pass: every component of every row summed as 32-bit
// reals, on the given threads (each thread its share of the rows), the helpers those of a pool as the
// divisions have them: started once, watching for the next pass.
Measure plainPass(const Settings& settings) {
  const std::vector<float>& values = sample().values;
  const unsigned threads = std::max(1u, settings.threads);
  std::vector<float> sums(threads * 16);
  engine::ThreadPool pool;
  const engine::UnitsJob share{[threads](std::size_t t) { return t == 0 ? threads : 0; },
                               [&](std::size_t, std::size_t index, unsigned) {
    const std::size_t rows = (values.size() + threads - 1) / threads;
    const std::size_t begin = std::min(values.size(), index * rows);
    const std::size_t end = std::min(values.size(), begin + rows);
    float s[8] = {};
    for (std::size_t i = begin; i + 8 <= end; i += 8)
      for (int j = 0; j < 8; ++j)
        s[j] += values[i + std::size_t(j)];
    sums[index * 16] = s[0] + s[1] + s[2] + s[3] + s[4] + s[5] + s[6] + s[7];
  }};
  auto pass = [&] { pool.run(threads, share); };
  const Measure m = timeFloor(plainPasses, pass);
  if (sums[0] == 12345.0f)
    std::puts("");
  return m;
}

// The plain 80-bit pass on one thread: each event's two distances (each difference rounded to a 64-bit real
// and squared into an 80-bit sum) and its vector added to its set's 80-bit centroid sums, one event after
// the other.
Measure plain80BitPass(const Settings&) {
  const std::vector<float>& values = sample().values;
  std::vector<long double> v1(components), v2(components), c1(components), c2(components);
  for (int c = 0; c < components; ++c) {
    v1[std::size_t(c)] = 10.0L * c + 1.0L / 3;
    v2[std::size_t(c)] = 10.0L * c + 40.0L / 3;
  }
  long double s1 = 0;
  long double s2 = 0;
  auto pass = [&] {
    std::fill(c1.begin(), c1.end(), 0.0L);
    std::fill(c2.begin(), c2.end(), 0.0L);
    for (std::uint32_t e = 0; e < events; ++e) {
      const float* row = &values[std::size_t(e) * components];
      long double q1 = 0;
      long double q2 = 0;
      for (int c = 0; c < components; ++c) {
        const double a = double(v1[std::size_t(c)] - row[c]);
        const double b = double(v2[std::size_t(c)] - row[c]);
        q1 += static_cast<long double>(a) * a;
        q2 += static_cast<long double>(b) * b;
      }
      const long double d1 = std::sqrt(q1);
      const long double d2 = std::sqrt(q2);
      std::vector<long double>& sum = d1 <= d2 ? c1 : c2;
      (d1 <= d2 ? s1 : s2) += d1 <= d2 ? d1 : d2;
      for (int c = 0; c < components; ++c)
        sum[std::size_t(c)] += row[c];
    }
  };
  const Measure m = timeFloor(plain80BitPasses, pass);
  if (s1 + s2 + c1[0] + c2[0] == 12345.0L)
    std::puts("");
  return m;
}

// The kernels' own arithmetic, memory left out: each thread runs a kernel again and again over a small block
// of events of its own, which stays in its core's cache, and no pass is shared between threads (no meeting,
// no wake-up). What the kernel costs per event-pass when reading memory costs nothing.
constexpr std::uint32_t cachedEvents = 4096;

// A kernel's round: runs once over its block and gives the event-passes it made.
using Round = std::function<std::uint64_t()>;

// Times rounds rounds of the kernels make(t) builds, one per thread, all started together after one untimed
// round each. A run takes some tens of milliseconds at least: shorter ones met the threads' start unevenly.
Measure timeInCache(unsigned threads, int rounds, const std::function<Round(unsigned)>& make) {
  std::vector<Round> kernels;
  for (unsigned t = 0; t < threads; ++t)
    kernels.push_back(make(t));
  std::vector<std::uint64_t> counted(threads, 0);
  std::atomic<unsigned> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      kernels[t]();
      ready.fetch_add(1);
      while (!go.load(std::memory_order_acquire))
        std::this_thread::yield();
      for (int r = 0; r < rounds; ++r)
        counted[t] += kernels[t]();
    });
  while (ready.load() < threads)
    std::this_thread::yield();
  const Clock::time_point start = Clock::now();
  go.store(true, std::memory_order_release);
  for (std::thread& w : workers)
    w.join();
  Measure m;
  m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  m.passes = std::uint64_t(rounds);
  m.eventPasses = std::accumulate(counted.begin(), counted.end(), std::uint64_t(0));
  return m;
}

// A 2-means pass's judging: the near filter over a block of events gathered in tiles, between the centroids
// of the block's two halves.
Measure filterInCache(const Settings& settings) {
  struct Block {
    std::vector<float> tiles = std::vector<float>(std::size_t(cachedEvents) * components);
    engine::NearFilter filter;
    std::vector<engine::Side> sides = std::vector<engine::Side>(cachedEvents);
  };
  std::vector<std::unique_ptr<Block>> blocks;
  return timeInCache(settings.threads, 3000, [&](unsigned t) {
    Block& b = *blocks.emplace_back(std::make_unique<Block>());
    const float* rows = sample().values.data() + std::size_t(t) * cachedEvents * components;
    engine::TmeanVector v1(components, 0), v2(components, 0);
    for (std::uint32_t i = 0; i < cachedEvents; ++i)
      for (int k = 0; k < components; ++k) {
        const float x = rows[std::size_t(i) * components + std::size_t(k)];
        const std::size_t at =
            std::size_t(engine::tileValues(b.tiles.data(), components, i) - b.tiles.data());
        b.tiles[at + std::size_t(k) * engine::tileEvents] = x;
        (i < cachedEvents / 2 ? v1 : v2)[std::size_t(k)] += x;
      }
    for (int k = 0; k < components; ++k) {
      v1[std::size_t(k)] /= cachedEvents / 2;
      v2[std::size_t(k)] /= cachedEvents / 2;
    }
    std::vector<std::uint32_t> all(components);
    std::iota(all.begin(), all.end(), 0u);
    engine::prepareNearFilter(b.filter, all, v1, v2);
    return [&b]() -> std::uint64_t {
      engine::nearVerdictsTiled(b.filter, b.tiles.data(), 0, cachedEvents, b.sides.data());
      return cachedEvents;
    };
  });
}

// CART's candidate cuts of a leaf under the distortion criterion (the counting and sums pass and the bounding
// pass): the root of a small sample of its own, on one thread.
Measure cutsInCache(const Settings& settings) {
  struct Leaf {
    HeadlessPlatform platform;
    engine::testing::QuietHooks quiet;
    std::unique_ptr<EngineContext> context;
    engine::CandidateCuts cuts;
  };
  std::vector<std::unique_ptr<Leaf>> leaves;
  return timeInCache(settings.threads, 300, [&](unsigned t) {
    Leaf& leaf = *leaves.emplace_back(std::make_unique<Leaf>());
    leaf.context = std::make_unique<EngineContext>(leaf.platform);
    EngineContext& ctx = *leaf.context;
    ctx.hooks = {&leaf.quiet, &leaf.quiet};
    ctx.kernels.threads = 1;
    gen::SampleOptions o;
    o.count = cachedEvents;
    o.size = components;
    o.values = {"abcdefgh", "xyz", "mf", "0123"};
    o.seed = 11 + t;
    engine::testing::loadSample(ctx, gen::randomSample(o));
    engine::testing::setOptions(ctx, {.method = 0});
    engine::testing::startRun(ctx, 1);
    const engine::CutsRequest request{.node = 0,
                                      .n = cachedEvents,
                                      .lb0 = 0,
                                      .hb0 = cachedEvents - 1,
                                      .bound = true,
                                      .sumOfDistances = true};
    return [&leaf, request]() -> std::uint64_t {
      EngineContext& c = *leaf.context;
      engine::fuseCandidateCuts(c, request, leaf.cuts);
      return std::uint64_t(cachedEvents) * c.measures.featureComponents.size();
    };
  });
}

Measure median(std::vector<Measure> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  return runs[runs.size() / 2];
}

double nsPerEventPass(const Measure& m) {
  return m.eventPasses ? m.seconds * 1e9 / double(m.eventPasses) : 0;
}

// A configuration's line: its time and cost per event-pass on one thread and on the machine's threads, the
// speed-up (of the medians, and the median of the runs' paired ratios), the cost on the machine's threads
// against the plain pass on them.
void row(const char* name, const Measure& one, const Measure& all, double paired, double floorNs) {
  const double nsAll = nsPerEventPass(all);
  std::printf("%-30s %10llu %14llu %9.4f %9.4f %8.2fx %8.2fx %9.2f %9.2f %8.2fx\n", name,
              (unsigned long long)all.passes, (unsigned long long)all.eventPasses, one.seconds, all.seconds,
              all.seconds > 0 ? one.seconds / all.seconds : 0.0, paired, nsPerEventPass(one), nsAll,
              floorNs > 0 ? nsAll / floorNs : 0.0);
  std::fflush(stdout);
}

// The median of the ratios one[r] / all[r] of the runs made in turns: each pair met the machine alike, so
// under a load that comes and goes the paired ratio is steadier than the ratio of the medians.
double pairedRatio(const std::vector<Measure>& one, const std::vector<Measure>& all) {
  std::vector<double> ratios;
  for (std::size_t r = 0; r < one.size() && r < all.size(); ++r)
    if (all[r].seconds > 0)
      ratios.push_back(one[r].seconds / all[r].seconds);
  if (ratios.empty())
    return 0;
  std::sort(ratios.begin(), ratios.end());
  const std::size_t h = ratios.size() / 2;
  return ratios.size() % 2 ? ratios[h] : (ratios[h - 1] + ratios[h]) / 2;
}

} // namespace

int main(int argc, char** argv) {
  Settings settings;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--steps" && i + 1 < argc)
      settings.steps = std::uint16_t(std::atoi(argv[++i]));
    else if (a == "--repeat" && i + 1 < argc)
      settings.repeat = std::max(1, std::atoi(argv[++i]));
    else if (a == "--only" && i + 1 < argc)
      settings.only = argv[++i];
    else if (a == "--check")
      settings.check = true;
    else if (a == "--skip-one")
      settings.skipOne = true;
    else if (a == "--follow" && i + 1 < argc &&
             (argv[i + 1] == std::string("lateness") || argv[i + 1] == std::string("none"))) {
      settings.readsRunnable = false;
      settings.followsLoad = argv[++i] == std::string("lateness");
    } else if (!a.empty() && a[0] != '-')
      settings.threads = unsigned(std::max(1, std::atoi(a.c_str())));
    else {
      std::fprintf(stderr, "usage: division_bench [threads] [--steps K] [--repeat R] [--only TEXT] [--check] "
                           "[--skip-one] [--follow lateness|none]\n");
      return 2;
    }
  }
  using Run = std::function<Measure(const Settings&)>;
  struct Configuration {
    std::string name;
    Run run;
  };
  const char* criteria[] = {"Distortion", "Recognition Error", "Information Radius"};
  if (settings.check) {
    std::printf("%u events x %d components, %u steps: the faster forms' trees against the plain forms'\n",
                events, components, unsigned(settings.steps));
    bool same = true;
    for (int method : {0, 1})
      for (int criterion : {0, 1, 2}) {
        const std::string name = std::string(method == 0 ? "CART / " : "Centroids / ") + criteria[criterion];
        if (settings.only.empty() || name.find(settings.only) != std::string::npos)
          same = sameTrees(settings, name, method, criterion) && same;
      }
    return same ? 0 : 1;
  }
  std::vector<Configuration> configurations;
  for (int method : {0, 1})
    for (int criterion : {0, 1, 2})
      configurations.push_back(
          {std::string(method == 0 ? "CART / " : "Centroids / ") + criteria[criterion],
           [method, criterion](const Settings& s) { return runDivision(s, method, criterion); }});
  configurations.push_back({"Centroids division (root)", centroidsDivision});
  configurations.push_back({"CentroDistance (root)", centroDistance});
  configurations.push_back({"floor: plain 80-bit pass", plain80BitPass});
  configurations.push_back({"in cache: 2-means filter", filterInCache});
  configurations.push_back({"in cache: CART-D candidates", cutsInCache});

  // The medians of the repeated runs of a configuration on one thread and on the given threads. The runs on
  // one and on the given threads take turns, so that both meet the machine alike while other programs' load
  // comes and goes.
  auto measure = [&settings](const Run& run) {
    Settings one = settings;
    one.threads = 1;
    std::vector<Measure> runsOne, runsAll;
    for (int r = 0; r < settings.repeat; ++r) {
      if (!settings.skipOne)
        runsOne.push_back(run(one));
      runsAll.push_back(run(settings));
    }
    struct Medians {
      Measure one, all;
      double paired;
    };
    return Medians{settings.skipOne ? Measure{} : median(runsOne), median(runsAll),
                   pairedRatio(runsOne, runsAll)};
  };

  sample();
  const auto [floorOne, floorAll, floorPaired] = measure(plainPass);
  const double floorNs = nsPerEventPass(floorAll);
  std::printf(
      "%u events x %d components, %u steps, 1 and %u threads, median of %d; each floor run the best of "
      "%d passes (80-bit: %d); the load followed %s\n",
      events, components, unsigned(settings.steps), settings.threads, settings.repeat, plainPasses,
      plain80BitPasses,
      !settings.followsLoad    ? "not at all"
      : settings.readsRunnable ? "by the count of threads ready to run and the jobs' lateness"
                               : "by the jobs' lateness alone");
  std::printf("%-30s %10s %14s %9s %9s %9s %9s %9s %9s %9s\n", "configuration", "passes", "event-passes",
              "s @1", "s @N", "speed-up", "paired", "ns/ep @1", "ns/ep @N", "/floor");
  row("floor: plain pass over rows", floorOne, floorAll, floorPaired, floorNs);
  for (const Configuration& c : configurations) {
    if (!settings.only.empty() && c.name.find(settings.only) == std::string::npos)
      continue;
    const auto [one, all, paired] = measure(c.run);
    row(c.name.c_str(), one, all, paired, floorNs);
  }
  return 0;
}
