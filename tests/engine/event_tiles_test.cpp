#include "engine/measures/event_tiles.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

#include "engine/measures/ordered_split.hpp"
#include "engine/measures/simd_lanes.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine {
namespace {

bool same(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// n events of one component in tiles.
std::vector<float> tilesOf(const std::vector<float>& values) {
  std::vector<float> tiles((values.size() + tileEvents - 1) / tileEvents * tileEvents, 0);
  std::copy(values.begin(), values.end(), tiles.begin());
  return tiles;
}

// The kernels' threads and the widest lanes they may take (0: the processor's), at each of which a test
// runs: the numbers never depend on them.
struct KernelForm {
  unsigned threads;
  int lanes;
};

class EventTiles : public testing::EngineTest, public ::testing::WithParamInterface<KernelForm> {
public:
  EventTiles() {
    ctx.kernels.threads = GetParam().threads;
    ctx.kernels.pool.followsLoad = false;
    simd::lanesLimit = GetParam().lanes;
  }
  ~EventTiles() override { simd::lanesLimit = 0; }
};

// The plain sum: an 80-bit chain from 0 over the values of the events taken, in the order given.
long double chain(const std::vector<float>& values, const std::vector<std::size_t>& order) {
  long double sum = 0;
  for (std::size_t i : order)
    sum += values[i];
  return sum;
}

// The order-free sum of the events whose side is first, as the passes take it.
long double orderFree(const std::vector<float>& values, const std::vector<Side>& sides,
                      const OrderFreeSums& s) {
  const std::vector<float> tiles = tilesOf(values);
  std::uint64_t units = 0;
  addChangedUnits(tiles.data(), 1, 0, values.size(), sides.data(), nullptr, s.scale.data(), &units);
  return fromUnits(std::int64_t(units), s.lowest[0]);
}

// The test of order-free sums at its edge: n values whose largest is just below, or at, 2^(q + 63) / n (q the
// lowest bit set among them), all of one sign, so that the sums grow as large as they can, and the smallest
// one many times, so that their lowest bits matter. Below, every subset's chain, in any order, is the split
// sum; at the edge the sums must be chained.
TEST_P(EventTiles, SumsNeedNoOrderExactlyWhenTheyFitTheSignificand) {
  std::mt19937_64 rng(3);
  // The largest count is shared among threads (and still leaves the smallest value the lowest bit).
  for (std::size_t n : {8u, 1000u, 4096u, 100000u}) {
    const int bits = int(std::bit_width(n));
    for (int q : {-140, -40, 0, 30}) {
      for (int above : {0, 1}) {
        SCOPED_TRACE(std::to_string(n) + " values, q " + std::to_string(q) + (above ? ", at the edge" : ""));
        // The largest magnitude just below 2^(q + 63 - bits) (or at it), the smallest exactly 2^q.
        const int top = q + 63 - bits + above;
        std::vector<float> values(n);
        for (float& x : values) {
          const int e = top - 1 - int(rng() % 23);
          x = rng() % 4 == 0 ? float(std::ldexp(1.0, q))
                             : float(std::ldexp(double(rng() % (1u << 23) | (1u << 23)), e - 24 + 1));
        }
        values[0] = float(std::ldexp(1.0, q));
        values[1] = float(std::ldexp(1.0, top) * (1 - 0x1p-24)); // the largest: 24 bits just below 2^top
        if (!std::isfinite(values[1]) || values[0] == 0)
          continue;
        OrderFreeSums sums;
        const bool free = orderFreeSums(ctx, tilesOf(values).data(), 1, n, sums);
        EXPECT_EQ(free, above == 0);
        if (!free)
          continue;
        for (int trial = 0; trial < (n > 4096 ? 2 : 20); ++trial) {
          std::vector<Side> sides(n);
          std::vector<std::size_t> order;
          for (std::size_t i = 0; i < n; ++i) {
            sides[i] = rng() % 2 ? Side::first : Side::second;
            if (sides[i] == Side::first)
              order.push_back(i);
          }
          std::shuffle(order.begin(), order.end(), rng);
          const long double plain = chain(values, order);
          ASSERT_TRUE(same(orderFree(values, sides, sums), plain)) << plain;
          // The whole less the first set: the second set's sum.
          std::vector<std::size_t> rest;
          for (std::size_t i = 0; i < n; ++i)
            if (sides[i] == Side::second)
              rest.push_back(i);
          const std::vector<float> tiles = tilesOf(values);
          std::uint64_t units = 0;
          addChangedUnits(tiles.data(), 1, 0, n, sides.data(), nullptr, sums.scale.data(), &units);
          ASSERT_TRUE(same(fromUnits(std::int64_t(std::uint64_t(sums.whole[0]) - units), sums.lowest[0]),
                           chain(values, rest)));
          // From the sides and units the trial before left, in pieces of whole tiles: only the events that
          // changed sides are added or taken away, and the sum is the same.
          std::uint64_t changed = sums.firstUnits[0];
          for (std::size_t at = 0; at < n; at += 8 * 37)
            addChangedUnits(tiles.data(), 1, at, std::min<std::size_t>(8 * 37, n - at), sides.data() + at,
                            sums.sides.data() + at, sums.scale.data(), &changed);
          sums.sides = sides;
          sums.firstUnits[0] = changed;
          ASSERT_TRUE(same(fromUnits(std::int64_t(changed), sums.lowest[0]), plain));
        }
      }
    }
  }
}

// Passes over the same events, as a division makes them, each judging them anew, with ties (that take the
// side opposite to the event before) opening many pieces: the first set's units kept from the pass before,
// with the changes of each pass, give every pass the sums of its sets chained in order.
TEST_P(EventTiles, SumsKeptFromPassToPassAreThoseOfEachPassesSets) {
  std::mt19937_64 rng(7);
  const std::size_t n = 1000;
  std::vector<float> values(n);
  for (float& x : values)
    x = float(int(rng() % 2001) - 1000) / 8;
  ctx.measures.featureComponents = {0};
  ctx.kernels.pieceEvents = 24;
  const std::vector<float> tiles = tilesOf(values);
  OrderFreeSums sums;
  ASSERT_TRUE(orderFreeSums(ctx, tiles.data(), 1, n, sums));
  std::vector<std::uint32_t> events(n);
  std::iota(events.begin(), events.end(), 0u);
  bool previousFirst = false;
  for (int pass = 0; pass < 8; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    std::vector<Side> judged(n);
    for (Side& side : judged)
      side = rng() % 3 == 0 ? Side::tie : rng() % 2 ? Side::first : Side::second;
    OrderedSplit job;
    job.events = events.data();
    job.n = n;
    job.tiles = tiles.data();
    job.orderFree = &sums;
    job.classify = [&](const std::uint32_t* e, std::size_t count, Side* sides, long double*, long double*) {
      std::copy_n(judged.begin() + (e - events.data()), count, sides);
      return true;
    };
    job.previousFirst = previousFirst;
    TmeanVector sum1(1), sum2(1);
    job.sums1 = &sum1;
    job.sums2 = &sum2;
    const SplitOutcome outcome = orderedSplit(ctx, job);
    long double plain1 = 0, plain2 = 0;
    std::uint64_t k1 = 0;
    bool before = previousFirst;
    for (std::size_t i = 0; i < n; ++i) {
      const bool first = judged[i] == Side::tie ? !before : judged[i] == Side::first;
      (first ? plain1 : plain2) += values[i];
      k1 += first;
      before = first;
    }
    ASSERT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.k1, k1);
    ASSERT_TRUE(same(sum1[0], plain1)) << sum1[0] << " " << plain1;
    ASSERT_TRUE(same(sum2[0], plain2)) << sum2[0] << " " << plain2;
    // The next pass starts from the other side, which turns the opening ties of the first piece too.
    previousFirst = !outcome.previousFirst;
  }
}

// The change of the first set's units over many components (several groups of components summed side by
// side) and many events (several sweeps over the sides), from a tile inside the list: each event that joined
// the first set adds its units, each that left it takes them away, and an event that kept its side, or is an
// opening tie, counts nothing, whatever share of the events changed.
TEST_P(EventTiles, ChangedUnitsAreThoseOfTheEventsThatChangedSides) {
  const std::size_t m = 19, from = 24, n = 5003;
  std::mt19937_64 rng(11);
  std::vector<float> tiles((from + n + tileEvents - 1) / tileEvents * tileEvents * m);
  for (float& x : tiles)
    x = float(int(rng() % 4001) - 2000) / 16;
  std::vector<double> scale(m);
  for (std::size_t k = 0; k < m; ++k)
    scale[k] = k % 3 == 0 ? 16 : 64;
  for (const unsigned changedPerMille : {0u, 3u, 60u, 500u}) {
    SCOPED_TRACE(std::to_string(changedPerMille) + " per mille changed");
    std::vector<Side> before(n), now(n);
    for (std::size_t i = 0; i < n; ++i) {
      before[i] = rng() % 2 ? Side::first : Side::second;
      now[i] = before[i];
      if (rng() % 1000 < changedPerMille)
        now[i] = rng() % 4 == 0 ? Side::tie : before[i] == Side::first ? Side::second : Side::first;
    }
    std::vector<std::uint64_t> expected(m, 5), units(m, 5);
    for (std::size_t i = 0; i < n; ++i) {
      const bool gained = now[i] == Side::first && before[i] != Side::first;
      const bool lost = now[i] == Side::second && before[i] == Side::first;
      for (std::size_t k = 0; k < m && (gained || lost); ++k) {
        const auto u = std::uint64_t(toUnits(tileValues(tiles.data(), m, from + i)[k * tileEvents], scale[k]));
        expected[k] += gained ? u : 0 - u;
      }
    }
    addChangedUnits(tiles.data(), m, from, n, now.data(), before.data(), scale.data(), units.data());
    EXPECT_EQ(units, expected);
  }
}

TEST_P(EventTiles, ValuesThatAreNotFiniteMustBeChained) {
  OrderFreeSums sums;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::vector<float> values{1, 2, bad, 4};
    EXPECT_FALSE(orderFreeSums(ctx, tilesOf(values).data(), 1, values.size(), sums));
  }
  // Only zeros: nothing to split, the sums are 0.
  std::vector<float> zeros{0, -0.0f, 0};
  ASSERT_TRUE(orderFreeSums(ctx, tilesOf(zeros).data(), 1, zeros.size(), sums));
  EXPECT_TRUE(same(orderFree(zeros, {Side::first, Side::first, Side::second}, sums), 0.0L));
}

