/*
 * Checks what is computed from the events of a node: value histograms, priors, majority values,
 * errors, information radii and standard deviations. Most tests load a few events, start a tree
 * and let MakeH0Hist set the priors first, since the radius of a later node is measured against
 * them; TreeLeafSetProcess or treeConstructor then fills the node's properties. A node's events
 * are those at its places lb to hb in the work list, and its cardinal must agree with that range.
 * Expected dialogs are announced before the call that shows them.
 */
#include "engine/tree/node_statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/division/cart_division.hpp"
#include "engine/tree/histograms.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "tree_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TreeTest;

TEST(Majority, TiesGoToTheHighestCodeAndCodeZeroTakesPart) {
  struct Case {
    THist hist;
    std::uint32_t level;
    std::uint8_t code;
  };
  // The level is the last code looked at, not the size of the histogram: in the last case it is 1,
  // so code 1 wins with 9 although code 2 has 9 as well. An all-zero histogram is a tie and gives
  // the level itself.
  const Case cases[] = {
      {{0, 2, 2}, 2, 2}, {{3, 1}, 1, 0},       {{0, 0, 0}, 2, 2},
      {{0, 5, 0}, 2, 1}, {{1, 1, 1, 1}, 3, 3}, {{4, 9, 9}, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(majorityCode(c.hist, c.level), c.code);
  // Level 2 needs three entries, codes 0 to 2, and the histogram has two.
  EXPECT_THROW(majorityCode({1, 2}, 2), RangeError);
}

class StatisticsTest : public TreeTest {};

TEST_F(StatisticsTest, RootHistogramsCountTheEventsOfTheRunAndGiveThePriors) {
  loadEvents(column({0, 1, 2, 3, 4}), {"aabba", "xxyyy"});
  startTree();
  // Planted after loadEvents and startTree have fixed the value set, so z has no place in it. With
  // event 4 excluded, category 1 counts a, a, b and z, hence one event under code 0, two under 1
  // and one under 2.
  ctx.store.eventcath(1)[3] = 'z'; // outside the value set: code 0
  sets::TarrSet exclude;
  sets::includeRange(exclude, 4, 4);
  MakeH0Hist(ctx, 4, exclude, ">test");
  EXPECT_EQ(ctx.stats.cath(1).H0, (THist{1, 2, 1}));
  EXPECT_EQ(ctx.stats.cath(1).Pb, (TdbArr{0.25, 0.5, 0.25}));
  EXPECT_EQ(ctx.stats.cath(2).H0, (THist{0, 2, 2}));
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"H0ToReport"}));
  // The root's statistics come from the same histograms, with the root's own cardinal.
  EXPECT_EQ(ctx.tree.props(0).maxCath(2), 2);
  // The cardinal 5 less the largest count 2 gives 3 errors, although only 4 events were counted.
  // Category 3 is unchecked, so all 5 events are errors.
  EXPECT_EQ(ctx.tree.props(0).cathRecErr(2), 3u);
  EXPECT_EQ(ctx.tree.props(0).cathRecErr(3), 5u);

  platform.dialogs().expect(DlgType::Plain,
                            "Should be 5 events in the set free of excluded rare events, but it "
                            "was found 4 events!");
  // The event count passed in is the divisor of the priors even when it disagrees with the events
  // found: 2 / 5 = 0.4, not 2 / 4. The mismatch is reported and the work goes on.
  MakeH0Hist(ctx, 5, exclude, ">test");
  EXPECT_EQ(ctx.stats.cath(1).Pb[1], 0.4);
}

