// The leaf summaries: the sort of the leaves with its order of equal counts, the cardinals graph, Tables 2,
// 3 and 9, and DelSpace.
#include <gtest/gtest.h>

#include "engine/events/category_registry.hpp"
#include "golden.hpp"
#include "platform/number_forms.hpp"
#include "reported_run.hpp"
#include "run/tables/leaf_tables.hpp"
#include "run/report/report_file.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::linesFrom;
using testing::readBytes;

// The sort moves the nodes along with their counts and does not keep the order of equal counts:
// four leaves of 4 events with the nodes 1 2 3 4 come out as 3 4 1 2. The order of the rows in the
// tables follows from this, so another sort, even a stable one, would change the reports.
TEST(LeafSort, EqualCountsTakeTheOrderOfTheSort) {
  struct Case {
    std::vector<std::uint32_t> counts, nodes, sortedCounts, sortedNodes;
  } cases[] = {
      // position 0 takes no part
      {{7, 5, 3, 5, 3, 1}, {0, 11, 12, 13, 14, 15}, {7, 1, 3, 3, 5, 5}, {0, 15, 14, 12, 11, 13}},
      {{0, 4, 4, 4, 4}, {0, 1, 2, 3, 4}, {0, 4, 4, 4, 4}, {0, 3, 4, 1, 2}},
      {{0, 2, 1}, {0, 8, 9}, {0, 1, 2}, {0, 9, 8}},
      {{0, 6}, {0, 5}, {0, 6}, {0, 5}},
  };
  for (Case& c : cases) {
    // Both bounds are inclusive. Starting at 1 leaves slot 0 alone, which is why the 7 in the
    // first case stays in front of smaller counts.
    QuickSort(c.counts, c.nodes, 1, std::int64_t(c.counts.size()) - 1);
    EXPECT_EQ(c.counts, c.sortedCounts);
    EXPECT_EQ(c.nodes, c.sortedNodes);
  }
  // The form without nodes sorts one array, here from slot 0 on.
  std::vector<double> reals{3.5, -1, 1.7e308, 0};
  QuickSort(reals, 0, 3);
  EXPECT_EQ(reals, (std::vector<double>{-1, 0, 3.5, 1.7e308}));
}

// Only blanks at the end are cut: a leading blank stays, and so does a tab, even as the last
// character.
TEST(DelSpace, OnlyTrailingBlanksGo) {
  EXPECT_EQ(DelSpace(""), "");
  EXPECT_EQ(DelSpace("   "), "");
  EXPECT_EQ(DelSpace("ab  "), "ab");
  EXPECT_EQ(DelSpace(" a b "), " a b");
  EXPECT_EQ(DelSpace("ab\t"), "ab\t");
}

