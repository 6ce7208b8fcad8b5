#include "engine/measures/division_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <thread>

#include "division_fixture.hpp"
#include "engine/division/centroids_division.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/kept_distances.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;

// The same 80-bit value, bit for bit (a NaN equals a NaN of the same bits).
bool same(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

::testing::AssertionResult sameVector(const TmeanVector& a, const TmeanVector& b, std::size_t count) {
  for (std::size_t c = 0; c < count; ++c)
    if (!same(a[c], b[c]))
      return ::testing::AssertionFailure() << "component " << c << ": " << a[c] << " vs " << b[c];
  return ::testing::AssertionSuccess();
}

// The data a pass must place exactly as one event after the other does: few whole values (many equal
// distances, runs of ties opening the pieces of the pass), reals, reals with values that are not numbers or
// infinite, and events on or next to the halfway plane of the pass's centroids (exact ties and ties broken
// by rounding alone, which the near filter must leave to the exact comparison); and reals whose sums need no
// order but in a few components, where one value in some hundreds is tiny.
enum class Values { fewIntegers, reals, notNumbers, infinities, nearTies, mixedScales };

// Random events of a size that makes the work shared among threads and spans several blocks of the ordered
// pass, in a shuffled order as deeper nodes hold them.
class KernelTest : public DivisionTest {
public:
  void start(Values kind, std::uint32_t seed, std::size_t events, std::size_t components) {
    kind_ = kind;
    std::mt19937 rng(seed);
    std::vector<std::vector<float>> rows(events, std::vector<float>(components));
    for (auto& row : rows)
      for (std::size_t k = 0; k < components; ++k) {
        float& x = row[k];
        switch (kind) {
        case Values::fewIntegers:
          x = float(rng() % 4);
          break;
        case Values::reals:
          x = float(double(rng()) / 65536.0 - 30000.0);
          break;
        case Values::notNumbers:
          x = rng() % 1000 == 0 ? std::numeric_limits<float>::quiet_NaN() : float(double(rng()) / 4e9);
          break;
        case Values::infinities:
          x = rng() % 1000 == 0 ? std::numeric_limits<float>::infinity() * (rng() % 2 ? 1 : -1)
                                : float(double(rng()) / 4e9);
          break;
        case Values::nearTies:
          // On the halfway plane of centroidsNear's centroids (12), or with the first and last values equal
          // (distances equal in real numbers to centroids that swap those components), or near them.
          x = rng() % 3 == 0 ? 12.0f : float(8 + rng() % 9);
          if (k + 1 == components && rng() % 2)
            x = row[0];
          break;
        case Values::mixedScales:
          x = k % 7 == 3 && rng() % 300 == 0 ? std::ldexp(float(rng() % 4096), -80)
                                             : float(double(rng()) / 65536.0 - 30000.0);
          break;
        }
      }
    loadEvents(rows);
    startTree(3);
    prepareDivisions({.method = 1});
    std::shuffle(ctx.tree.sbl.begin(), ctx.tree.sbl.end(), rng);
  }

  // Centroids near the root's; for near ties, mirrored around 12 or swapping the first and last components,
  // with bits beyond the 64-bit precision.
  void centroidsNear(std::uint32_t seed) {
    std::mt19937 rng(seed);
    DivisionResult& d = ctx.division;
    const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
    for (std::uint32_t c : components) {
      d.v1[c] = ctx.tree.props(0).centroid[c] - (rng() % 3);
      d.v2[c] = ctx.tree.props(0).centroid[c] + (rng() % 3);
    }
    if (kind_ != Values::nearTies)
      return;
    for (std::uint32_t c : components) {
      d.v1[c] = 10 + 0x1p-55L * (rng() % 64);
      d.v2[c] = 24 - d.v1[c];
    }
    if (seed % 2) {
      d.v1[components.front()] = 9 + 0x1p-58L;
      d.v2 = d.v1;
      std::swap(d.v2[components.front()], d.v2[components.back()]);
    }
  }

  struct PassResult {
    TlwArr wbl;
    std::int64_t hb1, lb2;
    std::uint32_t k1, k2;
    TmeanVector centr1, centr2;
    long double meanDistance1, meanDistance2;
    char alloc;
  };

  PassResult pass(bool plain, unsigned threads, char alloc) {
    DivisionResult& d = ctx.division;
    ctx.kernels.plainForms = plain;
    ctx.kernels.threads = threads;
    ctx.kernels.pool.followsLoad = false;
    ctx.twoMeans.alloc = alloc;
    const std::uint32_t n = ctx.store.readEventNbr;
    PassResult r{};
    r.centr1 = r.centr2 = TmeanVector(d.v1.size());
    DivideSet(ctx, n, 0, n - 1, r.hb1, r.lb2, d.v1, d.v2, r.centr1, r.centr2, r.meanDistance1,
              r.meanDistance2, r.k1, r.k2, ">test");
    r.wbl = ctx.tree.wbl;
    r.alloc = ctx.twoMeans.alloc;
    return r;
  }

  void expectSamePass(const PassResult& fast, const PassResult& plain, std::size_t components) {
    EXPECT_EQ(fast.wbl, plain.wbl);
    EXPECT_EQ((std::vector<std::int64_t>{fast.hb1, fast.lb2, fast.k1, fast.k2}),
              (std::vector<std::int64_t>{plain.hb1, plain.lb2, plain.k1, plain.k2}));
    EXPECT_TRUE(sameVector(fast.centr1, plain.centr1, components));
    EXPECT_TRUE(sameVector(fast.centr2, plain.centr2, components));
    EXPECT_TRUE(same(fast.meanDistance1, plain.meanDistance1));
    EXPECT_TRUE(same(fast.meanDistance2, plain.meanDistance2));
    EXPECT_EQ(fast.alloc, plain.alloc);
  }

private:
  Values kind_ = Values::reals;
};

TEST_F(KernelTest, APassEqualsThePassOneEventAfterTheOther) {
  for (Values kind :
       {Values::fewIntegers, Values::reals, Values::notNumbers, Values::infinities, Values::nearTies})
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(int(kind) * 10 + int(seed));
      start(kind, seed, 140000, 3);
      centroidsNear(seed);
      for (char alloc : {'b', 's'}) {
        const PassResult plain = pass(true, 1, alloc);
        for (unsigned threads : {1u, 3u, 8u}) {
          SCOPED_TRACE(std::to_string(threads) + " threads, alloc " + alloc);
          expectSamePass(pass(false, threads, alloc), plain, 3);
        }
      }
    }
}

