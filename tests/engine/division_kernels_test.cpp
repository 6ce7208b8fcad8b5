#include "engine/measures/division_kernels.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <numeric>
#include <random>

#include "division_fixture.hpp"
#include "engine/division/centroids_division.hpp"
#include "engine/measures/distances.hpp"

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

enum class Values { fewIntegers, reals, someNotNumbers };

// Random events whose work is large enough to be shared among threads and to span several blocks of the
// faster form: few integer values (many equal distances), reals, or reals with some values that are not
// numbers.
class KernelTest : public DivisionTest {
public:
  void start(Values kind, std::uint32_t seed, std::size_t events, int components) {
    std::mt19937 rng(seed);
    std::vector<std::vector<float>> rows(events, std::vector<float>(std::size_t(components)));
    for (auto& row : rows)
      for (float& x : row) {
        switch (kind) {
        case Values::fewIntegers:
          x = float(rng() % 4);
          break;
        case Values::reals:
          x = float(double(rng()) / 65536.0 - 30000.0);
          break;
        case Values::someNotNumbers:
          x = rng() % 1000 == 0 ? std::numeric_limits<float>::quiet_NaN() : float(double(rng()) / 4e9);
          break;
        }
      }
    loadEvents(rows);
    startTree(3);
    prepareDivisions({.method = 1});
    // The events in a shuffled order, as deeper nodes hold them.
    std::shuffle(ctx.tree.sbl.begin(), ctx.tree.sbl.end(), rng);
  }

  void centroidsNear(std::uint32_t seed) {
    std::mt19937 rng(seed);
    DivisionResult& d = ctx.division;
    for (std::uint32_t c : ctx.measures.featureComponents) {
      d.v1[c] = ctx.tree.props(0).centroid[c] - (rng() % 3);
      d.v2[c] = ctx.tree.props(0).centroid[c] + (rng() % 3);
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

  PassResult pass(unsigned threads, char alloc) {
    DivisionResult& d = ctx.division;
    ctx.kernels.threads = threads;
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
};

TEST_F(KernelTest, APassOnThreadsEqualsThePassOneEventAfterTheOther) {
  for (Values kind : {Values::fewIntegers, Values::reals, Values::someNotNumbers})
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(int(kind) * 10 + int(seed));
      start(kind, seed, (1 << 18) + (1 << 18) / 3, 2);
      centroidsNear(seed);
      for (char alloc : {'b', 's'}) {
        const PassResult plain = pass(1, alloc);
        const PassResult shared = pass(4, alloc);
        EXPECT_EQ(shared.wbl, plain.wbl);
        EXPECT_EQ((std::vector<std::int64_t>{shared.hb1, shared.lb2, shared.k1, shared.k2}),
                  (std::vector<std::int64_t>{plain.hb1, plain.lb2, plain.k1, plain.k2}));
        EXPECT_TRUE(sameVector(shared.centr1, plain.centr1, 2));
        EXPECT_TRUE(sameVector(shared.centr2, plain.centr2, 2));
        EXPECT_TRUE(same(shared.meanDistance1, plain.meanDistance1));
        EXPECT_TRUE(same(shared.meanDistance2, plain.meanDistance2));
        EXPECT_EQ(shared.alloc, plain.alloc);
      }
    }
}

TEST_F(KernelTest, ADivisionOnThreadsEqualsTheDivisionOneEventAfterTheOther) {
  for (Values kind : {Values::fewIntegers, Values::reals}) {
    SCOPED_TRACE(int(kind));
    start(kind, 7, 40000, 3);
    const TlwArr order = ctx.tree.sbl;
    struct Division {
      TlwArr sbl;
      TmeanVector v1, v2;
      long double meanDistance1, meanDistance2;
      std::uint16_t iterNbr;
      std::uint32_t k1;
    };
    auto divide = [&](unsigned threads) {
      ctx.tree.sbl = order;
      DivisionResult& d = ctx.division;
      ctx.kernels.threads = threads;
      ctx.twoMeans.alloc = 'b';
      EXPECT_TRUE(LookForInitialCentroids(ctx, 0));
      FindBestDivision(ctx, 0, d.v1, d.v2, 0, 39999, d.meanDistance1, d.meanDistance2, d.iterNbr, d.hb1glob,
                       d.lb2glob, d.k1, d.k2, ">test");
      return Division{ctx.tree.sbl, d.v1, d.v2, d.meanDistance1, d.meanDistance2, d.iterNbr, d.k1};
    };
    const Division plain = divide(1);
    const Division shared = divide(4);
    EXPECT_GT(plain.iterNbr, 1);
    EXPECT_EQ(shared.iterNbr, plain.iterNbr);
    EXPECT_EQ(shared.k1, plain.k1);
    EXPECT_EQ(shared.sbl, plain.sbl);
    EXPECT_TRUE(sameVector(shared.v1, plain.v1, 3));
    EXPECT_TRUE(sameVector(shared.v2, plain.v2, 3));
    EXPECT_TRUE(same(shared.meanDistance1, plain.meanDistance1));
    EXPECT_TRUE(same(shared.meanDistance2, plain.meanDistance2));
  }
}

TEST_F(KernelTest, TheCentroidAndDistanceSumOnThreadsEqualThePlainSums) {
  for (Values kind : {Values::fewIntegers, Values::reals, Values::someNotNumbers}) {
    SCOPED_TRACE(int(kind));
    start(kind, 3, (1 << 18) + 1000, 3);
    const std::int64_t lb = 17;
    const std::int64_t hb = std::int64_t(ctx.store.readEventNbr) - 5;
    // The plain sums: every event's components in list order, then every event's distance in list order.
    TmeanVector centroid(3, 0);
    for (std::int64_t i = lb; i <= hb; ++i)
      for (std::uint32_t c = 0; c < 3; ++c)
        centroid[c] += ctx.store.vectList.at(ctx.tree.sbl[std::size_t(i)], c);
    for (long double& c : centroid)
      c /= hb - lb + 1;
    long double plainSum = 0;
    for (std::int64_t i = lb; i <= hb; ++i)
      plainSum += EuclidDistToEvent(ctx, centroid, ctx.tree.sbl[std::size_t(i)]);

    ctx.kernels.threads = 4;
    TmeanVector shared(3);
    long double sharedSum = 0;
    CentroDistance(ctx, lb, hb, ctx.tree.sbl, shared, sharedSum);
    EXPECT_TRUE(sameVector(shared, centroid, 3));
    EXPECT_TRUE(same(sharedSum, plainSum));
  }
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
