// The frames of the step plots, their ceilings and ranges, and the start points of the curves.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/events/category_registry.hpp"
#include "run/tables/plot_frames.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

class PlotFramesTest : public testing::RunTest {
public:
  // A root of 40 events, mean distance 2.5, with 10 errors and an information radius of 0.25 in every
  // category; categories 1 and 2 with 2 and 3 values.
  PlotFramesTest() {
    ctx.tree.nodeProps.resize(1);
    engine::TnodeProps& root = ctx.tree.nodeProps[0];
    root.cardinal = 40;
    root.meanDistance = 2.5;
    root.cathRecErrs.fill(10);
    root.cathIrs.fill(0.25);
    ctx.registry.cathNbr(1) = 2;
    ctx.registry.cathNbr(2) = 3;
    for (int k = 1; k <= 4; ++k)
      engine::cathCheckBox(ctx.form1, k).setChecked(k <= 2);
    ctx.session.CentroidsNb_glob = 5;
    ctx.form1.CheckBox21.setChecked(false); // errors relative to the root's
  }
};

TEST_F(PlotFramesTest, TheCeilingIsTheLargestRadiusACategoryCanReach) {
  CheckBox& on = ctx.form1.CheckBox2;
  on.setChecked(true);
  const long double ln2 = std::log(2.0L);
  const double two = double(std::log(2.0L / 3) / (2 * ln2) + std::log(4.0L / 3) / ln2 + 0.5L);
  EXPECT_EQ(IRmax(2, on), two);
  EXPECT_NEAR(two, 0.6225562489, 1e-10);
  EXPECT_EQ(IRmax(1, on), 0);
  EXPECT_EQ(IRmax(0, on), 0); // a category without values has no range
  on.setChecked(false);
  EXPECT_EQ(IRmax(2, on), 0);
  EXPECT_EQ(stretch(1, 4, -2, 3), 4);
}

TEST_F(PlotFramesTest, TheRangesFollowTheCategoriesAndTheErrorReference) {
  frameStretches(ctx, 40);
  EXPECT_EQ(ctx.search.cathIRmax(1), IRmax(2, ctx.form1.CheckBox2));
  EXPECT_EQ(ctx.search.cathIRmax(3), 0); // off: no ceiling, no share in the range
  EXPECT_EQ(ctx.frames.IRstretch, IRmax(3, ctx.form1.CheckBox3));
  EXPECT_EQ(ctx.frames.cathErrMax(4), 25); // the root's errors in per cent, whatever the switch
  EXPECT_EQ(ctx.frames.errStretch, 25);
  ctx.form1.CheckBox21.setChecked(true); // "100% reference for error"
  frameStretches(ctx, 40);
  EXPECT_EQ(ctx.frames.errStretch, 100);
}

TEST_F(PlotFramesTest, BeforeARunTheFramesAreDrawnAndTheCurvesStartAtTheRoot) {
  ctx.form1.Panel3.setLeft(99);
  outputGraphDataPrepare(ctx, 40, ">Perform");
  const std::string ceilings = testing::num(IRmax(2, ctx.form1.CheckBox2)) + " " +
                               testing::num(IRmax(3, ctx.form1.CheckBox3)) + " 0 0";
  EXPECT_EQ(plots.calls,
            (std::vector<std::string>{
                "IRframe Panel2 5 2.5 \"Number of groups\" >Perform>outputGraphDataPrepare>Frames",
                "IRframe Panel3 5 " + testing::num(1.1 * IRmax(3, ctx.form1.CheckBox3)) + " " + ceilings +
                    " \"Number of groups\" >Perform>outputGraphDataPrepare>Frames",
                "IRframe Panel4 5 25 \"Number of groups\" >Perform>outputGraphDataPrepare>Frames"}));
  EXPECT_EQ(ctx.form1.Panel3.Left(), ctx.form1.Panel2.Left());
  EXPECT_EQ(ctx.form1.Panel7.Width(), ctx.form1.Panel2.Width());
  EXPECT_EQ(ctx.plots.NodeWspx, 30); // 300 pixels for 2 x 5 points
  EXPECT_EQ(ctx.curves.prevDistortion, 2.5);
  EXPECT_EQ(ctx.curves.prevErrCath(3), 25);
  EXPECT_EQ(ctx.curves.prevIRcath(1), 0);
  EXPECT_EQ(ctx.frames.percNorm_glob, 2.5L);
  EXPECT_EQ(ctx.plots.NodePrevX, ctx.form1.Panel2.Left() + 60);
  EXPECT_EQ(ctx.plots.NodePrevIRcath(2), 0.25);
  EXPECT_EQ(ctx.plots.NodePrevErrcath(1), 25);
}

// With "Overlay graphs" after a finished run, the new curves go over the old frames; a changed error
// reference draws them anew. The start points are set either way.
TEST_F(PlotFramesTest, OverlaidRunsKeepTheOldFrames) {
  ctx.session.oncePerformed = true;
  ctx.form1.CheckBox10.setChecked(true);
  ctx.curves.prevDistortion = 7;
  outputGraphDataPrepare(ctx, 40, ">Perform");
  EXPECT_TRUE(plots.calls.empty());
  EXPECT_EQ(ctx.curves.prevDistortion, 2.5);
  ctx.session.errStretchChange = true;
  Frames(ctx, true, ">Repaint");
  EXPECT_EQ(plots.calls.size(), 3u);
  EXPECT_FALSE(ctx.session.errStretchChange);
}

TEST_F(PlotFramesTest, UnboundPlotsAreAnError) {
  ctx.upward.plots = nullptr;
  EXPECT_THROW(Frames(ctx, false, ">test"), RunError);
}

} // namespace
} // namespace tesmar::run
