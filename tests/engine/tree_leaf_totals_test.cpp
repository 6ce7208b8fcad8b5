/*
 * Checks the totals taken over the leaves of a tree and the text of the progress line. The totals
 * tests mostly write links, cardinals and mean distances straight into the store, so LeafSummer
 * runs on a known tree without any division; the drawing it asks for is read back from
 * hooks.calls, which gathers until a test clears it. The progress tests start from real events,
 * call ShowIterationProgress directly or through treeConstructor, and compare the lines left in
 * the two memos character by character.
 */
#include "engine/tree/leaf_totals.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tree/progress_line.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "tree_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TreeTest;

class LeafTotalsTest : public TreeTest {
public:
  // 0 -> 1, 2 fixed; 1 -> 3, 4 fixed; a trial division of 2 into 5, 6. Leaf s has cardinal card[s] and mean
  // distance mean[s].
  void handBuiltTree(const std::array<std::uint32_t, 7>& card, const std::array<double, 7>& mean) {
    // One event is enough, since the tests overwrite the node properties. Its two values leave
    // categories 1 and 2 checked and 3 and 4 unchecked, which the expected sums rely on.
    loadEvents(column({0}), {"a", "x"});
    startTree(7);
    // Each pair is son, then brother, with 0 for none. The negative son of node 2 marks a trial
    // division, so node 2 still counts as a leaf and the leaves are 3, 4, 2.
    ctx.tree.nodeHeap = {{1, 0}, {3, 2}, {-5, 0}, {0, 4}, {0, 0}, {0, 6}, {0, 0}};
    for (std::uint32_t s = 0; s < 7; ++s) {
      ctx.tree.props(s).cardinal = card[s];
      ctx.tree.props(s).meanDistance = mean[s];
    }
  }

  // Clears the totals first, so that a second call in one test does not add to the first. Leaves
  // are listed from place 1, so four places hold the three leaves of the hand-built tree.
  void sumLeaves() {
    ctx.totals = {};
    resizeLeafNodes(ctx.totals, 4);
    LeafSummer(ctx, 0, 0, ">test");
  }
};

// The centroid is 6, so the distances 6, 4, 4, 6 give a mean of 5, and 4 events times 5 is the
// distortion 20. Two a against two b leave 2 errors whichever wins, and the radius is 0 because
// the root's distribution is the prior itself.
TEST_F(LeafTotalsTest, TheRootAloneIsOneLeaf) {
  loadEvents(column({0, 2, 10, 12}), {"aabb"});
  startTree();
  rootStatistics();
  sumLeaves();
  const LeafTotals& t = ctx.totals;
  EXPECT_EQ(t.leafNodeNbr, 1u);
  EXPECT_EQ(t.leafNodes[1], 0u);
  EXPECT_EQ(t.distortion, 20.0);
  EXPECT_EQ(t.cathRecErrSums, (std::array<std::uint32_t, 4>{2, 0, 0, 0}));
  EXPECT_EQ(t.cathIrGlobs[0], 0.0);
}

TEST_F(LeafTotalsTest, LeavesAreListedInPreOrderAndSummedPerCheckedCategory) {
  handBuiltTree({9, 5, 4, 2, 3, 1, 3}, {1, 1, 0.5, 2, 1, 9, 9});
  TreeStore& tr = ctx.tree;
  // The radii are powers of two, so their sum 0.875 is exact and can be compared with EXPECT_EQ.
  const double radius[] = {0.125, 0.25, 0.5};
  const std::uint32_t errors[] = {1, 2, 3};
  const std::uint32_t leaf[] = {3, 4, 2};
  for (int i = 0; i < 3; ++i) {
    tr.props(leaf[i]).cathIr(1) = radius[i];
    tr.props(leaf[i]).cathRecErr(1) = errors[i];
    tr.props(leaf[i]).cathRecErr(3) = 100; // unchecked: not summed
  }
  sumLeaves();
  const LeafTotals& t = ctx.totals;
  EXPECT_EQ(t.leafNodeNbr, 3u);
  EXPECT_EQ(TlwArr(t.leafNodes.begin() + 1, t.leafNodes.end()), (TlwArr{3, 4, 2}));
  EXPECT_EQ(t.distortion, 2 * 2 + 3 * 1 + 4 * 0.5);
  EXPECT_EQ(t.cathIrGlobs[0], 0.875);
  EXPECT_EQ(t.cathRecErrSums, (std::array<std::uint32_t, 4>{6, 0, 0, 0}));
}