// An event beyond the event list in a late block of the pass: every thread leaves the pass, and what the
// caller sees is what the pass one event after the other gives.
TEST_F(KernelTest, AnEventBeyondTheListEndsThePassAsOneEventAfterTheOther) {
  start(Values::reals, 3, 140000, 3);
  centroidsNear(3);
  ctx.tree.sbl[130001] = ctx.store.readEventNbr + 7;
  auto outcome = [&](bool plain, unsigned threads) {
    try {
      const PassResult r = pass(plain, threads, 'b');
      return ::testing::PrintToString(std::vector<std::int64_t>{r.hb1, r.lb2, r.k1, r.k2});
    } catch (const RangeError&) {
      return std::string("range error");
    }
  };
  const std::string plain = outcome(true, 1);
  for (unsigned threads : {1u, 3u, 8u})
    for (std::size_t pieceEvents : {std::size_t(0), std::size_t(256)}) {
      ctx.kernels.pieceEvents = pieceEvents;
      EXPECT_EQ(outcome(false, threads), plain) << threads << " threads, pieces of " << pieceEvents;
    }
  ctx.kernels.pieceEvents = 0;
}

// Twenty components and a node small enough to be gathered, as most passes of a run are.
TEST_F(KernelTest, ADivisionEqualsTheDivisionOneEventAfterTheOther) {
  for (Values kind : {Values::fewIntegers, Values::reals, Values::nearTies, Values::mixedScales})
    for (bool progress : {false, true}) {
      SCOPED_TRACE(std::to_string(int(kind)) + (progress ? " with" : " without") + " the progress line");
      start(kind, 7, 12000, 20);
      ctx.form1.CheckBox9.setChecked(progress);
      ctx.form1.CheckBox11.setChecked(true);
      const TlwArr order = ctx.tree.sbl;
      struct Division {
        TlwArr sbl;
        TmeanVector v1, v2;
        long double meanDistance1, meanDistance2;
        std::uint16_t iterNbr;
        std::uint32_t k1;
        char alloc;
        std::vector<std::string> history;
        double fissionDistance;
      };
      auto divide = [&](bool plain, unsigned threads) {
        ctx.tree.sbl = order;
        ctx.kernels.pieceEvents = threads > 1 ? 200 : 0;
        ctx.form1.Memo1.setLines({});
        ctx.tree.props(0).fissionDistance = 0;
        DivisionResult& d = ctx.division;
        ctx.kernels.plainForms = plain;
        ctx.kernels.threads = threads;
        ctx.kernels.pool.followsLoad = false;
        ctx.twoMeans.alloc = 'b';
        EXPECT_TRUE(LookForInitialCentroids(ctx, 0));
        FindBestDivision(ctx, 0, d.v1, d.v2, 0, ctx.store.readEventNbr - 1, d.meanDistance1, d.meanDistance2,
                         d.iterNbr, d.hb1glob, d.lb2glob, d.k1, d.k2, ">test");
        return Division{ctx.tree.sbl,
                        d.v1,
                        d.v2,
                        d.meanDistance1,
                        d.meanDistance2,
                        d.iterNbr,
                        d.k1,
                        ctx.twoMeans.alloc,
                        ctx.form1.Memo1.Lines(),
                        ctx.tree.props(0).fissionDistance};
      };
      const Division plain = divide(true, 1);
      EXPECT_GT(plain.iterNbr, 1);
      for (unsigned threads : {1u, 4u}) {
        const Division fast = divide(false, threads);
        EXPECT_EQ(fast.iterNbr, plain.iterNbr);
        EXPECT_EQ(fast.k1, plain.k1);
        EXPECT_EQ(fast.sbl, plain.sbl);
        EXPECT_TRUE(sameVector(fast.v1, plain.v1, 20));
        EXPECT_TRUE(sameVector(fast.v2, plain.v2, 20));
        EXPECT_TRUE(same(fast.meanDistance1, plain.meanDistance1));
        EXPECT_TRUE(same(fast.meanDistance2, plain.meanDistance2));
        EXPECT_EQ(fast.alloc, plain.alloc);
        EXPECT_EQ(fast.history, plain.history);
        EXPECT_EQ(fast.fissionDistance, plain.fissionDistance);
      }
      EXPECT_EQ(plain.history.size(), progress ? plain.iterNbr : 0u);
    }
}

