#include "engine/division/cart_division.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "division_fixture.hpp"
#include "engine/division/criteria.hpp"
#include "engine/division/feature_search.hpp"
#include "engine/tree/tree_constructor.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;
using testing::RunOptions;

using namespace testing::items;

// The information radius in bits of a pure leaf of a two-valued category whose values are equally likely.
const long double pureRadius =
    std::log(2.0L / 3) / (2 * std::log(2.0L)) + std::log(4.0L / 3) / std::log(2.0L) + 0.5L;

struct Child {
  std::uint32_t lb, hb;
  std::vector<std::uint32_t> events;
  std::vector<long double> centroid;
  double meanDistance;
  std::uint8_t maxCath;
  std::uint32_t recErr;
  double ir;
};

// Four events on two components, with the values a, a, b, b:
//   e0 (0, 0) a    e1 (0, 12) a    e2 (2, 0) b    e3 (2, 12) b
// The root's centroid is (1, 6); every event lies sqrt(37) from it. Cutting component 0 at 1 separates the
// values; cutting component 1 at 6 gives halves one unit from their centroids.
class CartDivisionTest : public DivisionTest {
public:
  void start(const RunOptions& o) {
    loadEvents({{0, 0}, {0, 12}, {2, 0}, {2, 12}}, {"aabb"});
    startTree();
    rootStatistics();
    prepareDivisions(o);
    resetSearch();
  }

  // The cut of all n events at value vim of component m, without a classifier: hb1, lb2, k1, k2.
  std::vector<std::int64_t> cut(std::uint32_t n, std::uint16_t m, double vim) {
    std::int64_t hb1 = 0, lb2 = 0;
    std::uint32_t k1 = 0, k2 = 0;
    CARTsetDivider(ctx, n, 0, n - 1, m, hb1, lb2, k1, k2, ctx.cart.NodeHist_glob, classifierTables(ctx, -1),
                   vim, ">test");
    return {hb1, lb2, k1, k2};
  }

  void expectChild(std::uint32_t s, const Child& c) {
    SCOPED_TRACE("node " + std::to_string(s));
    const TnodeProps& p = ctx.tree.props(s);
    EXPECT_EQ(p.lb, c.lb);
    EXPECT_EQ(p.hb, c.hb);
    EXPECT_EQ(p.cardinal, c.events.size());
    EXPECT_EQ(eventsOf(s), c.events);
    EXPECT_EQ(centroidOf(s, 2), c.centroid);
    EXPECT_EQ(p.meanDistance, c.meanDistance);
    EXPECT_EQ(p.maxCath(1), c.maxCath);
    EXPECT_EQ(p.cathRecErr(1), c.recErr);
    EXPECT_EQ(p.cathIr(1), c.ir);
  }
};