// The sums and sums of squares of each component, from the tiles and from the rows, against the chains one
// event after the other over the rows: values of every magnitude and sign, so that the chains round; a count that is not a
// whole number of tiles, large enough to be shared among threads, and a component count that does not
// divide among them.
//
// Every third component opens with values whose sums round differently when rounded once to 64 bits than when
// rounded to 80 bits first (sums within a hair of the halfway point between two 64-bit reals: 1 + 2^-53 +
// 2^-70; 1 + 2^-53 + 2^-64, halfway between two 80-bit reals as well; and 2 + 2^-52 + 2^-68 + 2^-86 among
// the squares), with sums exactly halfway between two 64-bit reals (2 + 2^-52 among the squares), powers of
// two, zeros and values that are not numbers or infinite.
TEST_P(EventTiles, ComponentMomentsAreTheChainsInEventOrder) {
  std::mt19937_64 rng(5);
  const float hair = std::ldexp(1.0f + std::ldexp(1.0f, -17), -53);      // 2^-53 + 2^-70
  const float squareHair = std::ldexp(1.0f + std::ldexp(1.0f, -17), -26); // its square 2^-52 + 2^-68 + 2^-86
  const float halfHair = std::ldexp(1.0f + std::ldexp(1.0f, -11), -53);   // 2^-53 + 2^-64
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<float>> openings = {
      {1, hair}, {-1, -hair}, {1, 1, squareHair}, {-1, -1, -squareHair, 3}, {0, 0, 0.5f, 0.5f, 1},
      {4, -4, 0, hair}, {1, std::numeric_limits<float>::quiet_NaN()}, {inf, 1}, {2, -inf},
      {1, halfHair}, {-1, -1, -std::ldexp(1.0f, -26)}};
  for (std::size_t m : {1u, 7u, 20u, 27u, 33u}) {
    const std::size_t n = 70001;
    std::vector<float> tiles((n + tileEvents - 1) / tileEvents * tileEvents * m, 0);
    std::vector<double> sz(m, 0), sk(m, 0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < m; ++k) {
        const std::vector<float>& opening = openings[k / 3 % openings.size()];
        const float x = k % 3 == 1 && i < opening.size()
                            ? opening[i]
                            : float(std::ldexp(double(rng() % (1u << 24)) - (1 << 23), int(rng() % 40) - 30));
        tiles[(i / tileEvents * m + k) * tileEvents + i % tileEvents] = x;
        const long double wide = x;
        sz[k] = static_cast<double>(sz[k] + wide);
        sk[k] = static_cast<double>(sk[k] + wide * wide);
      }
    std::vector<double> fastSz(m, -1), fastSk(m, -1);
    componentMoments(ctx, tiles.data(), m, n, fastSz.data(), fastSk.data());
    // The same chains from the rows of the events (a node too large to gather), in a shuffled order, over
    // components 1..m of m + 1.
    FloatMatrix& list = ctx.store.vectList;
    list.resize(n, m + 1);
    std::vector<std::uint32_t> events(n);
    std::iota(events.begin(), events.end(), 0u);
    std::shuffle(events.begin(), events.end(), rng);
    ctx.measures.featureComponents.resize(m);
    std::iota(ctx.measures.featureComponents.begin(), ctx.measures.featureComponents.end(), 1u);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < m; ++k)
        list.row(events[i])[k + 1] = tiles[(i / tileEvents * m + k) * tileEvents + i % tileEvents];
    std::vector<double> rowSz(m, -1), rowSk(m, -1);
    ASSERT_TRUE(rowMoments(ctx, events.data(), n, rowSz.data(), rowSk.data()));
    for (std::size_t k = 0; k < m; ++k) {
      SCOPED_TRACE(std::to_string(m) + " components, component " + std::to_string(k));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(fastSz[k]), std::bit_cast<std::uint64_t>(sz[k])) << sz[k];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(fastSk[k]), std::bit_cast<std::uint64_t>(sk[k])) << sk[k];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(rowSz[k]), std::bit_cast<std::uint64_t>(sz[k])) << sz[k];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(rowSk[k]), std::bit_cast<std::uint64_t>(sk[k])) << sk[k];
    }
    events[n / 2] = std::uint32_t(n);
    EXPECT_FALSE(rowMoments(ctx, events.data(), n, rowSz.data(), rowSk.data())) << "an event beyond the list";
  }
}