TEST_F(KernelTest, TheCentroidAndDistanceSumEqualThePlainSums) {
  for (Values kind : {Values::fewIntegers, Values::reals, Values::notNumbers}) {
    SCOPED_TRACE(int(kind));
    start(kind, 3, 150000, 3);
    const std::int64_t lb = 17;
    const std::int64_t hb = std::int64_t(ctx.store.readEventNbr) - 5;
    auto sums = [&](bool plain, unsigned threads) {
      ctx.kernels.plainForms = plain;
      ctx.kernels.threads = threads;
      ctx.kernels.pool.followsLoad = false;
      TmeanVector centroid(3);
      long double sum = 0;
      CentroDistance(ctx, lb, hb, ctx.tree.sbl, centroid, sum);
      return std::pair{centroid, sum};
    };
    const auto plain = sums(true, 1);
    // The plain sums are what the method states: every event's components in list order, then every
    // event's distance in list order.
    TmeanVector centroid(3, 0);
    for (std::int64_t i = lb; i <= hb; ++i)
      for (std::uint32_t c = 0; c < 3; ++c)
        centroid[c] += ctx.store.vectList.at(ctx.tree.sbl[std::size_t(i)], c);
    for (long double& c : centroid)
      c /= hb - lb + 1;
    EXPECT_TRUE(sameVector(plain.first, centroid, 3));
    for (unsigned threads : {1u, 4u}) {
      const auto fast = sums(false, threads);
      EXPECT_TRUE(sameVector(fast.first, plain.first, 3));
      EXPECT_TRUE(same(fast.second, plain.second));
    }
  }
}