TEST_F(CartDivisionTest, TheRootIsCutAtTheBestComponentUnderEachCriterion) {
  const double root = double(std::sqrt(37.0L));
  const Child byValue1{0, 1, {0, 1}, {0, 6}, 6, 1, 0, double(pureRadius)};
  const Child byValue2{2, 3, {3, 2}, {2, 6}, 6, 2, 0, double(pureRadius)};
  const Child low{0, 1, {0, 2}, {1, 0}, 1, 2, 1, 0};
  const Child high{2, 3, {3, 1}, {1, 12}, 1, 2, 1, 0};
  struct Case {
    const char* what;
    int criterion, measure;
    std::uint16_t component;
    double cut, gain, fission;
    Child first, second;
  };
  const Case cases[] = {
      {"distortion, sum", distortion, sumOfDistances, 1, 6, double(4 * static_cast<long double>(root) - 4),
       12, low, high},
      {"distortion, mean", distortion, meanDistance, 1, 6, double(static_cast<long double>(root) - 2), 12,
       low, high},
      {"recognition error", recognitionError, sumOfDistances, 0, 1, 2, 2, byValue1, byValue2},
      {"information radius", informationRadius, sumOfDistances, 0, 1, 1, 2, byValue1, byValue2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({.method = 0,
           .setCriterion = c.criterion,
           .featureCriterion = c.criterion,
           .distortionMeasure = c.measure});
    ASSERT_EQ(ctx.tree.props(0).meanDistance, root);

    FeaturesInspectTree(ctx, 0, ">test", 0);

    EXPECT_TRUE(ctx.search.nodeFound);
    EXPECT_EQ(ctx.tree.distMaxNodeAddr, 0u);
    EXPECT_EQ(ctx.cart.globComponentNbr, c.component);
    EXPECT_EQ(ctx.search.distMax, c.gain);
    EXPECT_EQ(double(ctx.tree.props(0).centroid[c.component]), c.cut);
    EXPECT_EQ(ctx.tree.node(0).son, -1);
    EXPECT_EQ(ctx.tree.props(0).OptComponentNbr, c.component);
    EXPECT_EQ(ctx.tree.props(0).fissionDistance, c.fission);
    EXPECT_EQ(ctx.tree.heapTop, 2u);
    EXPECT_TRUE(sets::inMegaSet(0, ctx.cart.leafNodeSet));
    expectChild(1, c.first);
    expectChild(2, c.second);
  }
}

TEST_F(CartDivisionTest, ALeafIsSearchedOnceAndItsStoredDivisionIsValuedByTheResponseChecker) {
  // Both halves are counted against the parent's 4 events when the leaf is searched (1 bit), while the
  // checker takes each child's own radius (two pure leaves).
  start({.method = 0, .setCriterion = informationRadius, .featureCriterion = informationRadius});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.search.distMax, 1.0);

  resetSearch();
  ctx.tree.step = 2;
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.search.distMax, double(2.0L * double(pureRadius)));
  EXPECT_EQ(ctx.tree.heapTop, 2u);
  EXPECT_EQ(ctx.cart.globComponentNbr, 0);
}

TEST_F(CartDivisionTest, DifferentCriteriaValueTheLeafWithTheSetChoiceCriterion) {
  // The feature choice by recognition error cuts component 0; the set choice values that cut by distortion.
  start({.method = 0, .setCriterion = distortion, .featureCriterion = recognitionError});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.cart.globComponentNbr, 0);
  EXPECT_EQ(ctx.search.distMax, double(4 * static_cast<long double>(ctx.tree.props(0).meanDistance) - 24));
}

// The walk enters each node as a recursion would, adding its name to the call chain: a message at a leaf
// below the root quotes one ">FeaturesTreeInspector" for every node on the way.
TEST_F(CartDivisionTest, TheCallChainGrowsWithTheNodesTheWalkEnters) {
  start({.method = 0, .setCriterion = distortion, .featureCriterion = recognitionError});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  NodesFix(ctx, 0, ">test");

  resetSearch();
  ctx.tree.step = 2;
  ctx.criteria.SetChoiceDivisionEvaluation = nullptr;
  platform.dialogs().expect(DlgType::Plain, "variable \">test>FeaturesInspectTree>FeaturesTreeInspector"
                                            ">FeaturesTreeInspector\" has been not evaluated");
  EXPECT_THROW(FeaturesInspectTree(ctx, 0, ">test", 0), ProgramHalt);
}

TEST_F(CartDivisionTest, ACutWritesTheFirstHalfUpwardAndTheSecondDownwardAndAnEqualValueGoesFirst) {
  loadEvents(column({3, 1, 2, 5, 2}));
  startTree();
  prepareDivisions({.method = 0});
  EXPECT_EQ(cut(5, 0, 2.0), (std::vector<std::int64_t>{2, 3, 3, 2}));
  EXPECT_EQ(ctx.tree.wbl, (TlwArr{1, 2, 4, 3, 0}));
  EXPECT_EQ(ctx.tree.sbl, (TlwArr{0, 1, 2, 3, 4})) << "a cut only writes the work list";
}

TEST_F(CartDivisionTest, TheCutValueIsTheCentroidRoundedToA64BitReal) {
  // The root's centroid is 1 - 2^-62, which rounds to 1: the two events of value 1 go to the first half.
  loadEvents(column({2, 1, 1, -std::ldexp(1.0f, -60)}));
  startTree();
  prepareDivisions({.method = 0});
  ASSERT_LT(ctx.tree.props(0).centroid[0], 1.0L);
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.tree.props(1).cardinal, 3u);
  EXPECT_EQ(ctx.tree.props(2).cardinal, 1u);
}