// The tiles hold the values of the events asked for, whether gathered just now or still held from the
// gathering before: the same events again, two of them swapped, one fewer, other components, an event beyond
// the list (nothing), and values changed in the list once a run has forgotten what was gathered.
TEST_P(EventTiles, GatheredTilesHoldTheValuesOfTheEventsAskedFor) {
  FloatMatrix& list = ctx.store.vectList;
  const std::size_t rows = 3000;
  list.resize(rows, 4);
  std::mt19937 rng(7);
  for (std::size_t r = 0; r < rows; ++r)
    for (float& x : list.row(r))
      x = float(rng() % 1000) / 8;
  ctx.measures.featureComponents = {0, 2, 3};
  std::vector<std::uint32_t> events(2501);
  std::iota(events.begin(), events.end(), 0u);
  std::shuffle(events.begin(), events.end(), rng);
  auto expectValues = [&](std::size_t n, const char* what) {
    SCOPED_TRACE(what);
    const float* tiles = gatherTiles(ctx, events.data(), n);
    ASSERT_NE(tiles, nullptr);
    const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < components.size(); ++k)
        ASSERT_EQ(tileValues(tiles, components.size(), i)[k * tileEvents], list.row(events[i])[components[k]])
            << "event " << i << ", component " << k;
  };
  expectValues(events.size(), "first gathering");
  expectValues(events.size(), "the same events again");
  std::swap(events[10], events[11]);
  expectValues(events.size(), "two events swapped");
  expectValues(events.size() - 1, "one event fewer");
  ctx.measures.featureComponents = {1, 2};
  expectValues(events.size() - 1, "other components");
  const std::uint32_t kept = events[0];
  events[0] = std::uint32_t(rows);
  EXPECT_EQ(gatherTiles(ctx, events.data(), events.size()), nullptr) << "an event beyond the list";
  events[0] = kept;
  expectValues(events.size(), "after an event beyond the list");
  list.row(events[5])[1] += 1;
  forgetTiles(ctx);
  expectValues(events.size(), "values changed for a new run");
}