// Four leaves with the counts 4 4 2 4 (nodes 3 4 5 6 in tree order) and the root; category 1 with the values
// a b, category 2 off.
class LeafTablesTest : public testing::RunTest {
public:
  LeafTablesTest() {
    testing::nameFiles(ctx);
    engine::TreeStore& tree = ctx.tree;
    tree.nodeProps.resize(7);
    // Indexed by node: the root's 14 is the sum 4 + 4 + 2 + 4 of the leaves 3 to 6, and nodes 1
    // and 2 are no leaves, so their counts stay 0.
    const std::uint32_t counts[] = {14, 0, 0, 4, 4, 2, 4};
    for (std::uint32_t i = 0; i < 7; ++i) {
      tree.nodeProps[i].cardinal = counts[i];
      tree.nodeProps[i].meanDistance = 0.5 * i;
      tree.nodeProps[i].cathIr(1) = 0.25;
      tree.nodeProps[i].cathRecErr(1) = i % 2;
      // Node 5 gets 0, which is no index of a value: slot 0 of cathCodeList is a filler, and 1 and
      // 2 stand for a and b.
      tree.nodeProps[i].maxCath(1) = i == 5 ? 0 : 1 + i % 2;
      tree.nodeProps[i].OptComponentNbr = std::uint16_t(i);
    }
    ctx.totals.leafNodeNbr = 4;
    // The leaves stand in slots 1 to leafNodeNbr; slot 0 takes no part in the sort.
    ctx.totals.leafNodes = {0, 3, 4, 5, 6, 0};
    ctx.totals.distortion = 7;
    ctx.totals.cathIrGlob(1) = 1;
    // Agrees with the leaves: cathRecErr is 1 for the odd nodes 3 and 5 and 0 for 4 and 6.
    ctx.totals.cathRecErrSum(1) = 2;
    ctx.frames.percNorm_glob = 100.0L / 14;
    ctx.registry.YName(1) = "phon";
    // The trailing blank is deliberate test data: Table 2 prints the name with it, while the
    // heading of Table 3 has "person's" without it.
    ctx.registry.YName(2) = "person ";
    ctx.registry.cathNbr(1) = 2;
    ctx.registry.cathCodeList(1) = {0, 'a', 'b'};
    ctx.stats.cath(1).AllStep = 2;
    ctx.session.CentroidsNb_glob = 3;
    for (int k = 1; k <= 4; ++k)
      engine::cathCheckBox(ctx.form1, k).setChecked(k == 1);
    ctx.form1.RadioGroup12.setItemIndex(1);
    ctx.form1.RadioGroup22.setItemIndex(0);
    ctx.form1.CheckBox10.setChecked(false);
    OpenReportFile(ctx, ">test");
  }

  // Closes the report before reading it, so a test calls this after its last write.
  std::string written() {
    closeReport(ctx);
    return readBytes("report.txt");
  }
};

// Follows one summary from the sort through the graph to Tables 2, 3 and 9. FinalIRToreport
// reorders ctx.totals.leafNodes in place, and the later call for Table 9 lists the leaves in that
// new order, so the two calls cannot be swapped.
TEST_F(LeafTablesTest, TheSummaryListsTheLeavesByTheirCounts) {
  // The comma shows up in the information radius column of Table 3 (0,250), while Table 2 and the
  // mean distances keep the point (0.333, 2.500).
  useSeparator(',');
  ctx.form1.CheckBox6.setChecked(true);
  FinalIRToreport(ctx, "", 14, 3, ">RUN");
  EXPECT_EQ(ctx.totals.leafNodes, (std::vector<std::uint32_t>{0, 5, 6, 3, 4, 0}));
  EXPECT_EQ(ctx.form1.Label168.Caption(), "After 3-rd step");
  EXPECT_EQ(plots.calls,
            (std::vector<std::string>{"IRframe Panel7 3 4 \"Sorted leaves nbrs\" >RUN>FinalIRtoReport",
                                      "segment Panel7 0 (30,2)-(130,2)", "segment Panel7 0 (130,2)-(230,4)",
                                      "segment Panel7 0 (230,4)-(330,4)"}));
  LeavesSetsCountsToReport(ctx, ">perform");
  const std::string text = written();
  // The figures follow from the constructor: the radius is 1 / 3 steps = 0.333, the errors are 2 *
  // 100 / 14 events = 14.286 percent, and the distortion is 7 / 14 = 0.500. Categories that are
  // off show dashes.
  EXPECT_EQ(linesFrom(text, "Table 2.", 14),
            (std::vector<std::string>{
                "Table 2. Totals (sum of values over leaves of the quantization tree)",
                "         step - step, in which given cathegory already got representative events",
                "         groups for all its values (showed by a vertical line on drawings)",
                "=================================", "|Class. |IRadius|Err %  |  step |",
                "=================================", "|   phon|  0.333| 14.286|      2|",
                "|person |   -   |   -   |", "|     Y3|   -   |   -   |", "|     Y4|   -   |   -   |",
                "=================================", "distortion..................0.500",
                "total iterations number.....0", ""}));
  const std::vector<std::string> table3 = linesFrom(text, "Table 3.", 17);
  // linesFrom returns fewer lines when the text ends early, so the size is settled before the rows
  // are indexed.
  ASSERT_EQ(table3.size(), 17u);
  EXPECT_EQ(table3[1],
            "Recognition errors and information radius (IR) values for histograms in leaves sets of the "
            "final tree for phon's,person's, Y3's, and the Y4's cathegories.");
  // The smallest leaf, node 5, comes first: 2 events, 1 error, a blank where the value would stand
  // because its maxCath is 0, and the mean distance 0.5 * 5 = 2.500.
  EXPECT_EQ(
      table3[6],
      "|     1 |      5 |      2 |     0,250 |     -     |     -     |     -     |         1 |     "
      "-     |     -     |     -     |           |     -     |     -     |     -     |      2.500 |     "
      "-       |");
  EXPECT_EQ(table3[7].substr(0, 51), "|     2 |      6 |      4 |     0,250 |     -     |");
  // The mean distance of the totals is weighted by the counts: (4 * 1.5 + 4 * 2 + 2 * 2.5 + 4 * 3)
  // / 14 = 2.214, where a plain mean of the four leaves would give 2.250.
  EXPECT_EQ(table3[11],
            "|Totals |     -  |     14 |     0,250 |     -     |     -     |     -     |         2 |     "
            "-     |     -     |     -     |         a |     -     |     -     |     -     |      2.214 |  "
            "   -       |");
  EXPECT_EQ(table3[16], "2.\tThe column \"leaf node nr\" shows rows nr in the tree.");
  EXPECT_NE(table3[15].find("\"Kind of set choice criteria\\Distortion\""), std::string::npos);
  EXPECT_EQ(linesFrom(text, "|group ", 9),
            (std::vector<std::string>{"|group |nodeAddr.|set manyness|", "|=============================|",
                                      "|    1 |        5|          2 |", "|    2 |        6|          4 |",
                                      "|    3 |        3|          4 |", "|    4 |        4|          4 |",
                                      "|=============================|", "| Total                    14 |",
                                      "|=============================|"}));
}