TEST_F(CartDivisionTest, EqualGainsKeepTheLowerComponent) {
  loadEvents({{0, 5, 0}, {1, 5, 1}, {9, 5, 9}, {10, 5, 10}});
  startTree();
  prepareDivisions({.method = 0});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.cart.globComponentNbr, 0);
}

TEST_F(CartDivisionTest, AComponentThatCannotCutTheRootLeavesTheFeatureSetInStepOneOnly) {
  // Component 1 is constant: every event falls into its first half.
  loadEvents({{0, 5}, {1, 5}, {9, 5}, {10, 5}});
  startTree();
  prepareDivisions({.method = 0});
  ctx.tree.step = 2;
  FindBestFeature(ctx, 0, 4, 0, 3, classifierTables(ctx, -1), ctx.cart.componentNbr, ctx.cart.deltaIRGlob,
                  ">t");
  EXPECT_TRUE(sets::inMegaSet(1, ctx.sets.featureMegaSet));

  ctx.tree.step = 1;
  ctx.cart.deltaIRGlob = -std::numeric_limits<double>::infinity();
  FindBestFeature(ctx, 0, 4, 0, 3, classifierTables(ctx, -1), ctx.cart.componentNbr, ctx.cart.deltaIRGlob,
                  ">t");
  EXPECT_TRUE(ctx.cart.featureFound);
  EXPECT_EQ(ctx.cart.componentNbr, 0);
  EXPECT_FALSE(sets::inMegaSet(1, ctx.sets.featureMegaSet));
  EXPECT_EQ(ctx.measures.featureComponents, (std::vector<std::uint32_t>{0}));
}

TEST_F(CartDivisionTest, ValuesThatAreNotNumbersGoToTheSecondHalfWithoutWrappingTheFirstHalfsRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  loadEvents({{0, nan}, {1, nan}, {9, nan}, {10, nan}});
  startTree();
  prepareDivisions({.method = 0});
  EXPECT_EQ(cut(4, 1, 5.0), (std::vector<std::int64_t>{-1, 0, 0, 4}));

  // The feature search passes such a component over, and in step 1 drops it; no message.
  FindBestFeature(ctx, 0, 4, 0, 3, classifierTables(ctx, -1), ctx.cart.componentNbr, ctx.cart.deltaIRGlob,
                  ">t");
  EXPECT_EQ(ctx.cart.componentNbr, 0);
  EXPECT_FALSE(sets::inMegaSet(1, ctx.sets.featureMegaSet));
}