// A cut's two halves taken in the same passes give each half's centroid, distance sum and kept distances
// as CentroDistance of that half alone gives them: halves of one event, a block's worth and most of the list,
// on one thread, on several, and in pieces so small that a piece holds events of both halves.
TEST_F(KernelTest, BothHalvesInOnePassEqualEachHalfAlone) {
  for (Values kind : {Values::fewIntegers, Values::reals, Values::notNumbers}) {
    SCOPED_TRACE(int(kind));
    start(kind, 5, 150000, 3);
    ctx.kernels.keepDistances = true;
    ctx.kernels.pool.followsLoad = false;
    const std::int64_t lb0 = 17;
    const std::int64_t hb0 = std::int64_t(ctx.store.readEventNbr) - 5;
    for (const std::int64_t k1 : {std::int64_t(1), std::int64_t(777), (hb0 - lb0) / 2, hb0 - lb0}) {
      const std::int64_t hb1 = lb0 + k1 - 1;
      SCOPED_TRACE(k1);
      TmeanVector alone[2] = {TmeanVector(3), TmeanVector(3)};
      long double aloneSums[2] = {};
      KeptDistances aloneKept[2];
      ctx.kernels.threads = 4;
      CentroDistance(ctx, lb0, hb1, ctx.tree.sbl, alone[0], aloneSums[0], &aloneKept[0]);
      CentroDistance(ctx, hb1 + 1, hb0, ctx.tree.sbl, alone[1], aloneSums[1], &aloneKept[1]);
      ctx.kernels.plainForms = true;
      long double plainSums[2] = {};
      TmeanVector plain(3);
      CentroDistance(ctx, lb0, hb1, ctx.tree.sbl, plain, plainSums[0]);
      EXPECT_TRUE(sameVector(plain, alone[0], 3));
      CentroDistance(ctx, hb1 + 1, hb0, ctx.tree.sbl, plain, plainSums[1]);
      EXPECT_TRUE(sameVector(plain, alone[1], 3));
      EXPECT_TRUE(same(plainSums[0], aloneSums[0]) && same(plainSums[1], aloneSums[1]));
      ctx.kernels.plainForms = false;
      for (const auto& [threads, pieceEvents] :
           {std::pair{1u, std::size_t(0)}, std::pair{4u, std::size_t(0)}, std::pair{4u, std::size_t(8)}}) {
        SCOPED_TRACE(threads);
        ctx.kernels.threads = threads;
        ctx.kernels.pieceEvents = pieceEvents;
        TmeanVector v[2] = {TmeanVector(3), TmeanVector(3)};
        long double sums[2] = {};
        KeptDistances kept[2];
        ASSERT_TRUE(CentroDistanceOfHalves(ctx, lb0, hb1, hb0, ctx.tree.sbl, v[0], v[1], sums[0], sums[1],
                                           kept[0], kept[1]));
        for (int h = 0; h < 2; ++h) {
          EXPECT_TRUE(sameVector(v[h], alone[h], 3)) << "half " << h;
          EXPECT_TRUE(same(sums[h], aloneSums[h])) << "half " << h;
          ASSERT_EQ(kept[h].distances.size(), aloneKept[h].distances.size());
          for (std::size_t i = 0; i < kept[h].distances.size(); ++i)
            ASSERT_TRUE(same(kept[h].distances[i], aloneKept[h].distances[i]))
                << "half " << h << " event " << i;
          EXPECT_EQ(kept[h].read.events, aloneKept[h].read.events);
          EXPECT_TRUE(sameVector(kept[h].centroid, aloneKept[h].centroid, 3));
        }
      }
      ctx.kernels.pieceEvents = 0;
    }
  }
  // What CentroDistance stops at or reports is left to it: an empty half, the plain forms, an event beyond
  // the list (in either half).
  TmeanVector v[2] = {TmeanVector(3), TmeanVector(3)};
  long double sums[2] = {};
  KeptDistances kept[2];
  const std::int64_t hb0 = std::int64_t(ctx.store.readEventNbr) - 1;
  EXPECT_FALSE(
      CentroDistanceOfHalves(ctx, 10, 9, hb0, ctx.tree.sbl, v[0], v[1], sums[0], sums[1], kept[0], kept[1]));
  EXPECT_FALSE(
      CentroDistanceOfHalves(ctx, 0, hb0, hb0, ctx.tree.sbl, v[0], v[1], sums[0], sums[1], kept[0], kept[1]));
  ctx.kernels.plainForms = true;
  EXPECT_FALSE(
      CentroDistanceOfHalves(ctx, 0, 99, hb0, ctx.tree.sbl, v[0], v[1], sums[0], sums[1], kept[0], kept[1]));
  ctx.kernels.plainForms = false;
  for (std::size_t at : {std::size_t(50), std::size_t(hb0)}) {
    const std::uint32_t event = ctx.tree.sbl[at];
    ctx.tree.sbl[at] = std::uint32_t(ctx.store.vectList.rows());
    EXPECT_FALSE(CentroDistanceOfHalves(ctx, 0, 99, hb0, ctx.tree.sbl, v[0], v[1], sums[0], sums[1], kept[0],
                                        kept[1]));
    ctx.tree.sbl[at] = event;
  }
}