TEST_F(LeafTotalsTest, EachAdditionIsRoundedToA64BitRealInPreOrder) {
  const double big = std::ldexp(1.0, 53);
  handBuiltTree({9, 3, 1, 1, 1, 1, 1}, {0, 0, 1, big, 1, 0, 0});
  sumLeaves();
  EXPECT_EQ(ctx.totals.distortion, big); // 2^53 + 1 rounds back to 2^53, twice
  // With the large term last, 1 + 1 = 2 is formed first and 2^53 + 2 is representable. The two
  // results differ only if the sum is rounded at each step and the order is 3, 4, 2.
  handBuiltTree({9, 3, 1, 1, 1, 1, 1}, {0, 0, big, 1, 1, 0, 0});
  sumLeaves();
  EXPECT_EQ(ctx.totals.distortion, big + 2);
}

TEST_F(LeafTotalsTest, TheNewLeavesGetAPointOnThePerLeafCurves) {
  handBuiltTree({9, 5, 4, 2, 4, 1, 3}, {1, 1, 0.5, 1.5, 1, 9, 9});
  TreeStore& tr = ctx.tree;
  tr.props(3).cathIr(1) = 0.25;
  tr.props(3).cathRecErr(1) = 1;
  tr.props(3).cathIr(2) = 0.5;
  tr.props(3).cathRecErr(2) = 2;
  tr.props(4).cathRecErr(2) = 1;
  StepPlots& plots = ctx.plots;
  plots.NodeWspx = 5;
  plots.NodePrevX = 30;
  plots.scale(distortionPlot) = {.wspy = 1, .topHeight = 100};
  plots.scale(radiusPlot) = {.wspy = 2, .topHeight = 200};
  plots.scale(errorPlot) = {.wspy = 3, .topHeight = 300};
  // The father of the new leaves is node 1, so 3 and 4 get a point on the curves, while leaf 2
  // gets its DistribSums calls and no segment.
  tr.distMaxNodeAddr = 1;
  ctx.form1.RadioGroup18.setItemIndex(1);
  ctx.form1.CheckBox27.setChecked(true);
  sumLeaves();
  // Each point lies NodeWspx = 5 further right, from 30 to 35 to 40, and starts where the last one
  // ended. Errors are drawn as a percentage of the leaf's cardinal: 1 of 2 is 50, 2 of 2 is 100, 1
  // of 4 is 25. The unchecked categories 3 and 4 draw nothing.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{
                             "DistribSums 1 3",
                             "DistribSums 2 3",
                             "segment Panel2 65535 (30,0)-(35,1.5) 1 100",
                             "segment Panel3 16711680 (30,0)-(35,0.25) 2 200",
                             "segment Panel3 255 (30,0)-(35,0.5) 2 200",
                             "segment Panel4 16711680 (30,0)-(35,50) 3 300",
                             "segment Panel4 255 (30,0)-(35,100) 3 300",
                             "DistribSums 1 4",
                             "DistribSums 2 4",
                             "segment Panel2 65535 (35,1.5)-(40,1) 1 100",
                             "segment Panel3 16711680 (35,0.25)-(40,0) 2 200",
                             "segment Panel3 255 (35,0.5)-(40,0) 2 200",
                             "segment Panel4 16711680 (35,50)-(40,0) 3 300",
                             "segment Panel4 255 (35,100)-(40,25) 3 300",
                             "DistribSums 1 2",
                             "DistribSums 2 2",
                         }));
  EXPECT_EQ(plots.nodeCounter, 2u);
  EXPECT_EQ(plots.NodePrevX, 40);

  // Without "Nodes" the points are only remembered.
  hooks.calls.clear();
  ctx.form1.RadioGroup18.setItemIndex(0);
  ctx.form1.CheckBox27.setChecked(false);
  // The second pass goes on from the remembered x of 40, so two more leaves bring the counter to 4
  // and x to 50.
  sumLeaves();
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(plots.nodeCounter, 4u);
  EXPECT_EQ(plots.NodePrevX, 50);
  EXPECT_EQ(plots.NodePrevDistortion, 1);
  EXPECT_EQ(plots.NodePrevErrcath(2), 25);
}

// The codes 0 and 255 are the ends of the set, and a full set has 256 members, a count that no
// longer fits in a byte.
TEST(SetSize, CountsEveryMember) {
  TcharSet s;
  EXPECT_EQ(card(s), 0u);
  s.set('a').set(0).set(255);
  EXPECT_EQ(card(s), 3u);
  s.set();
  EXPECT_EQ(card(s), 256u);
}

