#include "engine/division/candidate_cuts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>

#include "division_fixture.hpp"
#include "engine/division/cart_division.hpp"
#include "engine/division/criteria.hpp"
#include "engine/division/feature_search.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;
using testing::RunOptions;

using namespace testing::items;

// Leaves whose candidate cuts the search must rank exactly as cutting one component after the other does:
// reals; a last component equal to the first (equal gains: the lower component wins); a last component equal
// to the first but for a few values moved by one unit in the last place (gains apart by less than their
// bounds); a component with values that are not numbers, or infinite; few whole values (many events on the
// cut value, which go to the first half); a component with a few values far smaller than the others (sums
// that no 64-bit integer holds in units of their lowest bit: the halves are summed in order); values
// whose sums in such units need nearly all 63 bits; and events in pairs whose first and last components are
// swapped, which separate the clusters best (two cuts into other halves whose gains are equal but for their
// roundings: whichever is valued last leaves its halves in the work list).
enum class Leaf {
  reals,
  equalComponents,
  nearlyEqualComponents,
  notNumbers,
  infinities,
  fewIntegers,
  tinyValues,
  wideUnits,
  mirrored
};

class CandidateCutsTest : public DivisionTest {
public:
  void start(Leaf kind, std::uint32_t seed, std::size_t events, std::size_t components, const RunOptions& o) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> spread(0, 3);
    std::vector<std::vector<float>> rows(events, std::vector<float>(components));
    std::string cath1(events, 'a'), cath2(events, 'x');
    for (std::size_t e = 0; e < events; ++e) {
      const int cluster = int(rng() % 3);
      cath1[e] = char('a' + cluster);
      cath2[e] = char('x' + rng() % 2);
      for (std::size_t k = 0; k < components; ++k)
        rows[e][k] = kind == Leaf::fewIntegers ? float(rng() % 3 + cluster)
                                               : float(10 * cluster + double(k) + spread(rng));
      float& last = rows[e][components - 1];
      switch (kind) {
      case Leaf::equalComponents:
        last = rows[e][0];
        break;
      case Leaf::nearlyEqualComponents:
        last = e % 97 == 0 ? std::nextafter(rows[e][0], 100.0f) : rows[e][0];
        break;
      case Leaf::notNumbers:
        if (e % 101 == 0)
          rows[e][1] = std::numeric_limits<float>::quiet_NaN();
        break;
      case Leaf::infinities:
        if (e % 103 == 0)
          rows[e][1] = std::numeric_limits<float>::infinity();
        break;
      case Leaf::tinyValues:
        if (e % 89 == 0)
          rows[e][1] = 0x1p-60f * float(e % 7 + 1);
        break;
      case Leaf::mirrored:
        // The two components the pairs swap separate the clusters best.
        if (e % 2 == 0) {
          rows[e][0] = float(30 * cluster + spread(rng));
          last = float(30 * int(rng() % 3) + spread(rng));
        } else {
          rows[e] = rows[e - 1];
          std::swap(rows[e][0], last);
        }
        break;
      case Leaf::wideUnits:
        // Values below 2^16 with lowest bits down to 2^-33: 9000 events (14 bits) of them just pass the test,
        // and their sums in units of 2^-33 lie near 2^60, far beyond the integers a 64-bit real holds.
        rows[e][1] = e % 2 == 0 ? 40000.0f : std::ldexp(float(2 * (e % 5) + 1), -33);
        break;
      default:
        break;
      }
    }
    loadEvents(rows, {cath1, cath2});
    startTree(3);
    rootStatistics();
    prepareDivisions(o);
    ctx.tree.step = 2; // no component leaves the feature set
    featureSet = ctx.sets.featureMegaSet;
  }

  struct Search {
    std::uint16_t component;
    double gain;
    bool found;
    std::int64_t hb1, lb2;
    THist hist1, hist2, node;
    std::vector<std::string> report;
    std::vector<std::uint32_t> components;
    // The leaf's final cut at the component found: its halves' centroids and mean distances, bit for bit.
    std::string division;
  };

  // The final cut of the whole leaf at the component the search found, which takes the numbers the search
  // kept of it: its halves' events in order, centroids, mean distances and the histograms it leaves. The
  // leaf's events are put back in their order for the next search.
  std::string finalCut() {
    DivisionResult& d = ctx.division;
    const std::uint32_t n = ctx.store.readEventNbr;
    const TlwArr events = ctx.tree.sbl;
    CARTbestDivision(ctx, ctx.cart.componentNbr, d.v1, d.v2, 0, 0, n - 1, d.meanDistance1, d.meanDistance2,
                     d.k1, d.k2, ctx.cart.NodeHist_glob, ">test");
    std::string bits(reinterpret_cast<const char*>(ctx.tree.sbl.data()), n * sizeof(std::uint32_t));
    ctx.tree.sbl = events;
    const auto append = [&](const long double& x) { bits.append(reinterpret_cast<const char*>(&x), 10); };
    for (std::uint32_t c : ctx.measures.featureComponents) {
      append(d.v1[c]);
      append(d.v2[c]);
    }
    append(d.meanDistance1);
    append(d.meanDistance2);
    for (const THist* h : {&ctx.cart.tempHist1, &ctx.cart.tempHist2, &ctx.cart.NodeHist_glob})
      bits.append(reinterpret_cast<const char*>(h->data()), h->size() * sizeof((*h)[0]));
    return bits;
  }

  Search search(bool plain, unsigned threads, int classifier) {
    ctx.kernels.plainForms = plain;
    ctx.kernels.threads = threads;
    ctx.kernels.pool.followsLoad = false;
    ctx.sets.featureMegaSet = featureSet;
    refreshFeatureComponents(ctx);
    CartSearch& cart = ctx.cart;
    for (THist* h : {&cart.tempHist1, &cart.tempHist2, &cart.NodeHist_glob})
      std::fill(h->begin(), h->end(), 7u);
    cart.componentNbr = 0;
    cart.deltaIRGlob = -std::numeric_limits<double>::infinity();
    report.lines.clear();
    const std::uint32_t n = ctx.store.readEventNbr;
    FindBestFeature(ctx, 0, n, 0, n - 1, classifierTables(ctx, classifier), cart.componentNbr,
                    cart.deltaIRGlob, ">test");
    Search found{cart.componentNbr,
                 cart.deltaIRGlob,
                 cart.featureFound,
                 ctx.division.hb1glob,
                 ctx.division.lb2glob,
                 cart.tempHist1,
                 cart.tempHist2,
                 cart.NodeHist_glob,
                 report.lines,
                 ctx.measures.featureComponents,
                 {}};
    if (found.found)
      found.division = finalCut();
    return found;
  }

  static void expectSameSearch(const Search& fast, const Search& plain) {
    EXPECT_EQ(fast.component, plain.component);
    EXPECT_EQ(std::memcmp(&fast.gain, &plain.gain, sizeof(double)), 0) << fast.gain << " vs " << plain.gain;
    EXPECT_EQ(fast.found, plain.found);
    EXPECT_EQ(fast.hb1, plain.hb1);
    EXPECT_EQ(fast.lb2, plain.lb2);
    EXPECT_EQ(fast.hist1, plain.hist1);
    EXPECT_EQ(fast.hist2, plain.hist2);
    EXPECT_EQ(fast.node, plain.node);
    EXPECT_EQ(fast.report, plain.report);
    EXPECT_EQ(fast.components, plain.components);
    EXPECT_TRUE(fast.division == plain.division);
  }

  sets::TarrSet featureSet;
};

