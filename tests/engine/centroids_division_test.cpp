/*
 * Checks one 2-means division in detail, then the choice of the next leaf to divide. Small columns
 * of numbers are loaded as events, so each expected centroid, mean distance and event order can be
 * worked out by hand. A division takes its initial centroids from LookForInitialCentroids, is
 * settled by FindBestDivision and is hung into the tree by treeConstructor; the results pass
 * between them in ctx.division. Some tests call DivideSet directly to reach a single pass with an
 * empty set, and the last ones grow a second step on top of a stored first division.
 */
#include "engine/division/centroids_division.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "division_fixture.hpp"
#include "engine/tree/tree_constructor.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;
using testing::RunOptions;

using namespace testing::items;

// The tests share one order of calls: start loads events and options, divide works on a node and
// leaves its result in ctx.division, and divideAndStore also makes the two sons. A later divide
// overwrites that result, so it has to be read or stored first.
class CentroidsDivisionTest : public DivisionTest {
public:
  // Only the first category variable decides whether root statistics are made; with the default
  // empty strings the tests run on distances alone. The statistics come before prepareDivisions.
  void start(const std::vector<std::vector<float>>& rows, const std::array<std::string, 4>& caths = {},
             const RunOptions& o = {.method = centroids}) {
    loadEvents(rows, caths);
    startTree();
    if (!caths[0].empty())
      rootStatistics();
    prepareDivisions(o);
  }

  // The 2-means division of node s from the initial centroids, as the run makes it.
  void divide(std::uint32_t s) {
    // d is a reference into the context: LookForInitialCentroids leaves the initial centroids in
    // v1 and v2, and FindBestDivision then replaces them with the settled ones.
    DivisionResult& d = ctx.division;
    ASSERT_TRUE(LookForInitialCentroids(ctx, s));
    const TnodeProps& p = ctx.tree.props(s);
    // The node's own bounds p.lb and p.hb limit the work to its stretch of the event order, so a
    // son is divided the same way as the root.
    FindBestDivision(ctx, s, d.v1, d.v2, p.lb, p.hb, d.meanDistance1, d.meanDistance2, d.iterNbr, d.hb1glob,
                     d.lb2glob, d.k1, d.k2, ">test");
  }

  void divideAndStore(std::uint32_t s) {
    divide(s);
    const DivisionResult& d = ctx.division;
    // The bounds go in as the end of the first set and the start of the second, which with the
    // node's own lb and hb describe both sons completely.
    ASSERT_TRUE(treeConstructor(ctx, s, std::uint32_t(d.hb1glob), std::uint32_t(d.lb2glob), d.v1, d.v2,
                                double(d.meanDistance1), double(d.meanDistance2), d.iterNbr, d.k1, d.k2,
                                false, 0, ">test"));
  }
};

TEST_F(CentroidsDivisionTest, TwoPassesSettleTheDivisionOfTwoClusters) {
  // Centroid 5, deviation sqrt(20.5): the first pass splits {0, 1} from {9, 10}, the second moves nothing.
  start(column({0, 1, 9, 10}));
  // The initial centroids are about 0.47 and 9.53. The first pass moves them to 0.5 and 9.5, and
  // the second finds the same sets, which ends the division and is counted too.
  divide(0);
  const DivisionResult& d = ctx.division;
  EXPECT_EQ(d.iterNbr, 2);
  EXPECT_EQ(ctx.tree.props(0).nodeStDev[0], double(std::sqrt(20.5L)));
  EXPECT_EQ(d.v1[0], 0.5L);
  EXPECT_EQ(d.v2[0], 9.5L);
  EXPECT_EQ(d.meanDistance1, 0.5L);
  EXPECT_EQ(d.meanDistance2, 0.5L);
  EXPECT_EQ((std::vector<std::int64_t>{d.hb1glob, d.lb2glob, d.k1, d.k2}),
            (std::vector<std::int64_t>{1, 2, 2, 2}));
  // The first set fills the node's stretch from its low end upwards and the second from its high
  // end downwards, so event 2 lands at position 3 and event 3 at position 2.
  EXPECT_EQ(ctx.tree.sbl, (TlwArr{0, 1, 3, 2})) << "the second set lies in reverse order";
  EXPECT_EQ(ctx.twoMeans.totalIterNbr, 2u);
  EXPECT_EQ(ctx.form1.Label128.Caption(), "2");
}