// The distances kept while a distance sum is taken are each event's as the distance function gives it, and
// serve a later pass only over the same events in the same order, from the same centroid, over the same
// components; the plain forms keep none, nor a run that makes no distributions.
TEST_F(KernelTest, KeptDistancesServeOnlyTheirOwnEventsAndCentroid) {
  start(Values::reals, 11, 150000, 3);
  ctx.kernels.keepDistances = true;
  ctx.kernels.threads = 4;
  ctx.kernels.pool.followsLoad = false;
  const std::int64_t lb = 5;
  const std::int64_t hb = std::int64_t(ctx.store.readEventNbr) - 9;
  const std::size_t n = std::size_t(hb - lb + 1);
  TmeanVector centroid(3);
  long double sum = 0;
  KeptDistances kept;
  CentroDistance(ctx, lb, hb, ctx.tree.sbl, centroid, sum, &kept);
  TmeanVector again(3);
  long double sumAgain = 0;
  CentroDistance(ctx, lb, hb, ctx.tree.sbl, again, sumAgain);
  EXPECT_TRUE(same(sum, sumAgain));
  const std::uint32_t* events = ctx.tree.sbl.data() + lb;
  const long double* d = keptDistancesOf(ctx, kept, centroid, events, n);
  ASSERT_NE(d, nullptr);
  for (std::size_t i = 0; i < n; ++i)
    ASSERT_TRUE(same(d[i], EuclidDistToEvent(ctx, centroid, events[i]))) << i;

  struct Change {
    const char* what;
    std::function<void(TmeanVector& v, TlwArr& sbl, std::size_t& count)> apply;
  } changes[] = {
      {"a centroid component in its last bit",
       [](TmeanVector& v, TlwArr&, std::size_t&) { v[1] = std::nextafter(v[1], 1e300L); }},
      {"two events swapped",
       [&](TmeanVector&, TlwArr& sbl, std::size_t&) { std::swap(sbl[lb + 7], sbl[lb + 8]); }},
      {"an event of another node",
       [&](TmeanVector&, TlwArr& sbl, std::size_t&) { std::swap(sbl[lb], sbl[0]); }},
      {"one event fewer", [](TmeanVector&, TlwArr&, std::size_t& count) { --count; }},
  };
  for (const Change& c : changes) {
    TmeanVector v = centroid;
    TlwArr sbl = ctx.tree.sbl;
    std::size_t count = n;
    c.apply(v, sbl, count);
    EXPECT_EQ(keptDistancesOf(ctx, kept, v, sbl.data() + lb, count), nullptr) << c.what;
  }
  const std::vector<std::uint32_t> components = ctx.measures.featureComponents;
  ctx.measures.featureComponents = {0, 2};
  EXPECT_EQ(keptDistancesOf(ctx, kept, centroid, events, n), nullptr) << "other components";
  ctx.measures.featureComponents = components;

  ctx.kernels.keepDistances = false;
  CentroDistance(ctx, lb, hb, ctx.tree.sbl, centroid, sum, &kept);
  EXPECT_EQ(keptDistancesOf(ctx, kept, centroid, events, n), nullptr) << "no distributions";
  ctx.kernels.keepDistances = true;
  CentroDistance(ctx, lb, hb, ctx.tree.sbl, centroid, sum, &kept);
  ASSERT_NE(keptDistancesOf(ctx, kept, centroid, events, n), nullptr);
  ctx.kernels.plainForms = true;
  CentroDistance(ctx, lb, hb, ctx.tree.sbl, centroid, sum, &kept);
  EXPECT_EQ(keptDistancesOf(ctx, kept, centroid, events, n), nullptr) << "plain forms";
}

TEST(ParallelPieces, EveryPieceRunsOnceAndAFailureReachesTheCaller) {
  std::vector<int> runs(1000, 0);
  ThreadPool pool;
  parallelPieces(pool, runs.size(), 7, 4, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      ++runs[i];
  });
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 1000);
  EXPECT_THROW(parallelPieces(pool, 100, 1, 4,
                              [](std::size_t begin, std::size_t) {
                                if (begin == 50)
                                  throw RangeError();
                              }),
               RangeError);
}

