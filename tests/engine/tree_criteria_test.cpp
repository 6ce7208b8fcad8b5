#include "engine/division/criteria.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tree/tree_constructor.hpp"
#include "tree_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TreeTest;

// The events 0, 2, 10, 12 with the values a, a, b, b. The root: centroid 6, distance sum 20, mean distance 5;
// its majority value is b (the tie goes to the higher code), with 2 errors, and its radius is 0.
class CriteriaTest : public TreeTest {
public:
  CriteriaTest() {
    loadEvents(column({0, 2, 10, 12}), {"aabb"});
    startTree();
    rootStatistics();
    ctx.tree.step = 1;
  }

  // The division of the root into bl[0..1] and bl[2..3]; it refers to its arguments.
  TDivision rootDivision(const TlwArr& bl, const THist& half1, const THist& half2) {
    return {.n = 4,
            .TempHist1 = half1,
            .TempHist2 = half2,
            .FeatureLevelNbr = 2,
            .Pb = ctx.stats.cath(1).Pb,
            .k1 = 2,
            .k2 = 2,
            .lb0 = 0,
            .hb0 = 3,
            .hb1 = 1,
            .lb2 = 2,
            .nodeAddr = 0,
            .classifier = ctx.form1.RadioGroup24,
            .bl = bl};
  }

  double gain(TDivisionEvaluation criterion, const TlwArr& bl, const THist& half1, const THist& half2) {
    return criterion(ctx, rootDivision(bl, half1, half2), ">test");
  }
};

TEST_F(CriteriaTest, TheRootIsValuedAsTheGainsStartFromIt) {
  const TnodeProps& root = ctx.tree.props(0);
  EXPECT_EQ(root.meanDistance, 5.0);
  EXPECT_EQ(root.maxCath(1), 2);
  EXPECT_EQ(root.cathRecErr(1), 2u);
  EXPECT_EQ(root.cathIr(1), 0.0);
}

TEST_F(CriteriaTest, EachCriterionValuesADivisionOfItsHalves) {
  const int mean = 0;
  const int sum = 1;
  struct Case {
    const char* what;
    TDivisionEvaluation criterion;
    int measure;
    TlwArr bl;
    THist half1, half2;
    double gain;
  };
  const Case cases[] = {
      // The cut at the mean: {0, 2} and {10, 12}, each with distance sum 2 about its centroid.
      {"distortion, sum", DivisionEvaluation_distortion, sum, {0, 1, 3, 2}, {0, 2, 0}, {0, 0, 2}, 20 - 4},
      {"distortion, mean", DivisionEvaluation_distortion, mean, {0, 1, 3, 2}, {0, 2, 0}, {0, 0, 2}, 5 - 2},
      // {0, 10} and {2, 12}: the halves' means add up to more than the parent's.
      {"distortion, sum, no gain", DivisionEvaluation_distortion, sum, {0, 2, 1, 3}, {0, 1, 1}, {0, 1, 1}, 0},
      {"distortion, mean, a loss",
       DivisionEvaluation_distortion,
       mean,
       {0, 2, 1, 3},
       {0, 1, 1},
       {0, 1, 1},
       -5},
      {"errors", DivisionEvaluation_Err, mean, {0, 1, 3, 2}, {0, 2, 0}, {0, 0, 2}, 2},
      {"errors unchanged", DivisionEvaluation_Err, mean, {0, 2, 1, 3}, {0, 1, 1}, {0, 1, 1}, 0},
      // Each pure half, counted against the parent's 4 events, has a radius of half a bit.
      {"radius", DivisionEvaluation_IR, mean, {0, 1, 3, 2}, {0, 2, 0}, {0, 0, 2}, 1},
  };
  for (const Case& c : cases) {
    ctx.form1.RadioGroup4.setItemIndex(c.measure);
    EXPECT_EQ(gain(c.criterion, c.bl, c.half1, c.half2), c.gain) << c.what;
  }
  // Halves with the prior's own distribution still gain, counted against the parent's events.
  EXPECT_GT(gain(DivisionEvaluation_IR, {0, 2, 1, 3}, {0, 1, 1}, {0, 1, 1}), 0);
}

TEST_F(CriteriaTest, ResponseCheckersValueAStoredTrialFromItsChildren) {
  ctx.tree.sbl = {0, 1, 3, 2};
  ASSERT_TRUE(treeConstructor(ctx, 0, 1, 2, {1}, {11}, 1.0, 1.0, 0, 2, 2, true, 0, ">test"));
  ctx.form1.RadioGroup4.setItemIndex(1);
  EXPECT_EQ(checkDistortion(ctx, 0), 16.0);
  ctx.form1.RadioGroup4.setItemIndex(0);
  EXPECT_EQ(checkDistortion(ctx, 0), 3.0);
  EXPECT_EQ(checkcathError<1>(ctx, 0), 2.0);
  // Each child's radius with its own 2 events: 3 - 1.5 log2(3) bits.
  EXPECT_NEAR(checkcathIR<1>(ctx, 0), 2 * (3 - 1.5 * std::log2(3.0)), 1e-15);
  // Only a node with a stored trial division has a response.
  EXPECT_THROW(checkDistortion(ctx, 1), RangeError);
  NodesFix(ctx, 0, ">test");
  EXPECT_THROW(checkcathIR<1>(ctx, 0), RangeError);
}