TEST_F(StatisticsTest, WithNoEventsTheRootHistogramsStopBeforeCounting) {
  loadEvents(column({0}), {"a"});
  startTree();
  // Set to zero only now because the fixture needs an event: loadEvents reads rows.at(0), and
  // startTree takes n - 1 as the root's last place, which would wrap for n = 0.
  ctx.store.readEventNbr = 0;
  EXPECT_THROW(MakeH0Hist(ctx, 0, sets::TarrSet(), ">test"), OverflowError);
  EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(StatisticsTest, WithoutClassificationOrForAnUncheckedCategoryEveryEventIsAnError) {
  loadEvents(column({0, 1, 2}), {"abb", "xyz"});
  startTree();
  rootStatistics();
  TnodeProps& root = ctx.tree.props(0);
  const double radius = root.cathIr(2);
  ctx.form1.CheckBox3.setChecked(false);
  TreeLeafSetProcess(ctx, 0, 0, ">test");
  EXPECT_EQ(root.cathRecErr(1), 1u);
  EXPECT_EQ(root.cathRecErr(2), 3u);
  EXPECT_EQ(root.cathIr(2), radius);

  // A marker value that no computation here would give, so finding it again shows that the radius
  // was left alone rather than computed anew.
  root.cathIr(1) = 0.125;
  ctx.form1.CheckBox1.setChecked(true);
  TreeLeafSetProcess(ctx, 0, 0, ">test");
  EXPECT_EQ(root.cathRecErrs, (std::array<std::uint32_t, 4>{3, 3, 3, 3}));
  EXPECT_EQ(root.cathIr(1), 0.125);
}

TEST_F(StatisticsTest, TheTermsOfTheRadiusGoToTheNodesRowWhereTheTableHasOne) {
  loadEvents(column({0, 2, 10, 12}), {"aabb", "xyxy"});
  startTree();
  rootStatistics();
  TreeStore& t = ctx.tree;
  // Node 1 is made by hand as a copy of the root narrowed to places 0 and 1, that is two events a,
  // a in category 1 and x, y in category 2.
  t.props(1) = t.props(0);
  t.props(1).cardinal = 2;
  t.props(1).hb = 1;
  TreeLeafSetProcess(ctx, 1, 1, ">test");
  const std::span<double> row = ctx.stats.cath(1).IRnodeDistrRow(1);
  // Code 0 has neither events nor prior, so its term is 0. The row keeps the raw terms, each
  // rounded to double; the radius sums them unrounded and divides by ln 2, which turns it into
  // bits.
  const TdbArr terms{0, double(IRadius(1, 0.5)), double(IRadius(0, 0.5))};
  EXPECT_EQ(TdbArr(row.begin(), row.end()), terms);
  EXPECT_EQ(t.props(1).cathIr(1), double((IRadius(1, 0.5) + IRadius(0, 0.5)) / std::log(2.0L)));

  // Category 1's table without rows: the check names that table, its terms are not kept, and the node's
  // statistics are computed all the same.
  resizeNodeIRRows(ctx.stats, 1, 0, 0);
  t.props(1).cathIr(1) = -1;
  platform.dialogs().expectExact(DlgType::Plain, ">test>TreeLeafSetProcess 1>-1");
  TreeLeafSetProcess(ctx, 1, 1, ">test");
  EXPECT_EQ(t.props(1).cathIr(1), double((IRadius(1, 0.5) + IRadius(0, 0.5)) / std::log(2.0L)));
  EXPECT_EQ(ctx.stats.cath(2).IRnodeDistrRow(1)[1], double(IRadius(0.5, 0.5)));
}

TEST_F(StatisticsTest, TheStepAtWhichEveryValueHasBeenAMajorityValueIsMarkedOnce) {
  // Values a, a, a, b, b, c: the root's majority a does not count; the first division brings a and b, the
  // second c.
  loadEvents(column({0, 1, 2, 10, 11, 20}), {"aaabbc"});
  startTree();
  rootStatistics();
  // rootStatistics has already logged its H0ToReport call, which would otherwise stand before the
  // lines expected below.
  hooks.calls.clear();
  StepPlots& plots = ctx.plots;
  plots.scale(distortionPlot).wspx = 10;
  plots.scale(radiusPlot).wspx = 20;
  plots.scale(errorPlot).wspx = 30;
  ctx.tree.step = 1;
  ASSERT_TRUE(treeConstructor(ctx, 0, 2, 3, {1}, {41.0L / 3}, 1, 1, 0, 3, 3, false, 0, ">test"));
  EXPECT_FALSE(ctx.stats.cath(1).all);
  EXPECT_TRUE(hooks.calls.empty());
  ctx.tree.step = 2;
  // Divides node 2, the events with b, b, c, into b, b and c. Only now has c been a majority
  // value, so the flag is set with step 2. Each line stands at 30 + step * wspx: 30 + 2 * 10 = 50,
  // then 70 and 90.
  ASSERT_TRUE(treeConstructor(ctx, 2, 4, 5, {10.5L}, {20}, 0.5, 0, 0, 2, 1, false, 0, ">test"));
  EXPECT_TRUE(ctx.stats.cath(1).all);
  EXPECT_EQ(ctx.stats.cath(1).AllStep, 2u);
  EXPECT_EQ(ctx.form1.Label138.Caption(), "     2");
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"VertLine Panel2 16711680 x=50 y=259",
                                                   "VertLine Panel3 16711680 x=70 y=433",
                                                   "VertLine Panel4 16711680 x=90 y=592"}));
  // A further division after the flag is set must neither draw the lines again nor move AllStep on
  // to 3.
  ctx.tree.step = 3;
  ASSERT_TRUE(treeConstructor(ctx, 1, 0, 1, {0}, {1.5L}, 0, 0.5, 0, 1, 2, false, 0, ">test"));
  EXPECT_EQ(hooks.calls.size(), 3u);
  EXPECT_EQ(ctx.stats.cath(1).AllStep, 2u);
}