// With supervised training and a category chosen, the cuts also count the categories of their halves.
struct Criterion {
  const char* name;
  int criterion, measure;
  bool supervised = false;
};
const Criterion criteria[] = {
    {"distortion, sum", distortion, sumOfDistances},
    {"distortion, mean", distortion, meanDistance},
    {"distortion, sum, supervised", distortion, sumOfDistances, true},
    {"recognition error", recognitionError, sumOfDistances},
    {"information radius", informationRadius, sumOfDistances},
};

void setTraining(Tform1& f, const Criterion& c) {
  if (c.supervised) {
    f.RadioGroup25.setItemIndex(0);
    f.RadioGroup27.setItemIndex(1);
  }
}

TEST_F(CandidateCutsTest, TheSearchFindsTheComponentAndGainOfTheCutsOneAfterTheOther) {
  for (const Criterion& c : criteria)
    for (Leaf kind :
         {Leaf::reals, Leaf::equalComponents, Leaf::nearlyEqualComponents, Leaf::notNumbers, Leaf::infinities,
          Leaf::fewIntegers, Leaf::tinyValues, Leaf::wideUnits, Leaf::mirrored}) {
      SCOPED_TRACE(std::string(c.name) + ", leaf " + std::to_string(int(kind)));
      start(kind, 3, 9000, 7,
            {.method = cart,
             .setCriterion = c.criterion,
             .featureCriterion = c.criterion,
             .distortionMeasure = c.measure});
      setTraining(ctx.form1, c);
      const int classifier = ctx.form1.RadioGroup25.ItemIndex();
      const Search plain = search(true, 1, classifier);
      for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSameSearch(search(false, threads, classifier), plain);
      }
      if (kind == Leaf::equalComponents && c.criterion == distortion) {
        EXPECT_EQ(plain.component, 0) << "equal gains: the lower component";
      }
    }
}

