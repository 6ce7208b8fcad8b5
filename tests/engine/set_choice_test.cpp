#include "engine/division/set_choice.hpp"

#include <gtest/gtest.h>

#include "division_fixture.hpp"
#include "engine/division/cart_like.hpp"
#include "engine/division/feature_search.hpp"
#include "engine/tree/tree_constructor.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;

using namespace testing::items;

TEST(SetChoiceBinding, EachMethodAndCriterionBindsItsStrategy) {
  struct Case {
    int method;
    bool cartLike;
    int criterion, classifier;
    TInspectTree strategy;
  };
  const Case cases[] = {
      {0, false, 2, 3, FeaturesInspectTree},
      {0, true, 0, -1, FeaturesInspectTree},
      {1, true, 1, 0, CARTlike},
      {1, false, 0, -1, DistancesInspectTree},
      {1, false, 1, 0, cathErrorInspectTree<1>},
      {1, false, 1, 3, cathErrorInspectTree<4>},
      {1, false, 2, 1, cathIRInspectTree<2>},
      {1, false, 2, -1, nullptr},
      {1, false, 3, 0, nullptr},
      {2, false, 0, 0, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inspectTreeFor(c.method, c.cartLike, c.criterion, c.classifier), c.strategy)
        << c.method << c.cartLike << c.criterion << c.classifier;
}

// A hand-built tree: 0 -> 1, 2 fixed; 1 -> 3, 4 fixed; a trial division of 2 into 5 and 6. The leaves, in
// pre-order, are 3, 4 and 2; the trial children are never valued.
class SetChoiceTest : public DivisionTest {
public:
  struct Leaf {
    std::uint32_t cardinal = 0;
    double meanDistance = 0;
    std::uint32_t recErr = 0;
    double ir = 0;
  };

  SetChoiceTest() {
    TreeStore& t = ctx.tree;
    resizeNodeHeap(t, 7, 3);
    resizeNodeProps(t, 7, 1);
    t.nodeHeap = {{1, 0}, {3, 2}, {-5, 0}, {0, 4}, {0, 0}, {0, 6}, {0, 0}};
    for (std::uint32_t s : {5u, 6u}) {
      t.props(s).cardinal = 1000;
      t.props(s).meanDistance = 1000;
    }
  }

  // Values leaves 3, 4, 2 with leaves and runs the strategy of criterion and classifier; the chosen leaf, or
  // nothing.
  std::optional<std::uint32_t> choose(const std::array<Leaf, 3>& leaves, int criterion, int measure = 0,
                                      std::int32_t threshold = 0) {
    const std::uint32_t nodes[] = {3, 4, 2};
    for (std::size_t i = 0; i < 3; ++i) {
      TnodeProps& p = ctx.tree.props(nodes[i]);
      p.cardinal = leaves[i].cardinal;
      p.meanDistance = leaves[i].meanDistance;
      p.cathRecErr(2) = leaves[i].recErr;
      p.cathIr(2) = leaves[i].ir;
    }
    ctx.form1.RadioGroup4.setItemIndex(measure);
    ctx.search.rareEventNbr1 = threshold;
    resetSearch();
    inspectTreeFor(1, false, criterion, 1)(ctx, 0, ">test", 0);
    if (!ctx.search.nodeFound)
      return std::nullopt;
    return ctx.tree.distMaxNodeAddr;
  }
};

TEST_F(SetChoiceTest, EachStrategyChoosesItsEligibleLeaf) {
  ctx.search.cathIRmax(2) = 0.6;
  const double least = leastMeanDistance;
  struct Case {
    const char* what;
    std::array<Leaf, 3> leaves;
    int criterion, measure;
    std::int32_t threshold;
    std::optional<std::uint32_t> chosen;
    double distMax;
  };
  const Case cases[] = {
      {"largest mean distance", {{{10, 2}, {2, 5}, {20, 2}}}, distortion, 0, 0, 4, 5},
      {"largest distance sum", {{{10, 2}, {2, 5}, {20, 2}}}, distortion, 1, 0, 2, 40},
      {"a large leaf with a small mean wins the sum", {{{2, 9}, {100, 1}, {2, 9}}}, distortion, 1, 0, 4, 100},
      {"equal means: the leaf met first", {{{10, 5}, {2, 5}, {20, 2}}}, distortion, 0, 0, 3, 5},
      {"below the threshold", {{{10, 2}, {2, 5}, {20, 3}}}, distortion, 0, 5, 2, 3},
      {"a negative threshold admits an empty leaf", {{{0, 2}, {2, 1}, {2, 1}}}, distortion, 0, -1, 3, 2},
      {"identical events are never chosen", {{{10, 0}, {2, least}, {20, 0}}}, distortion, 1, 0, {}, 0},
      {"nothing eligible", {{{1, 2}, {2, 5}, {3, 2}}}, distortion, 0, 4, {}, 0},
      {"largest error, the first of equals",
       {{{10, 2, 4}, {10, 2, 7}, {10, 2, 7}}},
       recognitionError,
       0,
       0,
       4,
       7},
      {"an identical leaf's error does not count",
       {{{10, 0, 9}, {10, 2, 7}, {10, 2, 1}}},
       recognitionError,
       0,
       0,
       4,
       7},
      {"smallest radius, the last of equals",
       {{{9, 2, 0, 0.5}, {9, 2, 0, 0.2}, {9, 2, 0, 0.2}}},
       informationRadius,
       0,
       0,
       2,
       -0.2},
      {"radii above the ceiling take no part",
       {{{9, 2, 0, 0.7}, {9, 2, 0, 0.65}, {9, 2, 0, 0.5}}},
       informationRadius,
       0,
       0,
       2,
       -0.5},
      {"every radius above the ceiling",
       {{{9, 2, 0, 0.7}, {9, 2, 0, 0.65}, {9, 2, 0, 0.61}}},
       informationRadius,
       0,
       0,
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(choose(c.leaves, c.criterion, c.measure, c.threshold), c.chosen);
    if (c.chosen) {
      EXPECT_EQ(ctx.search.distMax, c.distMax);
    }
  }
}

TEST_F(SetChoiceTest, ACeilingOfZeroAdmitsOnlyLeavesWithoutRadius) {
  ctx.search.cathIRmax(2) = 0;
  EXPECT_EQ(choose({{{9, 2, 0, 0.1}, {9, 2, 0, 0}, {9, 2, 0, 0.3}}}, informationRadius), 4u);
}

// Each classifier's strategy values the leaves by its own variable: there leaf 4 has the largest error and
// the smallest radius, in every other variable leaf 3 has.
TEST_F(SetChoiceTest, EachClassifiersStrategyValuesItsOwnVariable) {
  const std::uint32_t nodes[] = {3, 4, 2};
  for (int classifier = 1; classifier <= 4; ++classifier) {
    for (std::size_t i = 0; i < 3; ++i) {
      TnodeProps& p = ctx.tree.props(nodes[i]);
      p.cardinal = 10;
      p.meanDistance = 2;
      for (int k = 1; k <= 4; ++k) {
        const bool own = k == classifier;
        p.cathRecErr(k) = own ? std::array{4u, 7u, 1u}[i] : std::array{9u, 1u, 1u}[i];
        p.cathIr(k) = own ? std::array{0.5, 0.2, 0.4}[i] : std::array{0.1, 0.5, 0.5}[i];
        ctx.search.cathIRmax(k) = 0.6;
      }
    }
    for (int criterion : {recognitionError, informationRadius}) {
      SCOPED_TRACE(std::to_string(classifier) + " " + std::to_string(criterion));
      resetSearch();
      inspectTreeFor(1, false, criterion, classifier - 1)(ctx, 0, ">test", 0);
      EXPECT_TRUE(ctx.search.nodeFound);
      EXPECT_EQ(ctx.tree.distMaxNodeAddr, 4u);
    }
  }
}

// Cart-like on 0, 0, 4, 4, 0, 4 (L) and 100, 110 (R), valued by the distance sums of the stored divisions.
class CartLikeTest : public DivisionTest {
public:
  CartLikeTest() {
    loadEvents(column({0, 0, 4, 4, 0, 4, 100, 110}), {"aaaaaaab"});
    startTree(13);
    rootStatistics();
    prepareDivisions({.method = 1, .cartLike = true, .setCriterion = distortion, .distortionMeasure = 1});
  }

  // One search: the chosen leaf, or nothing.
  std::optional<std::uint32_t> search() {
    resetSearch();
    callInspectTree(ctx, 0, ">test", 0);
    if (!ctx.search.nodeFound)
      return std::nullopt;
    return ctx.tree.distMaxNodeAddr;
  }
};

TEST_F(CartLikeTest, EveryNewLeafGetsATrialDivisionOnceAndTheBestStoredDivisionIsChosen) {
  EXPECT_EQ(search(), 0u);
  EXPECT_EQ(ctx.tree.node(0).son, -1);
  NodesFix(ctx, 0, ">test");

  // Both new leaves are divided by trial: L gains its whole distance sum 12, R its 10.
  ctx.tree.step = 2;
  EXPECT_EQ(search(), 1u);
  EXPECT_EQ(ctx.search.tryDelta, 12);
  EXPECT_EQ(ctx.tree.node(1).son, -3);
  EXPECT_EQ(ctx.tree.node(2).son, -5);
  EXPECT_EQ(ctx.tree.heapTop, 6u);
  NodesFix(ctx, 1, ">test");

  // L's children hold identical events and get no trial; R's stored division is valued again, not rebuilt.
  ctx.tree.step = 3;
  EXPECT_EQ(search(), 2u);
  EXPECT_EQ(ctx.search.tryDelta, 10);
  EXPECT_EQ(ctx.tree.heapTop, 6u);
  NodesFix(ctx, 2, ">test");

  // Leaves of one event get no trial either: nothing is left to divide.
  ctx.tree.step = 4;
  EXPECT_EQ(search(), std::nullopt);
  EXPECT_EQ(ctx.tree.heapTop, 6u);
}

TEST_F(CartLikeTest, TrialDivisionsAreBuiltWhateverTheThresholdWhichOnlyLimitsTheChoice) {
  ctx.search.rareEventNbr1 = 100;
  EXPECT_EQ(search(), std::nullopt);
  EXPECT_EQ(ctx.tree.node(0).son, -1);

  ctx.search.rareEventNbr1 = -5;
  EXPECT_EQ(search(), 0u);
  EXPECT_EQ(ctx.tree.heapTop, 2u);
}

// Every node the walk enters adds ">Cartino" with the strategy's recurs to the call chain, as the recursion
// does: the second child of a divided node is entered from its elder brother.
TEST_F(CartLikeTest, TheCallChainGrowsWithTheNodesTheWalkEnters) {
  search();
  NodesFix(ctx, 0, ">test");
  ctx.tree.step = 2;
  search();
  NodesFix(ctx, 1, ">test");

  ctx.tree.step = 3;
  ctx.criteria.ResponseChecker = nullptr;
  platform.dialogs().expect(DlgType::Plain,
                            "variable \">test>CARTlike>Cartino 0 >Cartino 0 >Cartino 0  son<0\r\n"
                            "deltaCompare, ResponseChecker\" has been not evaluated");
  EXPECT_THROW(search(), ProgramHalt);
}

TEST_F(CartLikeTest, AFailureInsideTheResponseCheckerEndsTheProgram) {
  ctx.criteria.ResponseChecker = nullptr;
  platform.dialogs().expect(DlgType::Plain,
                            "son=0\r\ndeltaCompare, ResponseChecker\" has been not evaluated");
  EXPECT_THROW(search(), ProgramHalt);
}

} // namespace
} // namespace tesmar::engine