// A job's units each run once, on a member below the job's members that runs no other unit at that moment,
// and an interval opens only after every unit of the one before has ended; an interval too large for the
// members to share runs on one of them. The members are the caller and the helpers that come: awake, woken
// from sleep (after a pause longer than their watch), or kept watching by a series. The units go to whoever
// comes first, or in part to the members' shares: none of an interval's, some, all, or fewer than there are
// members.
TEST(ThreadPool, EveryUnitRunsOnceAndEachIntervalAfterTheOneBeforeEnded) {
  ThreadPool pool;
  pool.followsLoad = false;
  const std::vector<std::size_t> sizes = {5, 1, 64, 3, ThreadPool::maxUnits + 7, 200, 2};
  const std::vector<std::size_t> ownedFrom = {5, 0, 2, 0, 0, 197, 9};
  struct Case {
    unsigned members;
    int pauseMs; // before the job
    bool inSeries;
    bool shares;
  };
  std::optional<ThreadPool::Series> series;
  for (const auto& [members, pauseMs, inSeries, shares] :
       {Case{1, 0, false, false}, Case{3, 0, false, false}, Case{8, 0, false, false},
        Case{8, 0, false, false}, Case{8, 1, false, false}, Case{5, 0, true, false}, Case{8, 1, true, false},
        Case{8, 5, true, false}, Case{1, 0, false, true}, Case{3, 0, false, true}, Case{8, 0, false, true},
        Case{8, 1, false, true}, Case{8, 0, true, true}, Case{8, 5, true, true}}) {
    if (inSeries && !series)
      series.emplace(pool);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    std::vector<std::vector<std::atomic<int>>> runs(sizes.size());
    for (std::size_t t = 0; t < sizes.size(); ++t)
      runs[t] = std::vector<std::atomic<int>>(sizes[t]);
    std::vector<std::atomic<std::size_t>> ended(sizes.size());
    std::vector<std::atomic<int>> busy(members);
    std::atomic<int> faults{0};
    std::size_t opened = 0;
    pool.run(members, {[&](std::size_t t) {
                         if (t != opened++ || (t > 0 && ended[t - 1].load() != sizes[t - 1]))
                           ++faults;
                         return t < sizes.size() ? sizes[t] : 0;
                       },
                       [&](std::size_t t, std::size_t u, unsigned member) {
                         if (member >= members || busy[member].exchange(1) != 0)
                           ++faults;
                         ++runs[t][u];
                         ++ended[t];
                         busy[member].store(0);
                       },
                       shares ? [&](std::size_t t) { return t < sizes.size() ? ownedFrom[t] : 0; }
                              : std::function<std::size_t(std::size_t)>()});
    EXPECT_EQ(faults.load(), 0) << members << " members";
    EXPECT_EQ(opened, sizes.size() + 1) << members << " members";
    for (std::size_t t = 0; t < sizes.size(); ++t)
      for (std::size_t u = 0; u < sizes[t]; ++u)
        ASSERT_EQ(runs[t][u].load(), 1) << members << " members, interval " << t << ", unit " << u;
  }
  std::size_t opened = 0;
  pool.run(8, {[&](std::size_t) { return std::size_t(++opened == 1 ? 0 : 1); },
               [](std::size_t, std::size_t, unsigned) { ADD_FAILURE() << "a unit of an empty job ran"; }});
  EXPECT_EQ(opened, 1u);
}

// The first unit to start waits until every other unit of the job has ended: the job ends only if the other
// members take over the rest of its member's share (as they do that of a member the system holds up).
TEST(ThreadPool, TheOthersTakeOverTheShareOfAMemberThatIsHeldUp) {
  ThreadPool pool;
  pool.followsLoad = false;
  constexpr std::size_t units = 64;
  for (unsigned members : {2u, 3u, 8u}) {
    std::atomic<std::size_t> ended{0};
    std::atomic<bool> first{true};
    std::atomic<bool> gaveUp{false};
    pool.run(members, {[](std::size_t t) { return t == 0 ? units : 0; },
                       [&](std::size_t, std::size_t, unsigned) {
                         if (first.exchange(false)) {
                           const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                           while (ended.load() < units - 1 && !gaveUp.load())
                             gaveUp = std::chrono::steady_clock::now() > until;
                         }
                         ++ended;
                       },
                       [](std::size_t) { return std::size_t(0); }});
    EXPECT_FALSE(gaveUp.load()) << members << " members";
    EXPECT_EQ(ended.load(), units) << members << " members";
  }
}