// A run that ends before its first division divides its sums by 1, not by its step 0.
TEST_F(LeafTablesTest, AtStepZeroTheSumsAreDividedByOne) {
  // Only the radius depends on the step, 1 / 1 = 1.000; the error percentage is taken over the 14
  // events and stays 14.286.
  Table2ToReport(ctx, 14, 0);
  EXPECT_EQ(linesFrom(written(), "|   phon|", 1)[0], "|   phon|  1.000| 14.286|      2|");
}

// "Overlay graphs" draws the graph over the frame of the first one; a repeat or a run without the overlay
// frames it again.
TEST_F(LeafTablesTest, TheGraphIsFramedOnceUnderOverlay) {
  // The constructor clears this box, so the overlay has to be switched on here. The second
  // argument marks a repeat.
  ctx.form1.CheckBox10.setChecked(true);
  showLeavesSetsCounts(ctx, false, ">a");
  showLeavesSetsCounts(ctx, false, ">b");
  showLeavesSetsCounts(ctx, true, ">c");
  std::vector<std::string> frames;
  for (const std::string& call : plots.calls)
    if (call.starts_with("IRframe"))
      frames.push_back(call.substr(call.size() - 2));
  // Each frame call ends with the caller's chain, so its last two characters tell which of the
  // three calls drew it; ">b" is absent because it drew over the frame of ">a".
  EXPECT_EQ(frames, (std::vector<std::string>{">a", ">c"}));
  EXPECT_TRUE(ctx.form1.Label100.Visible());
  EXPECT_TRUE(ctx.form1.Label100.Font().bold);
}

// The graph joins neighbouring leaves, so four leaves give three segments and a single leaf gives
// none; the one call recorded is the frame.
TEST_F(LeafTablesTest, OneLeafDrawsNoSegment) {
  ctx.totals.leafNodeNbr = 1;
  showLeavesSetsCounts(ctx, true, ">test");
  EXPECT_EQ(plots.calls.size(), 1u);
  EXPECT_EQ(ctx.form1.Label168.Caption(), "After 0-th step");
}

