#include "engine/measures/near_filter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "engine/measures/distances.hpp"
#include "engine/measures/event_tiles.hpp"

namespace tesmar::engine {
namespace {

constexpr long double u = 0x1p-53L;

std::vector<std::uint32_t> firstComponents(std::size_t m) {
  std::vector<std::uint32_t> c(m);
  std::iota(c.begin(), c.end(), 0u);
  return c;
}

// The exact distance as the distance function gives it.
long double exactDistance(const std::vector<std::uint32_t>& components, const TmeanVector& v,
                          const float* row) {
  return distanceOf(squaredDistance(components, v.data(), row));
}

// The kinds of values the bound must hold for: ordinary reals; centroids within a few units in the last
// place of the values (the difference cancels); tiny values down to subnormal 32-bit reals with centroids
// far below the 64-bit range; values near the largest 32-bit real; and all of these mixed in one row.
enum class Kind { reals, cancelling, tiny, huge, mixed };

struct Case {
  TmeanVector v;
  std::vector<float> row;
};

Case makeCase(Kind kind, std::size_t m, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unitReal(-1, 1);
  Case c{TmeanVector(m), std::vector<float>(m)};
  for (std::size_t k = 0; k < m; ++k) {
    Kind k2 = kind == Kind::mixed ? Kind(rng() % 4) : kind;
    const long double noise = static_cast<long double>(unitReal(rng)) * 0x1p-40L; // bits beyond 53
    switch (k2) {
    case Kind::reals:
      c.row[k] = float(unitReal(rng) * 100);
      c.v[k] = static_cast<long double>(unitReal(rng) * 100) * (1 + noise);
      break;
    case Kind::cancelling:
      c.row[k] = float(unitReal(rng) * 1000);
      c.v[k] = static_cast<long double>(c.row[k]) * (1 + noise * 0x1p-20L * (rng() % 5));
      break;
    case Kind::tiny:
      c.row[k] = float(unitReal(rng) * 1e-42);
      c.v[k] = static_cast<long double>(unitReal(rng)) * 1e-320L * (1 + noise);
      break;
    default:
      c.row[k] = float(unitReal(rng) * 3.4e38);
      c.v[k] = static_cast<long double>(unitReal(rng)) * 3.4e38L * (1 + noise);
      break;
    }
  }
  return c;
}

// |A - S| <= E A + tau, E = (2m + 20) 2^-53, tau = m 2^-997: the inequality every verdict rests on.
TEST(NearFilter, TheFilterSumStaysWithinItsProvenBoundOfTheExactSum) {
  std::mt19937_64 rng(5);
  for (std::size_t m : {1u, 2u, 5u, 20u, 37u, 256u})
    for (Kind kind : {Kind::reals, Kind::cancelling, Kind::tiny, Kind::huge, Kind::mixed}) {
      SCOPED_TRACE(std::to_string(m) + " components, kind " + std::to_string(int(kind)));
      const std::vector<std::uint32_t> components = firstComponents(m);
      long double worst = 0;
      for (int trial = 0; trial < 300; ++trial) {
        const Case c = makeCase(kind, m, rng);
        NearFilter f;
        prepareNearFilter(f, components, c.v, c.v);
        const long double a = filterSumOfSquares(f, 1, c.row.data());
        const long double s = squaredDistance(components, c.v.data(), c.row.data());
        if (!std::isfinite(a))
          continue;
        const long double bound = (2 * m + 20) * u * a + m * 0x1p-997L;
        ASSERT_LE(std::fabs(a - s), bound) << "trial " << trial;
        if (a > 0)
          worst = std::max(worst, std::fabs(a - s) / a);
      }
      // The bound is not loose by orders of magnitude for ordinary values: the errors come near it.
      if (kind == Kind::reals && m >= 20) {
        EXPECT_GT(worst, u / 8);
      }
    }
}

// The verdict's thresholds: first when a2 exceeds a1 by more than the margin on both sides (about 8E
// relative), unsure inside it, and nothing below the proven floor or with a value that is not finite.
TEST(NearFilter, TheVerdictSettlesOnlyOutsideTheMargin) {
  NearFilter f;
  const std::vector<std::uint32_t> components = firstComponents(20);
  prepareNearFilter(f, components, TmeanVector(20), TmeanVector(20));
  const double E = (2 * 20 + 20) * 0x1p-53;
  struct Edge {
    double a1, a2;
    Side verdict;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Edge edges[] = {
      {1, 1, Side::unsure},
      {1, 1 + 7 * E, Side::unsure},
      {1, 1 + 8.5 * E, Side::first},
      {1 + 8.5 * E, 1, Side::second},
      {1 + 7 * E, 1, Side::unsure},
      {0, 0x1p-800, Side::first},
      {0, 0x1p-801, Side::unsure},
      {0x1p-801, 0, Side::unsure},
      {1, inf, Side::unsure},
      {nan, 1, Side::unsure},
      {0x1p1023, 0x1.8p1023, Side::unsure}, // the sum overflows
      {0x1p1022, 0x1.8p1022, Side::first},
  };
  for (const Edge& e : edges)
    EXPECT_EQ(verdictOf(f, e.a1, e.a2), e.verdict) << e.a1 << " " << e.a2;
}

// Events anywhere, near the plane halfway between two centroids, exactly on it (mirrored centroids: exact
// ties) or apart from it by less than the margin (centroids nudged below the 64-bit precision), events at
// distances equal in real numbers whose 80-bit sums differ by their rounding alone (the second centroid is
// the first with its first and last components swapped, the event's two values equal), and events with a
// value that is not a number or infinite: every settled verdict, from the rows of the event list and from
// tiles, is the exact comparison's; exact ties and the near ties are never settled.
TEST(NearFilter, EverySettledVerdictIsTheExactComparisonsAndTiesStayUnsure) {
  enum Centroids { mirrored, nudged, swapped };
  std::mt19937_64 rng(9);
  for (std::size_t m : {1u, 3u, 8u, 20u, 21u})
    for (Centroids pair : {mirrored, nudged, swapped}) {
      if (pair == swapped && m < 3)
        continue;
      SCOPED_TRACE(std::to_string(m) + " components, centroids " + std::to_string(int(pair)));
      const std::vector<std::uint32_t> components = firstComponents(m);
      TmeanVector v1(m), v2(m);
      for (std::size_t k = 0; k < m; ++k) {
        v1[k] = 10.0L + 0x1p-50L * (rng() % 1000);
        v2[k] = 24 - v1[k] + (pair == nudged ? 0x1p-60L * (static_cast<long double>(rng() % 9) - 4) : 0);
      }
      if (pair == swapped) {
        for (std::size_t k = 0; k < m; ++k)
          v1[k] =
              static_cast<long double>(std::uniform_real_distribution<double>(0, 20)(rng)) * (1 + 0x1p-60L);
        v2 = v1;
        std::swap(v2[0], v2[m - 1]);
      }
      const std::size_t n = 4000;
      FloatMatrix list;
      list.resize(n, m);
      std::uniform_real_distribution<double> spread(-1, 1);
      for (std::size_t e = 0; e < n; ++e) {
        float* row = list.row(e).data();
        for (std::size_t k = 0; k < m; ++k)
          switch (e % 4) {
          case 0: // anywhere
            row[k] = float(12 + 8 * spread(rng));
            break;
          case 1: // near the halfway plane
            row[k] = float(12 + spread(rng) * 1e-5);
            break;
          case 2: // on it, or the swapped components' values equal
            row[k] = pair == swapped ? (k + 1 == m ? row[0] : float(20 * spread(rng))) : 12.0f;
            break;
          default: // one value that is not a number, or infinite
            row[k] = k > 0        ? 12.0f
                     : e % 8 == 3 ? std::numeric_limits<float>::quiet_NaN()
                                  : std::numeric_limits<float>::infinity();
            break;
          }
      }
      NearFilter f;
      prepareNearFilter(f, components, v1, v2);
      std::vector<std::uint32_t> events(n);
      std::iota(events.begin(), events.end(), 0u);
      std::shuffle(events.begin(), events.end(), rng);
      std::vector<Side> fromList(n), fromTiles(n);
      ASSERT_TRUE(nearVerdicts(f, list, events.data(), n, fromList.data()));
      // Tiles as the divisions gather them, component after component, eight events side by side; judged
      // from a position inside a tile.
      std::vector<float> tiles((n + tileEvents - 1) / tileEvents * tileEvents * m, 0);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < m; ++k)
          tiles[(i / tileEvents) * tileEvents * m + k * tileEvents + i % tileEvents] = list.at(events[i], k);
      const std::size_t from = 3;
      nearVerdictsTiled(f, tiles.data(), from, n - from, fromTiles.data() + from);
      std::size_t settled = 0;
      std::size_t settledFromTiles = 0;
      std::size_t ties = 0;
      std::size_t rounded = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const float* row = list.row(events[i]).data();
        const long double d1 = exactDistance(components, v1, row);
        const long double d2 = exactDistance(components, v2, row);
        std::vector<Side> verdicts{fromList[i]};
        if (i >= from)
          verdicts.push_back(fromTiles[i]);
        for (Side v : verdicts) {
          if (v == Side::first)
            ASSERT_LT(d1, d2) << "event " << events[i];
          else if (v == Side::second)
            ASSERT_GT(d1, d2) << "event " << events[i];
          else
            ASSERT_EQ(v, Side::unsure);
        }
        if (events[i] % 4 == 2) {
          EXPECT_EQ(fromList[i], Side::unsure);
          ties += d1 == d2;
          rounded += d1 != d2;
        }
        settled += fromList[i] != Side::unsure;
        settledFromTiles += i >= from && fromTiles[i] != Side::unsure;
      }
      EXPECT_GT(settled, n / 8);
      EXPECT_GT(settledFromTiles, n / 8);
      if (pair == mirrored) {
        EXPECT_EQ(ties, n / 4);
      }
      if (pair == swapped) {
        EXPECT_GT(rounded, n / 100);
      }
    }
}

TEST(NearFilter, AnEventBeyondTheListStopsTheVerdicts) {
  FloatMatrix list;
  list.resize(3, 4);
  NearFilter f;
  const std::vector<std::uint32_t> components = firstComponents(4);
  prepareNearFilter(f, components, TmeanVector(4, 1), TmeanVector(4, 2));
  const std::uint32_t events[] = {0, 1, 3};
  Side verdicts[3];
  EXPECT_FALSE(nearVerdicts(f, list, events, 3, verdicts));
}

} // namespace
} // namespace tesmar::engine