TEST_F(CentroidsDivisionTest, EqualDistancesGoToTheSideOppositeToThePreviousEventsAcrossDivisions) {
  // With a multiplier of 0 both initial centroids are the centroid 0, so both events are ties.
  struct Case {
    char alloc;
    std::vector<std::uint32_t> first, second;
  };
  // The value in alloc before the division decides the first tie: after 'b' event 0 goes to the
  // first set, after 's' to the second. The next tie then takes the other side.
  for (const Case& c : {Case{'b', {0}, {1}}, Case{'s', {1}, {0}}}) {
    SCOPED_TRACE(c.alloc);
    start(column({-1, 1}), {}, {.method = centroids, .multStdDev = 0});
    // Set after start and before the division, so it stands for the last tie of an earlier
    // division.
    ctx.twoMeans.alloc = c.alloc;
    divideAndStore(0);
    EXPECT_EQ(eventsOf(1), c.first);
    EXPECT_EQ(eventsOf(2), c.second);
  }
}

TEST_F(CentroidsDivisionTest, IdenticalEventsAlternateBetweenTheSets) {
  start(column({5, 5, 5, 5, 5}));
  divide(0);
  const DivisionResult& d = ctx.division;
  // The deviation is 0, so both centroids start at 5 and are still 5 after one pass, which settles
  // it. A second pass would start from 's' and turn the sides round, giving 2 and 3 events.
  EXPECT_EQ(d.iterNbr, 1);
  EXPECT_EQ((std::vector<std::uint32_t>{d.k1, d.k2}), (std::vector<std::uint32_t>{3, 2}));
  // Events 0, 2 and 4 fill positions 0 to 2; events 1 and 3 go to the second set, written from
  // position 4 down.
  EXPECT_EQ(ctx.tree.sbl, (TlwArr{0, 2, 4, 3, 1}));
  EXPECT_EQ(ctx.twoMeans.alloc, 's');
}

TEST_F(CentroidsDivisionTest, AnEmptySetIsAskedAboutAndYesCountsItAsOneEvent) {
  // The node over positions 2..3 with both events nearer to the second centroid.
  start(column({0, 0, 7, 8}));
  // The root made by start covers all four events, so its bounds and cardinal are narrowed by hand
  // to the events 7 and 8.
  TnodeProps& node = ctx.tree.props(0);
  node.lb = 2;
  node.hb = 3;
  node.cardinal = 2;
  DivisionResult& d = ctx.division;
  // The distances are 993 and 992 to the first centroid against 7 and 8 to the second, so the
  // first set stays empty.
  d.v1[0] = 1000;
  d.v2[0] = 0;
  platform.dialogs().expect(DlgType::Box, "Error 11, step=1", Btn::Yes);
  DivideSet(ctx, 2, 2, 3, d.hb1glob, d.lb2glob, d.v1, d.v2, ctx.twoMeans.centr1, ctx.twoMeans.centr2,
            d.meanDistance1, d.meanDistance2, d.k1, d.k2, ">test");
  // The empty set ends at 1, one below the node's lb of 2, and k1 is 1 although no event is there.
  EXPECT_EQ((std::vector<std::int64_t>{d.hb1glob, d.lb2glob, d.k1, d.k2}),
            (std::vector<std::int64_t>{1, 2, 1, 2}));
  EXPECT_EQ(ctx.twoMeans.centr1[0], 0.0L);
  EXPECT_EQ(d.meanDistance1, 0.0L);
  EXPECT_EQ(ctx.twoMeans.centr2[0], 7.5L);
  // The distances are measured to the centroid the pass started with, not to the new one: (7 + 8)
  // / 2 = 7.5 from 0, where 7.5 as centre would give 0.5.
  EXPECT_EQ(d.meanDistance2, 7.5L);

  // The new centroids went to centr1 and centr2, so v1 and v2 can serve again for the same empty
  // set, now answered with No.
  platform.dialogs().expect(DlgType::Box, "Error 11, step=1", Btn::No);
  EXPECT_THROW(DivideSet(ctx, 2, 2, 3, d.hb1glob, d.lb2glob, d.v1, d.v2, ctx.twoMeans.centr1,
                         ctx.twoMeans.centr2, d.meanDistance1, d.meanDistance2, d.k1, d.k2, ">test"),
               ProgramHalt);
}