// Every candidate's exact gain lies within its bounds, also for candidates apart by less than the bounds'
// width; the candidates left out are below the best one's lower bound.
TEST_F(CandidateCutsTest, TheBoundsOfEveryCandidateHoldItsExactGain) {
  for (int measure : {sumOfDistances, meanDistance})
    for (Leaf kind : {Leaf::reals, Leaf::equalComponents, Leaf::nearlyEqualComponents, Leaf::fewIntegers})
      for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::to_string(measure) + ", leaf " + std::to_string(int(kind)) + ", seed " +
                     std::to_string(seed));
        start(kind, seed, 6000, 6,
              {.method = cart,
               .setCriterion = distortion,
               .featureCriterion = distortion,
               .distortionMeasure = measure});
        const std::uint32_t n = ctx.store.readEventNbr;
        CandidateCuts cuts;
        const CutsRequest request{.node = 0,
                                  .n = n,
                                  .lb0 = 0,
                                  .hb0 = n - 1,
                                  .bound = true,
                                  .sumOfDistances = measure == sumOfDistances};
        ASSERT_TRUE(fuseCandidateCuts(ctx, request, cuts));
        const std::vector<std::uint32_t> components = ctx.measures.featureComponents;
        double best = -std::numeric_limits<double>::infinity();
        std::size_t winner = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
          const std::uint32_t m = components[i];
          const double vim = double(ctx.tree.props(0).centroid[m]);
          std::int64_t hb1 = 0, lb2 = 0;
          std::uint32_t k1 = 0, k2 = 0;
          CARTsetDivider(ctx, n, 0, n - 1, std::uint16_t(m), hb1, lb2, k1, k2, ctx.cart.NodeHist_glob,
                         classifierTables(ctx, -1), vim, ">test");
          ASSERT_EQ(k1, cuts.k1[i]);
          ASSERT_EQ(k2, cuts.k2[i]);
          ctx.division.hb1glob = hb1;
          ctx.division.lb2glob = lb2;
          const double gain = DivisionEvaluation_distortion(ctx,
                                                            cutDivision(ctx, 0, n, 0, n - 1, k1, k2,
                                                                        classifierTables(ctx, -1),
                                                                        ctx.form1.RadioGroup25, ctx.tree.wbl),
                                                            ">test");
          EXPECT_LE(cuts.bounds[i], gain) << "candidate " << i;
          EXPECT_GE(cuts.boundsHigh[i], gain) << "candidate " << i;
          EXPECT_LT(cuts.boundsHigh[i] - cuts.bounds[i], 1e-4 * std::fabs(gain) + 1e-9);
          if (gain > best) {
            best = gain;
            winner = i;
          }
        }
        EXPECT_TRUE(cuts.contender[winner]);
        if (kind == Leaf::equalComponents) {
          EXPECT_TRUE(cuts.contender[components.size() - 1]) << "a gain equal to the best one stays in";
        }
      }
}

// A component whose values are all equal cannot separate the root: in step 1 it leaves the feature set, as
// the cuts one after the other leave it, and the later candidates are valued without it.
TEST_F(CandidateCutsTest, AComponentThatCannotSeparateTheRootLeavesTheFeatureSetInStepOne) {
  for (const Criterion& c : criteria) {
    SCOPED_TRACE(c.name);
    start(Leaf::reals, 5, 4000, 5,
          {.method = cart,
           .setCriterion = c.criterion,
           .featureCriterion = c.criterion,
           .distortionMeasure = c.measure});
    for (std::uint32_t e = 0; e < ctx.store.readEventNbr; ++e)
      ctx.store.vectList.at(e, 2) = 0.1f;
    setTraining(ctx.form1, c);
    startTree(3);
    rootStatistics();
    ctx.tree.step = 1;
    const int classifier = ctx.form1.RadioGroup25.ItemIndex();
    const Search plain = search(true, 1, classifier);
    EXPECT_EQ(plain.components, (std::vector<std::uint32_t>{0, 1, 3, 4}));
    expectSameSearch(search(false, 4, classifier), plain);
  }
}

} // namespace
} // namespace tesmar::engine