TEST_F(CartDivisionTest, WithoutAClassifierNothingIsCountedWhateverTheTraining) {
  loadEvents({{0, 0}, {0, 12}, {2, 0}, {2, 12}}, {"aabb"});
  startTree();
  rootStatistics();
  prepareDivisions({.method = 0});
  ctx.form1.RadioGroup27.setItemIndex(1);
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_EQ(ctx.cart.globComponentNbr, 1);
  EXPECT_EQ(ctx.measures.featureComponents, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(CartDivisionTest, ALeafWhoseEveryCutLosesStillGetsItsLeastLosingCut) {
  // By "mean distance" both cuts of this rectangle lose: the halves' mean distances add up to more than the
  // root's. The cut of component 0 loses less.
  loadEvents({{0, 0}, {0, 2}, {2.2f, 0}, {2.2f, 2}});
  startTree();
  prepareDivisions({.method = 0, .distortionMeasure = meanDistance});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_TRUE(ctx.search.nodeFound);
  EXPECT_LT(ctx.search.distMax, 0.0);
  EXPECT_EQ(ctx.cart.globComponentNbr, 0);
  EXPECT_EQ(ctx.tree.node(0).son, -1);
}

TEST_F(CartDivisionTest, ALeafBelowTheIsolationThresholdGetsNoTrialUntilTheThresholdFalls) {
  start({.method = 0, .rareEventNbr1 = 5});
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_FALSE(ctx.search.nodeFound);
  EXPECT_EQ(ctx.tree.node(0).son, 0);
  EXPECT_EQ(ctx.tree.heapTop, 0u);

  ctx.search.rareEventNbr1 = 4;
  FeaturesInspectTree(ctx, 0, ">test", 0);
  EXPECT_TRUE(ctx.search.nodeFound);
  EXPECT_EQ(ctx.tree.node(0).son, -1);
}

// A supervised cut of a large node runs on the kernels' threads, its halves' categories counted in pieces:
// the same halves in the work list and the same counts as the cut one event after the other, for a node of
// the whole list, one inside it and one whose halves are too small to count in pieces; and where an event's
// value has no code within the level, or an event lies beyond the values, the same report with the same
// counts and work list left.
TEST_F(CartDivisionTest, ASupervisedCutOnSeveralThreadsGivesTheHalvesAndCountsOfOneEventAfterTheOther) {
  const std::size_t n = 300'000;
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> value(0, 1);
  std::vector<std::vector<float>> rows(n, std::vector<float>(2));
  std::string values;
  for (std::size_t e = 0; e < n; ++e) {
    rows[e] = {value(rng), value(rng)};
    values.push_back("abcde"[rng() % 5]);
  }
  loadEvents(rows, {values});
  startTree();
  rootStatistics();
  prepareDivisions({.method = 0, .setCriterion = recognitionError, .featureCriterion = recognitionError});
  ASSERT_EQ(ctx.form1.RadioGroup27.ItemIndex(), 1);
  shuffleOnEightThreads(rng);
  using Fault = CountFault;
  const CountCase cases[] = {{0, std::uint32_t(n - 1), Fault::none},
                             {12'345, 250'000, Fault::none},
                             {1'000, 20'000, Fault::none},
                             {0, std::uint32_t(n - 1), Fault::codeBeyondLevel},
                             {7, 280'000, Fault::eventBeyondValues}};
  struct Outcome {
    std::vector<std::int64_t> cut;
    THist first, second, node;
    TlwArr wbl;
    std::vector<std::string> reports;
  };
  for (const CountCase& c : cases) {
    const int index = int(&c - cases);
    plantCountFault(1, c.fault);
    Outcome outcomes[2];
    for (bool plain : {true, false}) {
      ctx.kernels.plainForms = plain;
      ctx.tree.wbl.assign(ctx.tree.wbl.size(), 7u);
      const std::size_t shown = platform.dialogs().shown().size();
      // The faulty cut is reported, then its halves that do not square with the node.
      if (c.fault != Fault::none)
        platform.dialogs()
            .expect(DlgType::Plain, "CARTsetDivider proc.")
            .expect(DlgType::Plain, "Error 57")
            .expect(DlgType::Plain, "Error31");
      std::int64_t hb1 = 0, lb2 = 0;
      std::uint32_t k1 = 0, k2 = 0;
      try {
        CARTsetDivider(ctx, c.hb - c.lb + 1, c.lb, c.hb, 1, hb1, lb2, k1, k2, ctx.cart.NodeHist_glob,
                       classifierTables(ctx, 0), 0.375, ">test");
      } catch (const ProgramHalt&) {
      }
      std::vector<std::string> reports;
      for (std::size_t d = shown; d < platform.dialogs().shown().size(); ++d)
        reports.push_back(platform.dialogs().shown()[d].text);
      outcomes[plain] = {{hb1, lb2, k1, k2},     ctx.cart.tempHist1, ctx.cart.tempHist2,
                         ctx.cart.NodeHist_glob, ctx.tree.wbl,       reports};
    }
    mendCountFault(1);
    const Outcome& fast = outcomes[false];
    const Outcome& plain = outcomes[true];
    EXPECT_EQ(fast.reports.size(), c.fault == Fault::none ? 0u : 3u) << "case " << index;
    EXPECT_EQ(fast.reports, plain.reports) << "case " << index;
    EXPECT_EQ(fast.cut, plain.cut) << "case " << index;
    EXPECT_EQ(fast.first, plain.first) << "case " << index;
    EXPECT_EQ(fast.second, plain.second) << "case " << index;
    EXPECT_EQ(fast.node, plain.node) << "case " << index;
    EXPECT_TRUE(fast.wbl == plain.wbl) << "case " << index;
  }
  EXPECT_GT(ctx.kernels.pool.helpers(), 0u);
}

} // namespace
} // namespace tesmar::engine