TEST_F(CentroidsDivisionTest, AnEmptyFirstSetAtPositionZeroIsExplainedAndStopsTheDivision) {
  // An empty first set ends one below lb, and below position 0 there is no position, hence the
  // overflow. The dialog is compared as a whole, so the spelling and line breaks here are part of
  // the expectation.
  const std::string multiplier =
      "Some unexpected error  \"Integer overflow\" in the procedure \"Summer\" occuread. "
      "Check whether the\r\n\r\n\"&Options\\&Set-picking && processing methods\\ Initial "
      "centroids - stand. dev. multipier\"\r\n\r\n(var multStdDev) is not too small!\r\n"
      "\r\nstep=1\r\nmultStdDev= 1.00000000000000E+0000\r\nfirstSet=0\r\ncurrIdx=0\r\n";
  const std::string firstCentroids =
      "Procedure \"Summer\"; Error \"Integer overflow\" may be caused by wrong "
      "\"first centroids\" read from tree\r\nUncheck the Read first centroids and "
      "try again\r\nvar firstSet=0; currIdx=0";
  for (bool readFirst : {false, true}) {
    start(column({0, 1, 9, 10}));
    // This box alone selects which of the two explanations is shown; the events and centroids are
    // the same in both rounds.
    ctx.form1.CheckBox16.setChecked(readFirst);
    DivisionResult& d = ctx.division;
    d.v1[0] = 1000;
    d.v2[0] = 0;
    platform.dialogs().expectExact(DlgType::Plain, "Error 39\r\n" +
                                                       (readFirst ? firstCentroids : multiplier) +
                                                       "\r\nEnd of the error 39 description.");
    EXPECT_THROW(DivideSet(ctx, 4, 0, 3, d.hb1glob, d.lb2glob, d.v1, d.v2, ctx.twoMeans.centr1,
                           ctx.twoMeans.centr2, d.meanDistance1, d.meanDistance2, d.k1, d.k2, ">test"),
                 OverflowError);
  }
}

TEST_F(CentroidsDivisionTest, ADivisionThatNeverSettlesStopsAtThePassLimitWithItsLastPartition) {
  // One NaN makes the sums over its set NaN, and since NaN is unequal even to itself, comparing
  // old and new centroids can't find them equal.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  start(column({nan, 1, 2}));
  // Node 0 is divided twice without being stored, so its bounds stay as they were while the run's
  // pass count adds up to 131070.
  for (int division = 1; division <= 2; ++division) {
    platform.dialogs().expect(DlgType::Plain, "did not settle in 65535 passes");
    divide(0);
    const DivisionResult& d = ctx.division;
    EXPECT_EQ(d.iterNbr, passLimit);
    EXPECT_EQ(d.k1 + d.k2, 3u);
    EXPECT_EQ(d.lb2glob - d.hb1glob, 1);
    EXPECT_EQ(ctx.twoMeans.totalIterNbr, std::uint32_t(division) * passLimit)
        << "the run's count goes beyond 16 bits";
  }
}

TEST_F(CentroidsDivisionTest, TheInitialCentroidsLieMultStdDevDeviationsFromTheNodesCentroid) {
  start({{0, 10}, {2, 10}, {4, 10}, {6, 10}}, {}, {.method = centroids, .multStdDev = 0.5f});
  // A step other than the starting one, to show that nodeStep takes the current step.
  ctx.tree.step = 3;
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  const DivisionResult& d = ctx.division;
  const long double sd = std::sqrt(5.0L);
  EXPECT_EQ(ctx.tree.props(0).nodeStDev[0], double(sd));
  EXPECT_EQ(ctx.tree.props(0).nodeStDev[1], 0.0);
  EXPECT_EQ(ctx.tree.props(0).nodeStep, 3);
  // The first component has mean 3 and variance (9 + 1 + 1 + 9) / 4 = 5, so the centroids lie near
  // 1.88 and 4.12. The deviation is rounded to double first, as the node stores it, or the exact
  // comparison would fail.
  EXPECT_EQ(d.v1[0], 3 - 0.5L * double(sd));
  EXPECT_EQ(d.v2[0], 3 + 0.5L * double(sd));
  // A component without spread gives both centroids the same value, so it doesn't help to separate
  // the events.
  EXPECT_EQ(d.v1[1], 10.0L);
  EXPECT_EQ(d.v2[1], 10.0L);
}

// 0, 0, 4, 4, 0, 4 (cluster L, all "x") and 100, 110 (cluster R, "x" and "y"). The root divides into L, mean
// distance 2, and R, mean distance 5. Step 2 then chooses by its criterion, and L or R divides exactly.
class CentroidsStepTwoTest : public CentroidsDivisionTest {
public:
  void stepTwo(const RunOptions& o) {
    start(column({0, 0, 4, 4, 0, 4, 100, 110}), {"xxxxxxxy"}, o);
    ctx.search.cathIRmax(1) = 1;
    divideAndStore(0);
    // The search needs both sons of the root in the tree and a cleared search state, and only
    // after it does distMaxNodeAddr name the leaf to divide.
    ctx.tree.step = 2;
    resetSearch();
    callInspectTree(ctx, 0, ">test", 0);
    ASSERT_TRUE(ctx.search.nodeFound);
    divideAndStore(ctx.tree.distMaxNodeAddr);
  }
};