// The test of order-free sums over gathered tiles, which reads the bits found as they were gathered and the
// units taken beside the moments' chains over them, or else takes the units itself: values that are not
// finite among the events gathered after finite ones fail it, and the units are those of the events gathered
// now, not of those before.
TEST_P(EventTiles, OrderFreeSumsOfGatheredTilesAreThoseOfTheirValues) {
  FloatMatrix& list = ctx.store.vectList;
  const std::size_t rows = 5000;
  list.resize(rows, 2);
  for (std::size_t r = 0; r < rows; ++r)
    list.row(r)[1] = float(r % 97) / 4;
  ctx.measures.featureComponents = {1};
  std::vector<std::uint32_t> events(rows);
  std::iota(events.begin(), events.end(), 0u);
  const auto wholeSum = [&](std::size_t n) {
    long double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
      sum += list.row(events[i])[1];
    return sum;
  };
  OrderFreeSums sums;
  for (bool moments : {true, false})
    for (std::size_t n : {rows, rows - 777, std::size_t(70001)}) {
      SCOPED_TRACE(std::to_string(n) + (moments ? " events, the moments taken first" : " events"));
      if (n > list.rows()) {
        list.resize(n, 2);
        for (std::size_t r = 0; r < n; ++r)
          list.row(r)[1] = float(r % 97) / 4 - 3;
        events.resize(n);
        std::iota(events.begin(), events.end(), 0u);
      }
      const float* tiles = gatherTiles(ctx, events.data(), n);
      ASSERT_NE(tiles, nullptr);
      if (moments) {
        double sz = 0, sk = 0;
        componentMoments(ctx, tiles, 1, n, &sz, &sk);
      }
      ASSERT_TRUE(orderFreeSums(ctx, tiles, 1, n, sums));
      EXPECT_TRUE(same(fromUnits(sums.whole[0], sums.lowest[0]), wholeSum(n)));
    }
  events.resize(rows);
  list.row(events[4321])[1] = std::numeric_limits<float>::infinity();
  forgetTiles(ctx);
  const float* tiles = gatherTiles(ctx, events.data(), rows);
  ASSERT_NE(tiles, nullptr);
  EXPECT_FALSE(orderFreeSums(ctx, tiles, 1, rows, sums)) << "a value that is not finite";
}

INSTANTIATE_TEST_SUITE_P(Forms, EventTiles,
                         ::testing::Values(KernelForm{1, 0}, KernelForm{3, 0}, KernelForm{8, 0}, KernelForm{3, 4},
                                           KernelForm{3, 2}),
                         [](const ::testing::TestParamInfo<KernelForm>& info) {
                           return std::to_string(info.param.threads) + "threads" +
                                  (info.param.lanes ? std::to_string(info.param.lanes) + "lanes" : "");
                         });

} // namespace
} // namespace tesmar::engine