// Every classifier's checkers read their own variable: the values that separate the trial's halves stand in
// variable k, the others mix them, so a checker that read another variable would value the trial 0.
class EveryClassifier : public testing::TreeTest, public ::testing::WithParamInterface<int> {
public:
  EveryClassifier() {
    std::array<std::string, 4> caths{"abab", "abab", "abab", "abab"};
    caths[std::size_t(GetParam() - 1)] = "aabb";
    loadEvents(column({0, 2, 10, 12}), caths);
    startTree();
    rootStatistics();
    ctx.tree.step = 1;
    ctx.tree.sbl = {0, 1, 3, 2};
  }
};

TEST_P(EveryClassifier, TheCheckersOfItsVariableValueTheTrial) {
  ASSERT_TRUE(treeConstructor(ctx, 0, 1, 2, {1}, {11}, 1.0, 1.0, 0, 2, 2, true, 0, ">test"));
  const TResponseChecker error[] = {checkcathError<1>, checkcathError<2>, checkcathError<3>,
                                    checkcathError<4>};
  const TResponseChecker radius[] = {checkcathIR<1>, checkcathIR<2>, checkcathIR<3>, checkcathIR<4>};
  for (int k = 1; k <= 4; ++k) {
    const bool own = k == GetParam();
    EXPECT_EQ(error[k - 1](ctx, 0), own ? 2.0 : 0.0) << k;
    EXPECT_NEAR(radius[k - 1](ctx, 0), own ? 2 * (3 - 1.5 * std::log2(3.0)) : 0.0, 1e-15) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Classifiers, EveryClassifier, ::testing::Values(1, 2, 3, 4));

TEST_F(CriteriaTest, TheOptionsBindTheCriteriaAndCheckersByTable) {
  EXPECT_EQ(divisionEvaluationFor(0), &DivisionEvaluation_distortion);
  EXPECT_EQ(divisionEvaluationFor(1), &DivisionEvaluation_Err);
  EXPECT_EQ(divisionEvaluationFor(2), &DivisionEvaluation_IR);
  EXPECT_EQ(divisionEvaluationFor(-1), nullptr);
  EXPECT_EQ(divisionEvaluationFor(3), nullptr);
  struct Case {
    int criterion, classifier;
    TResponseChecker checker;
  };
  const Case cases[] = {
      {0, -1, checkDistortion},  {0, 3, checkDistortion}, {1, 0, checkcathError<1>},
      {1, 3, checkcathError<4>}, {2, 1, checkcathIR<2>},  {1, -1, nullptr},
      {2, 4, nullptr},           {3, 0, nullptr},         {-1, 0, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(responseCheckerFor(c.criterion, c.classifier), c.checker) << c.criterion << " " << c.classifier;
}

TEST_F(CriteriaTest, AnUnboundCriterionEndsTheProgramThroughError46) {
  const THist h1{0, 2, 0};
  const THist h2{0, 0, 2};
  const TlwArr bl{0, 1, 3, 2};
  const TDivision d = rootDivision(bl, h1, h2);
  platform.dialogs().expect(DlgType::Plain,
                            "Probably the procedure variable \"FeaturesChoiceDivisionEvaluation\" "
                            "has been not evaluated. You must click proper value in radiogroup "
                            "\"Kind of features choice criterion\"");
  EXPECT_THROW(guardCriterion(ctx, "FeaturesChoiceDivisionEvaluation", ctx.form1.RadioGroup23,
                              [&] { return callFeaturesChoiceDivisionEvaluation(ctx, d, ">test"); }),
               ProgramHalt);
  EXPECT_THROW(callSetChoiceDivisionEvaluation(ctx, d, ">test"), RunError);
  EXPECT_THROW(callResponseChecker(ctx, 0), RunError);

  // A classifier without an item names no category: the criterion fails and error46 reports it.
  ctx.criteria.SetChoiceDivisionEvaluation = DivisionEvaluation_Err;
  ctx.form1.RadioGroup24.setItemIndex(-1);
  platform.dialogs().expect(DlgType::Plain, "\"SetChoiceDivisionEvaluation\"");
  EXPECT_THROW(guardCriterion(ctx, "SetChoiceDivisionEvaluation", ctx.form1.RadioGroup22,
                              [&] { return callSetChoiceDivisionEvaluation(ctx, d, ">test"); }),
               ProgramHalt);
}

} // namespace
} // namespace tesmar::engine