class ProgressLineTest : public TreeTest {
public:
  // Turns the progress display back on, which TreeTest switches off. The first two lines of Memo2
  // must survive; the third is the one overwritten.
  ProgressLineTest() {
    ctx.form1.CheckBox9.setChecked(true);
    ctx.form1.Memo2.setLines({"header 0", "header 1", "header 2"});
    ctx.tree.step = 1;
  }
};

TEST_F(ProgressLineTest, ThePassOfATwoMeansDivisionInTheHeaderColumns) {
  // The events 0, 1, 9, 10: the root's mean distance is 4.5; the pass leaves centroids 0.5 and 9.5.
  loadEvents(column({0, 1, 9, 10}));
  startTree();
  ctx.form1.RadioGroup12.setItemIndex(1);
  const int pumps = platform.pumps();
  // The fission distance 9 is the distance between the centroids 0.5 and 9.5, and it is also
  // stored in the node. No children exist yet, so their columns show a dash.
  ShowIterationProgress(ctx, 2, 2, 2, 0, {0.5}, {9.5}, 0.5, 0.5, 0, markFindBestDivision);
  const std::string expected =
      "   1      2         0       4.500       9.000     -        2       0.500     -"
      "         2       0.500     - FD     -";
  EXPECT_EQ(ctx.form1.Memo2.Lines(), (std::vector<std::string>{"header 0", "header 1", expected}));
  EXPECT_EQ(ctx.form1.Memo1.Lines(), (std::vector<std::string>{expected}));
  EXPECT_EQ(ctx.tree.props(0).fissionDistance, 9.0);
  EXPECT_EQ(platform.pumps(), pumps + 1);

  // The separator follows the platform's locale at the time of the call. With CheckBox11 off, the
  // line still replaces the one in Memo2 but is not added to Memo1, which keeps its single line.
  NumLocale comma;
  comma.decimalSeparator = ',';
  platform.setLocale(comma);
  ctx.form1.CheckBox11.setChecked(false);
  ShowIterationProgress(ctx, 2, 2, 2, 0, {0.5}, {9.5}, 0.5, 0.5, 0, markFindBestDivision);
  EXPECT_EQ(ctx.form1.Memo2.Lines()[2],
            "   1      2         0       4,500       9,000     -        2       0,500     -"
            "         2       0,500     - FD     -");
  EXPECT_EQ(ctx.form1.Memo1.Lines().size(), 1u);
}

TEST_F(ProgressLineTest, AStoredDivisionShowsItsChildrenAndItsComponent) {
  loadEvents(column({0, 2, 10, 12}), {"aabb"});
  startTree();
  rootStatistics();
  ctx.tree.sbl = {0, 1, 3, 2};
  ASSERT_TRUE(treeConstructor(ctx, 0, 1, 2, {1}, {11}, 1.0, 1.0, 0, 2, 2, true, 0, ">test"));
  EXPECT_EQ(ctx.form1.Memo2.Lines()[2],
            "   1      0         0       5.000      10.000     1        2       1.000"
            "     2         2       1.000  trialTC     0");
  // A count beyond the field's significant digits comes out in exponent form.
  ShowIterationProgress(ctx, 2, 12345678, 0, 0, {1}, {11}, 1.0, 1.0, 0, markTrialStored);
  // The fields up to the first child's distance take 72 characters and the second child's number 6
  // more, so its count stands in the 10 characters from 78. A change of any earlier width moves
  // this offset.
  const std::string k2Field = ctx.form1.Memo2.Lines()[2].substr(78, 10);
  EXPECT_NE(k2Field.find('E'), std::string::npos) << k2Field;
}

// ShowIterationProgress also writes fissionDistance, so the value 3 staying, where the shown pass
// would store 9, proves that the call does nothing at all with CheckBox9 off.
TEST_F(ProgressLineTest, WithoutShowingProgressNothingIsWrittenAndTheFissionDistanceStays) {
  loadEvents(column({0, 1, 9, 10}));
  startTree();
  ctx.tree.props(0).fissionDistance = 3;
  ctx.form1.CheckBox9.setChecked(false);
  ShowIterationProgress(ctx, 2, 2, 2, 0, {0.5}, {9.5}, 0.5, 0.5, 0, markFindBestDivision);
  EXPECT_EQ(ctx.form1.Memo2.Lines()[2], "header 2");
  EXPECT_TRUE(ctx.form1.Memo1.Lines().empty());
  EXPECT_EQ(ctx.tree.props(0).fissionDistance, 3);
}

} // namespace
} // namespace tesmar::engine
