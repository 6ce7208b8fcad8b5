/*
 * Checks the Euclidean distance, the centroid with its distance sum, and the information radius
 * against hand-worked or independently computed values. Distances run over a list of feature
 * components that is built when the distance is bound, so the tests choose the set first and bind
 * afterwards. Many comparisons are exact, because the point is where a value is rounded to 64 bits
 * and where it stays extended.
 */
#include "engine/measures/distances.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tree_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TreeTest;

class DistanceTest : public TreeTest {
public:
  // Binding comes last because it derives the component list from the set and nc; a later change
  // of either needs a new binding.
  void useComponents(std::initializer_list<std::uint32_t> members) {
    ctx.sets.featureMegaSet = sets::TarrSet(2);
    for (std::uint32_t m : members)
      sets::includeRange(ctx.sets.featureMegaSet, m, m);
    bindEuclidDist(ctx);
  }
};

TEST_F(DistanceTest, OnlyTheFeatureComponentsUpToNcCount) {
  loadEvents({{0, 0, 0, 0}, {3, 4, 100, 9}});
  ctx.store.nc = 2;
  // Component 3 is in the set but above nc, and component 2 is below nc but not in the set, so
  // both drop out. The distance from the origin is then sqrt(9 + 16) = 5, whatever the 100 and the
  // 9 are.
  useComponents({0, 1, 3});
  EXPECT_EQ(ctx.measures.featureComponents, (std::vector<std::uint32_t>{0, 1}));
  struct Case {
    TmeanVector v1, v2;
    long double distance;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {3, 4, 100, 9}, 5},
      {{1, 2, 3, 4}, {1, 2, -7, 40}, 0},
      {{-1, -1, 0, 0}, {-1, -1, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(callDist(ctx, c.v1, c.v2), c.distance);
  EXPECT_EQ(EuclidDistToEvent(ctx, {0, 0, 0, 0}, 1), 5);
}

TEST_F(DistanceTest, EachDifferenceIsRoundedToA64BitRealBeforeItIsSquared) {
  loadEvents({{0}});
  bindEuclidDist(ctx);
  // 1024 + 2^-53 rounds to 1024 as a 64-bit real; squared unrounded it would leave the root above 1024.
  const long double v = 1024.0L + std::ldexp(1.0L, -53);
  // An extended real can still hold the 2^-53 at 1024, while 64-bit reals there lie 2^-42 apart,
  // so the rounding drops it.
  EXPECT_EQ(EuclidDist(ctx, {v}, {0}), 1024.0L);
}

TEST_F(DistanceTest, TheDistanceToAnEventIsTheDistanceToItsVectorInExtendedReals) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> value(-1000, 1000);
  std::vector<std::vector<float>> rows(20, std::vector<float>(9));
  for (auto& row : rows)
    for (float& x : row)
      x = value(gen);
  loadEvents(rows);
  useComponents({0, 2, 3, 7, 8});
  // Dividing by 3 in extended reals fills the bits a 64-bit real cannot hold, so the two routes
  // would differ if they rounded at different places.
  TmeanVector centroid(9);
  for (long double& c : centroid)
    c = static_cast<long double>(value(gen)) / 3;
  for (std::uint32_t e = 0; e < rows.size(); ++e) {
    const TmeanVector asExtended(rows[e].begin(), rows[e].end());
    EXPECT_EQ(EuclidDistToEvent(ctx, centroid, e), EuclidDist(ctx, centroid, asExtended)) << e;
  }
}

TEST_F(DistanceTest, AnUnboundDistanceIsARunError) {
  EXPECT_THROW(callDist(ctx, {0}, {1}), RunError);
}

TEST(InformationRadius, TermsThatAreExactInExtendedReals) {
  const long double ln2 = std::log(2.0L);
  struct Case {
    double p, q;
    long double term;
  };
  // With p = 0.25 and q = 0 the midpoint is 0.125, and 0.25 * ln(0.25 / 0.125) = 0.25 ln 2. The
  // terms are in natural units, and a zero share adds nothing instead of taking the logarithm of
  // 0.
  const Case cases[] = {{0.25, 0, 0.25L * ln2}, {0, 0.75, 0.75L * ln2}, {0.3, 0.3, 0}, {0, 0, 0}, {1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(IRadius(c.p, c.q), c.term) << c.p << " " << c.q;
}

TEST_F(DistanceTest, InformationRadiusIsTheJensenShannonSumOnRandomHistograms) {
  std::mt19937 gen(5);
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t codes = 1 + gen() % 12;
    THist hist(codes);
    THist prior(codes);
    std::uint32_t counted = 0;
    std::uint32_t priorTotal = 0;
    for (std::size_t c = 0; c < codes; ++c) {
      // Zeros are drawn often on both sides, so that codes missing from the histogram, the prior
      // or both occur.
      hist[c] = gen() % 3 == 0 ? 0 : gen() % 50;
      prior[c] = gen() % 4 == 0 ? 0 : 1 + gen() % 80;
      counted += hist[c];
      priorTotal += prior[c];
    }
    // An empty histogram or prior would make the shares below a division by zero.
    if (counted == 0 || priorTotal == 0)
      continue;
    // A half of a division is counted against its parent's events, which may be more than its own.
    const std::uint32_t n = counted + (trial % 2 ? gen() % 40 : 0);
    // The prior's shares add up to 1, but those of the histogram add up to counted / n, which is
    // less when n is the larger parent count.
    TdbArr Pb(codes);
    for (std::size_t c = 0; c < codes; ++c)
      Pb[c] = double(prior[c]) / priorTotal;

    double direct = 0;
    for (std::size_t c = 0; c < codes; ++c) {
      const double p = double(hist[c]) / n;
      const double q = Pb[c];
      const double m = (p + q) / 2;
      if (p > 0)
        direct += p * std::log(p / m);
      if (q > 0)
        direct += q * std::log(q / m);
    }
    // The sum was taken with natural logarithms; this turns it into bits, the unit of the function
    // under test.
    direct /= std::log(2.0);
    EXPECT_NEAR(double(NodeTrialIRProcessing(n, hist, std::uint8_t(codes - 1), Pb)), direct, 1e-13) << trial;
  }
}

TEST_F(DistanceTest, CentroidAndDistanceSumOfARange) {
  loadEvents({{0, 5}, {2, 5}, {10, 5}, {12, 5}, {100, 5}});
  useComponents({0});
  // The range is one of positions in bl, not of event numbers: positions 1 to 4 name events 0 to 3
  // and leave out event 4. The centroid is (0 + 2 + 10 + 12) / 4 = 6 and the distances 6 + 4 + 4 +
  // 6 add up to 20.
  const TlwArr bl{4, 0, 1, 2, 3};
  TmeanVector vi{-1, -1};
  long double sum = -1;
  CentroDistance(ctx, 1, 4, bl, vi, sum);
  EXPECT_EQ(vi, (TmeanVector{6, -1})); // a component outside the feature set is not written
  EXPECT_EQ(sum, 20);
}

TEST_F(DistanceTest, ARangeThatEndsBeforeItStartsIsReportedAndCountsAsOneEvent) {
  loadEvents({{4}, {8}});
  bindEuclidDist(ctx);
  const TlwArr bl{0, 1};
  TmeanVector vi{3};
  long double sum = -1;
  // One dialog is expected per call, the second naming the borders as (hb, lb). Taking the count
  // as one divides the empty sum by 1, so the old 3 and -1 are replaced by 0.
  platform.dialogs()
      .expect(DlgType::Plain, "Indeks borders (hb, lb) are wrong")
      .expect(DlgType::Plain, "(0,  1)");
  CentroDistance(ctx, 0, -1, bl, vi, sum);
  CentroDistance(ctx, 1, 0, bl, vi, sum);
  EXPECT_EQ(vi[0], 0);
  EXPECT_EQ(sum, 0);
}

} // namespace
} // namespace tesmar::engine