// leafNodeNbr still says 4 while the list now ends at slot 2. The failure costs the graph only:
// Table 2 prints sums already held in ctx.totals and is still written.
TEST_F(LeafTablesTest, AGraphThatCannotBeMadeIsReportedAndTheTablesGoOn) {
  ctx.totals.leafNodes.resize(3); // shorter than the leaves it should list
  ctx.form1.CheckBox6.setChecked(false);
  platform.dialogs().expect(DlgType::Plain, "Error 49");
  FinalIRToreport(ctx, "", 14, 3, ">RUN");
  EXPECT_NE(written().find("|   phon|"), std::string::npos);
}

// The list is cut after the graph call, which sorts the leaves and leaves their counts for Table
// 9. With slots 0 to 2 left, rows 1 and 2 are printed, and the missing slot 3 ends the table
// before its total.
TEST_F(LeafTablesTest, Table9StopsWhereItsListEnds) {
  showLeavesSetsCounts(ctx, false, ">test");
  ctx.leafSummary.leafCardArr.resize(3);
  platform.dialogs().expectExact(
      DlgType::Plain, "Error 64 occured at the \"for i=3 point. It could be caused because of killing the "
                      "\"leafCardArr\" variable, or false RAM allocation to it");
  LeavesSetsCountsToReport(ctx, ">perform");
  const std::string text = written();
  EXPECT_NE(text.find("|    2 |        6|          4 |\r\n"), std::string::npos);
  EXPECT_EQ(text.find("|    3 |"), std::string::npos);
  EXPECT_EQ(text.find("| Total"), std::string::npos);
}

// When no leaf can be divided any more, the run ends without new leaf totals: Table 2 shows those of the
// last division, the sums over the leaves of the final tree.
using EarlyEndTest = testing::RunTest;

// The fixed seed makes the early end repeatable. The expected row is rebuilt from the leaves
// themselves rather than from the stored sums, so totals that were cleared or left half updated by
// the failed last search would show.
TEST_F(EarlyEndTest, Table2ShowsTheTotalsOfTheLastDivision) {
  testing::ReportedRunOptions o;
  o.divisions = {.method = centroids, .setCriterion = distortion, .rareEventNbr1 = 8};
  o.K = 20;
  o.categories = {true, false, false, false};
  o.fissions.clear();
  o.during = [](ScriptedDialogs& d) { d.expect(DlgType::Plain, "Error 13."); };
  testing::reportedRun(ctx, gen::randomSample({.count = 30, .size = 2, .seed = 3}), o);
  const std::uint16_t step = ctx.tree.step;
  // These two checks guard the premise: a sample that reached all 20 steps would pass through the
  // ordinary end and prove nothing here.
  ASSERT_LT(step, 20) << "the run should end early";
  ASSERT_FALSE(ctx.search.nodeFound);
  long double IR = 0;
  std::uint32_t errors = 0;
  for (std::uint32_t i = 1; i <= ctx.totals.leafNodeNbr; ++i) {
    IR += ctx.tree.props(ctx.totals.leafNodes[i]).cathIr(1);
    errors += ctx.tree.props(ctx.totals.leafNodes[i]).cathRecErr(1);
  }
  // With no errors at all, totals wrongly reset to zero would print the same error column.
  ASSERT_GT(errors, 0u);
  const std::string expected =
      "|     Y1|" + realStr(IR / step, 7, 3) + "|" + realStr(errors * 100.0L / 30, 7, 3) + "|";
  // The radius is divided by the step reached, not by K = 20. 25 characters cover the name (9) and
  // two columns of 7 with their bars (16), which leaves the step column out of the comparison.
  EXPECT_EQ(linesFrom(readBytes("report.txt"), "|     Y1|", 1)[0].substr(0, 25), expected);
}

} // namespace
} // namespace tesmar::run