// The pool keeps the account of its shared jobs. A job that its helper held up while the caller had nothing
// left to run lost against the caller alone; one whose caller was itself held up in a unit while the helper
// ran the rest did not. A pool that does not follow the load keeps no account. One helper, and the caller's
// units at no cost once the helper has one: the caller runs every unit but the held one, so that its own
// rate tells what it would have taken alone even when the machine stops it for a while (with more helpers,
// a caller stopped in its first unit found the rest taken, and its one slow unit told a slow caller).
TEST(ThreadPool, AJobThatAHelperHeldUpPausesTheSharing) {
  using Clock = ShareBalance::Clock;
  constexpr std::size_t units = 64;
  struct Case {
    bool helperHolds;
    bool followsLoad;
    bool sharesAfter;
  };
  for (const auto& [helperHolds, followsLoad, sharesAfter] :
       {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
    ThreadPool pool;
    pool.followsLoad = followsLoad;
    pool.readsRunnable = false; // a busy machine would leave out the helpers each case needs
    std::atomic<std::size_t> ended{0};
    std::atomic<bool> helperStarted{false};
    std::atomic<bool> callerStarted{false};
    std::atomic<bool> gaveUp{false};
    const Clock::time_point before = Clock::now();
    const Clock::time_point until = before + std::chrono::seconds(20);
    pool.run(2, {[](std::size_t t) { return t == 0 ? units : 0; },
                 [&](std::size_t, std::size_t, unsigned member) {
                   if (member != 0 && !helperStarted.exchange(true) && helperHolds) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(200));
                   } else if (member == 0 && !callerStarted.exchange(true)) {
                     while (!gaveUp.load() && (helperHolds ? !helperStarted.load() : ended.load() < units - 1))
                       gaveUp = Clock::now() > until;
                   } else if (member != 0) {
                     const Clock::time_point end = Clock::now() + std::chrono::microseconds(300);
                     while (Clock::now() < end) {
                     }
                   }
                   ++ended;
                 }});
    ASSERT_TRUE(helperStarted.load()) << "no helper came";
    EXPECT_FALSE(gaveUp.load());
    EXPECT_EQ(ended.load(), units);
    EXPECT_EQ(pool.balance.open(before), sharesAfter) << helperHolds << followsLoad;
  }
}

// While the balance holds the jobs back, a job runs on the caller's thread alone, and one that sizes its work
// by its threads is told of the caller's alone; a pool that does not follow the load shares all the same.
TEST(ThreadPool, WhileTheSharingPausesTheCallerRunsTheJobsAlone) {
  using Clock = ShareBalance::Clock;
  ThreadPool pool;
  pool.readsRunnable = false;
  pool.balance.shared(Clock::now() + std::chrono::hours(1), std::chrono::seconds(1), {});
  EXPECT_EQ(pool.threadsFree(8), 1u);
  std::vector<unsigned> members(100, 99);
  pool.run(8, {[&](std::size_t t) { return t == 0 ? members.size() : 0; },
               [&](std::size_t, std::size_t u, unsigned member) { members[u] = member; },
               [](std::size_t) { return std::size_t(10); }});
  EXPECT_EQ(std::count(members.begin(), members.end(), 0u), 100);
  pool.followsLoad = false;
  EXPECT_EQ(pool.threadsFree(8), 8u);
}

// Each program state owns its pool: it starts the helpers its jobs ask for, and no more.
TEST(ThreadPool, APoolStartsOnlyTheHelpersItsJobsAskFor) {
  ThreadPool a;
  ThreadPool b;
  std::atomic<int> pieces{0};
  auto count = [&](std::size_t begin, std::size_t end) { pieces += int(end - begin); };
  parallelPieces(a, 30, 10, 3, count);
  EXPECT_EQ(a.helpers(), 2u);
  EXPECT_EQ(b.helpers(), 0u);
  parallelPieces(a, 20, 10, 8, count); // two pieces: one helper is enough
  EXPECT_EQ(a.helpers(), 2u);
  parallelPieces(b, 50, 10, 1, count); // one thread: the caller's alone
  EXPECT_EQ(b.helpers(), 0u);
  EXPECT_EQ(pieces, 100);
}

} // namespace
} // namespace tesmar::engine