TEST_F(StatisticsTest, ANodeWhoseEventsDoNotNumberItsCardinalIsReported) {
  loadEvents(column({0, 1, 2, 3}), {"abab"});
  startTree();
  rootStatistics();
  // The root's range still holds four events, so only the cardinal is wrong. The message is no
  // stop: the histogram of the four events found is kept.
  ctx.tree.props(0).cardinal = 5;
  platform.dialogs().expect(DlgType::Plain,
                            "Error50,>test>TreeLeafSetProcess>MakeHistograms.\r\n"
                            "Program error, the balance does not square,\r\nfound 4 members,\r\n"
                            "set should contain 5.");
  TreeLeafSetProcess(ctx, 0, 0, ">test");
  EXPECT_EQ(ctx.stats.cath(1).NodeHist, (THist{0, 2, 2}));
}

// A large node is counted in pieces on the kernels' threads: the same counts as one event after the other,
// for a node of the whole list, one inside it, two smaller ones and one just large enough to share; and where
// an event's value has no code within the histogram, or an event lies beyond the values, the same error with
// the same counts left.
TEST_F(StatisticsTest, ANodeCountedInPiecesGivesTheCountsOfOneEventAfterTheOther) {
  const std::size_t n = 300'000;
  std::mt19937 rng(5);
  std::array<std::string, 4> caths;
  // The categories get 3, 5 and 7 different values, so their histograms differ in size. The fourth
  // stays empty and thus unchecked, which is why only 1 to 3 are compared.
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t e = 0; e < n; ++e)
      caths[k].push_back(char("abcdefgh"[rng() % (3 + 2 * k)]));
  loadEvents(std::vector<std::vector<float>>(n, {0.0f}), caths);
  startTree();
  shuffleOnEightThreads(rng);
  using Fault = CountFault;
  // The ranges hold 300,000, 237,656, 69,001, 16,401 and 2,048 events. The two faulty ranges
  // include the planted places 200,000 and 150,000; without them no error would arise at those
  // places.
  const CountCase cases[] = {{0, std::uint32_t(n - 1), Fault::none},
                             {12'345, 250'000, Fault::none},
                             {1'000, 70'000, Fault::none},
                             {1'000, 17'400, Fault::none},
                             {1'000, 3'047, Fault::none},
                             {0, std::uint32_t(n - 1), Fault::codeBeyondLevel},
                             {7, 280'000, Fault::eventBeyondValues}};
  for (const CountCase& c : cases) {
    TnodeProps& node = ctx.tree.props(0);
    node.lb = c.lb;
    node.hb = c.hb;
    node.cardinal = c.hb - c.lb + 1;
    plantCountFault(2, c.fault);
    std::array<THist, 3> counts[2];
    bool failed[2] = {false, false};
    // The plain form runs first and its result goes to index 1, the one in pieces to index 0. Both
    // start from reset histograms, and the counts are copied even after an error, as what is left
    // then must agree too.
    for (bool plain : {true, false}) {
      ctx.kernels.plainForms = plain;
      HistReset(ctx);
      try {
        MakeHistograms(ctx, 0, ">test");
      } catch (const RangeError&) {
        failed[plain] = true;
      }
      for (int k = 1; k <= 3; ++k)
        counts[plain][std::size_t(k - 1)] = ctx.stats.cath(k).NodeHist;
    }
    // Mended before the next case, since plantCountFault keeps a copy of the tables as it finds
    // them and would otherwise keep the faulty ones.
    mendCountFault(2);
    const int index = int(&c - cases);
    EXPECT_EQ(failed[false], c.fault != Fault::none) << "case " << index;
    EXPECT_EQ(failed[true], failed[false]) << "case " << index;
    EXPECT_EQ(counts[false], counts[true]) << "case " << index;
  }
  // Without helper threads the comparison above would say nothing about counting on several
  // threads.
  EXPECT_GT(ctx.kernels.pool.helpers(), 0u);
}

TEST_F(StatisticsTest, ACutIsCountedAtAnyComponentWithoutMovingEvents) {
  // Vectors of 301 components: the cut is counted at component 300.
  std::vector<std::vector<float>> rows(4, std::vector<float>(301, 0));
  const float values[] = {5, 1, 9, 3};
  for (std::size_t e = 0; e < 4; ++e)
    rows[e][300] = values[e];
  loadEvents(rows, {"abab"});
  startTree();
  TreeStore& t = ctx.tree;
  t.sbl = {3, 2, 1, 0};
  // The sevens stand for counts left by an earlier cut. They must be gone afterwards, so all three
  // histograms are set anew and not added to.
  ctx.cart.tempHist1.assign(3, 7);
  ctx.cart.tempHist2.assign(3, 7);
  THist node(3, 7);
  std::uint32_t k1 = 0;
  std::uint32_t k2 = 0;
  Histograms(ctx, 4, 0, 3, 300, k1, k2, node, ctx.registry.cathHash(1), ctx.store.eventcath(1), 3.0, 2,
             ">test");
  EXPECT_EQ(k1, 2u); // 3 and 1 are at most 3
  EXPECT_EQ(k2, 2u);
  EXPECT_EQ(ctx.cart.tempHist1, (THist{0, 0, 2}));
  EXPECT_EQ(ctx.cart.tempHist2, (THist{0, 2, 0}));
  EXPECT_EQ(node, (THist{0, 2, 2}));
  EXPECT_EQ(t.sbl, (TlwArr{3, 2, 1, 0}));

  platform.dialogs().expect(DlgType::Plain, ">test>Histograms");
  Histograms(ctx, 5, 0, 3, 300, k1, k2, node, ctx.registry.cathHash(1), ctx.store.eventcath(1), 3.0, 2,
             ">test");
  // The components run from 0 to 300, so 301 is the first one beyond the row.
  EXPECT_THROW(Histograms(ctx, 4, 0, 3, 301, k1, k2, node, ctx.registry.cathHash(1), ctx.store.eventcath(1),
                          3.0, 2, ">test"),
               RangeError);
}

class DeviationTest : public TreeTest {
public:
  std::vector<double> sz, sk, stdev;
  // The results are preset to -1, which no sum of these events, sum of squares or deviation can
  // be, so an entry that is not written shows up. The name passed last is quoted in the error
  // message.
  void deviation() {
    sz.assign(1, -1);
    sk.assign(1, -1);
    stdev.assign(1, -1);
    nodeStandardDeviation(ctx, 0, 0, ctx.store.readEventNbr - 1, sz, sk, stdev, "TakeInitialCentroidsSTD");
  }
};

// The sum is 20 and the sum of squares 0 + 1 + 81 + 100 = 182, so the variance is 182 / 4 - 5 * 5
// = 20.5, divided by N and not by N - 1. The node also notes the step at which it was taken.
TEST_F(DeviationTest, ThePopulationDeviationOfANodesEvents) {
  loadEvents(column({0, 1, 9, 10}));
  startTree();
  ctx.tree.step = 3;
  deviation();
  EXPECT_EQ(sz[0], 20);
  EXPECT_EQ(sk[0], 182);
  EXPECT_EQ(stdev[0], std::sqrt(20.5));
  EXPECT_EQ(ctx.tree.props(0).nodeStDev[0], stdev[0]);
  EXPECT_EQ(ctx.tree.props(0).nodeStep, 3u);
}

TEST_F(DeviationTest, AVarianceBelowZeroFromRoundingIsReportedAndTakenAsZero) {
  // 100 events of 0.1: the 64-bit sums leave sk / N a little below the squared mean.
  loadEvents(std::vector<std::vector<float>>(100, {0.1f}));
  startTree();
  platform.dialogs().expect(DlgType::Plain,
                            "Error 58: Error detected in the procedure \"TakeInitialCentroidsSTD\r\n"
                            "Standard deviation <0");
  // The root of a negative variance would be NaN and would spread into whatever uses the
  // deviation, so zero is stored both in the result and in the node.
  deviation();
  EXPECT_EQ(stdev[0], 0.0);
  EXPECT_EQ(ctx.tree.props(0).nodeStDev[0], 0.0);
}

} // namespace
} // namespace tesmar::engine