TEST_F(CentroidsStepTwoTest, TheRootDividesIntoItsTwoClusters) {
  stepTwo({.method = centroids});
  // The default criterion, the sum of distances, sends step two to L, so positions 6 and 7 still
  // show the order the root's division gave them.
  EXPECT_EQ(ctx.tree.sbl[6], 7u);
  EXPECT_EQ(ctx.tree.sbl[7], 6u);
  const TnodeProps& l = ctx.tree.props(1);
  const TnodeProps& r = ctx.tree.props(2);
  EXPECT_EQ((std::vector<double>{double(l.centroid[0]), l.meanDistance, double(l.lb), double(l.hb)}),
            (std::vector<double>{2, 2, 0, 5}));
  EXPECT_EQ((std::vector<double>{double(r.centroid[0]), r.meanDistance, double(r.lb), double(r.hb)}),
            (std::vector<double>{105, 5, 6, 7}));
  EXPECT_EQ(ctx.tree.props(0).iterNbr, 2);
}

TEST_F(CentroidsStepTwoTest, EachCriterionChoosesItsLeafWhichDividesExactly) {
  struct Child {
    std::vector<std::uint32_t> events;
    long double centroid;
    double meanDistance;
    std::uint32_t recErr;
  };
  struct Case {
    const char* what;
    RunOptions options;
    std::uint32_t chosen;
    double distMax;
    Child first, second;
  };
  // The fours stand as 5, 3, 2 because the second set is written from the top of L's stretch
  // downwards.
  const Child zeros{{0, 1, 4}, 0, 0, 0}, fours{{5, 3, 2}, 4, 0, 0};
  const Child low{{6}, 100, 0, 0}, high{{7}, 110, 0, 0};
  // Dividing by ln2 turns the natural logarithms into bits; radiusL comes to about 0.131.
  const long double ln2 = std::log(2.0L);
  // L holds only "x", whose prior is 7/8: its radius is the terms of x and y against (7/8, 1/8).
  const double radiusL =
      double((double(7.0L / 8) * std::log(double(7.0L / 8) / ((1 + double(7.0L / 8)) / 2)) +
              std::log(1 / ((1 + double(7.0L / 8)) / 2)) +
              double(1.0L / 8) * std::log(double(1.0L / 8) / (double(1.0L / 8) / 2))) /
             ln2);
  // L and R compare as 2 against 5 in mean distance, 12 against 10 in sum and 0 against 1 in
  // recognition errors. The radius enters negated, so the smaller one wins the search for a
  // maximum: -0.131 against about -0.249 for R.
  const Case cases[] = {
      {"mean distance", {.method = centroids, .setCriterion = 0, .distortionMeasure = 0}, 2, 5, low, high},
      {"sum of distances",
       {.method = centroids, .setCriterion = 0, .distortionMeasure = 1},
       1,
       12,
       zeros,
       fours},
      {"recognition error", {.method = centroids, .setCriterion = 1}, 2, 1, low, high},
      {"information radius", {.method = centroids, .setCriterion = 2}, 1, -radiusL, zeros, fours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stepTwo(c.options);
    EXPECT_EQ(ctx.tree.distMaxNodeAddr, c.chosen);
    EXPECT_EQ(ctx.search.distMax, c.distMax);
    EXPECT_EQ(ctx.tree.node(c.chosen).son, 3);
    // One deviation either side of the centroid already hits the clusters, 2 - 2 and 2 + 2 in L
    // and 105 - 5 and 105 + 5 in R, so the first pass moves nothing.
    EXPECT_EQ(ctx.tree.props(c.chosen).iterNbr, 1);
    for (std::uint32_t s : {3u, 4u}) {
      SCOPED_TRACE("node " + std::to_string(s));
      const Child& expected = s == 3 ? c.first : c.second;
      const TnodeProps& p = ctx.tree.props(s);
      EXPECT_EQ(eventsOf(s), expected.events);
      EXPECT_EQ(p.cardinal, expected.events.size());
      EXPECT_EQ(p.centroid[0], expected.centroid);
      EXPECT_EQ(p.meanDistance, expected.meanDistance);
      EXPECT_EQ(p.cathRecErr(1), expected.recErr);
    }
  }
}

} // namespace
} // namespace tesmar::engine
