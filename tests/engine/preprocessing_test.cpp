/*
 * Runs the preprocessing steps on small hand-worked events and compares the results with numbers
 * that can be checked on paper. The fixture sets the feature components and sizes the ring buffer,
 * because the removal of the running mean reads both. The tests follow an event's path:
 * standardising, subtracting the mean of the last events, drawing, and tracking the extremes of
 * each component. Others drive the questions asked for missing averaging values and the wait
 * between vectors in stepwise reading, with scripted dialogs and message pumps.
 */
#include "engine/preprocessing/preprocessing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/memory/memory_reservation.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::EngineTest;

class PreprocessingTest : public EngineTest {
public:
  // nc is the last component index that counts, so components 0 to 2 take part and a fourth value
  // shows what lies beyond it. CheckBox13 is off so that only the drawing test reaches the window
  // hook.
  PreprocessingTest() {
    ctx.store.vectorsSize = 3;
    ctx.store.nc = 2;
    ctx.form1.CheckBox13.setChecked(false);
  }
  void features(std::initializer_list<std::uint32_t> members) {
    ctx.sets.featureMegaSet = sets::TarrSet(2);
    for (std::uint32_t j : members)
      sets::includeRange(ctx.sets.featureMegaSet, j, j);
  }
  // Sizes the ring buffer as a reading does.
  void history(std::int32_t frames) {
    // The frame count must be set first: zeroHistory asks for a count of zero in a dialog and
    // plans the buffers from it. The plan then has to be committed before an event is processed.
    // vectList gets 8 rows because the result of event n is stored in row n.
    ctx.prep.NbrOfFrames = frames;
    MemoryPlan plan;
    zeroHistory(ctx, ">test", plan);
    plan.commit(ctx.memory, platform.memory());
    ctx.store.vectList.resize(8, 4);
  }
};

TEST_F(PreprocessingTest, StandardiseOverTheFeatureComponents) {
  struct Case {
    TsingleArr in;
    std::initializer_list<std::uint32_t> features;
    bool zeroFirst;
    TsingleArr out;
  };
  // The deviation divides by the number of feature components: 1, 2, 3 have mean 2 and deviation
  // sqrt(2/3), so 1 becomes -1 / 0.8165 = -1.2247. Equal values have deviation 0 and must give 0,
  // not a division by zero. The 9 lies above nc and stays as it is.
  const Case cases[] = {
      {{1, 2, 3, 9}, {0, 1, 2}, false, {-1.2247449f, 0, 1.2247449f, 9}},
      {{1, 2, 3, 9}, {0, 1, 2}, true, {-1.3363062f, 0.267261237f, 1.06904495f, 9}}, // (0, 2, 3)
      {{5, 5, 5, 9}, {0, 1, 2}, false, {0, 0, 0, 9}},
      {{1, 7, 3, 9}, {0, 2}, false, {-1, 0, 1, 9}}, // a component outside the set becomes 0
      {{1, 7, 3, 9}, {3}, false, {0, 0, 0, 9}},     // no feature component up to nc
  };
  for (const Case& c : cases) {
    features(c.features);
    ctx.form1.CheckBox45.setChecked(c.zeroFirst);
    TsingleArr v = c.in;
    standardise(ctx, v);
    for (std::size_t j = 0; j < v.size(); ++j)
      EXPECT_NEAR(v[j], c.out[j], 1e-6) << "component " << j;
  }
}

TEST_F(PreprocessingTest, TheRunningMeanOfTheLastEventsIsRemoved) {
  ctx.store.vectorsSize = 1;
  features({0});
  history(3);
  std::string xDescr;
  const float events[] = {3, 6, 9, 12};
  // The sum is divided by the full 3 frames from the start, as if zeros came before: 3/3 = 1,
  // (3+6)/3 = 3, (3+6+9)/3 = 6. Event 3 pushes the first one out of the ring: (6+9+12)/3 = 9,
  // leaving 12 - 9 = 3.
  const float means[] = {1, 3, 6, 9};
  const float results[] = {2, 3, 3, 3};
  for (std::uint32_t n = 0; n < 4; ++n) {
    TsingleArr v{events[n], 7};
    constantContributionRemove(ctx, ctx.form1.Panel4, v, n, xDescr);
    EXPECT_FLOAT_EQ(float(ctx.prep.meanVector[0]), means[n]);
    EXPECT_FLOAT_EQ(v[0], results[n]);
    EXPECT_FLOAT_EQ(ctx.store.vectList.at(n, 0), results[n]);
    EXPECT_EQ(v[1], 7); // not a feature component
  }
}

TEST_F(PreprocessingTest, OneAveragedEventLeavesNothing) {
  features({0, 1, 2});
  // With one frame the mean is the event itself, so each feature component cancels exactly; only
  // the last value, outside the feature set, survives.
  history(1);
  std::string xDescr;
  for (std::uint32_t n = 0; n < 3; ++n) {
    TsingleArr v{float(n + 1), 2, -4, 1};
    constantContributionRemove(ctx, ctx.form1.Panel4, v, n, xDescr);
    EXPECT_EQ(v, (TsingleArr{0, 0, 0, 1}));
  }
}

TEST_F(PreprocessingTest, ThePreprocessedEventIsDrawnThroughTheMainWindow) {
  features({0});
  history(2);
  ctx.form1.CheckBox13.setChecked(true);
  std::string xDescr;
  TsingleArr v{1, 1, 1, 1};
  constantContributionRemove(ctx, ctx.form1.Panel4, v, 0, xDescr);
  // The text comes from the fixture's hook, which shows that the panel and the description were
  // passed through. Without a window the same call has to fail with RunError.
  EXPECT_EQ(xDescr, "Panel4 as read");
  ctx.hooks.window = nullptr;
  EXPECT_THROW(constantContributionRemove(ctx, ctx.form1.Panel4, v, 1, xDescr), RunError);
}

TEST_F(PreprocessingTest, MissingAveragingValuesAreAskedFor) {
  ctx.input.extension = ".spc";
  ctx.prep.FrameStep = 0;
  ctx.prep.NbrOfFrames = 0;
  auto& d = platform.dialogs();
  // The dialogs are expected in this order. The 0 is taken by the first prompt for the count but
  // is no usable divisor, so the second prompt repeats until it gets a positive number.
  d.expectInput("You have forgotten to input \"Frame step [ms]\". Input it now - integer number in ms", "4");
  d.expectInput(
      "You have forgotten to input \"Number of averaged  points\". Input it now - an integer number>=0", "0");
  d.expectInput("Number of averaged  points", "-2"); // asked again: the mean divides by it
  d.expectInput("Number of averaged  points", "3");
  MemoryPlan plan;
  zeroHistory(ctx, ">test", plan);
  EXPECT_EQ(ctx.prep.FrameStep, 4.0);
  EXPECT_EQ(ctx.prep.NbrOfFrames, 3);
  // 4 ms times 3 frames gives 12, which is also written to both edit fields.
  EXPECT_EQ(ctx.prep.AveragingTime, 12.0f);
  EXPECT_EQ(ctx.form1.Edit20.Text(), "12");
  EXPECT_EQ(ctx.form1.Edit25.Text(), "12");
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"initWrite"});
  // Three history rows and one further row, each of 4 values of 16 bytes: 192 + 64 = 256 bytes.
  EXPECT_EQ(plan.totalAfter(ctx.memory, 1), 3u * 4 * 16 + 4 * 16);

  ctx.input.extension = ".txt"; // a text file asks only for the number of events
  ctx.prep.FrameStep = 0;
  ctx.prep.NbrOfFrames = 0;
  d.expectInput("Number of averaged  points", "x");
  EXPECT_THROW(zeroHistory(ctx, ">test", plan), ConvertError);
}

TEST_F(PreprocessingTest, TheAveragingTimeIsTheExtendedProductRoundedOnce) {
  ctx.input.extension = ".spc";
  ctx.prep.NbrOfFrames = 233;
  // The exact product with 233 lies just above the midpoint of two neighbouring floats. Rounding
  // to 64 bits first lands on the midpoint, and the tie then goes to the even, lower float.
  ctx.prep.FrameStep = 0x1.faab4ce8ed527p+0;
  MemoryPlan plan;
  zeroHistory(ctx, ">test", plan);
  // a product rounded to 64 bits first would end one unit lower in the last place (0x1.cd25e8p+8)
  EXPECT_EQ(ctx.prep.AveragingTime, 0x1.cd25eap+8f);
}

TEST_F(PreprocessingTest, ExtremesStartFromTheFirstEvent) {
  ctx.prep.MinMax.resize(4);
  for (int k = 1; k <= cathVariables; ++k)
    ctx.store.eventcath(k) = {'p', 'q'};
  minMaxReset(ctx);
  EXPECT_EQ(ctx.prep.MinMax[3].min, 32767.0f);
  TdataRecord r;
  // 40000 and -40000 lie outside the reset values 32767 and -32768. Had the extremes started from
  // those, the minimum of component 0 would stay 32767 and the maximum of component 1 would stay
  // -32768.
  r.vect = {40000, -40000, 5, 1};
  minMaxDetermination(ctx, r, 0);
  r.vect = {40001, -40001, 4, 1};
  minMaxDetermination(ctx, r, 1);
  EXPECT_EQ(ctx.prep.MinMax[0].min, 40000.0f);
  EXPECT_EQ(ctx.prep.MinMax[0].max, 40001.0f);
  EXPECT_EQ(ctx.prep.MinMax[1].min, -40001.0f);
  EXPECT_EQ(ctx.prep.MinMax[1].max, -40000.0f);
  EXPECT_EQ(ctx.prep.MinMax[2].min, 4.0f);
  EXPECT_EQ(ctx.prep.MinMax[3].max, -32768.0f); // above nc
  // The record also receives the category of the event index passed in, here index 1.
  EXPECT_EQ(r.dCath(1), 'q');
}

// A value that is not a number compares false with everything: the extremes start from the first value of
// their component that is a number, and stay not a number only when no value is one.
TEST_F(PreprocessingTest, ExtremesStartFromTheFirstValueThatIsANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ctx.prep.MinMax.resize(4);
  for (int k = 1; k <= cathVariables; ++k)
    ctx.store.eventcath(k) = {'p', 'q', 'r'};
  minMaxReset(ctx);
  TdataRecord r;
  // Read by column: component 0 meets its first number in event 1, component 1 has a gap in the
  // middle, and component 2 never has a number.
  const std::vector<TsingleArr> events{{nan, 7, nan, 0}, {5, nan, nan, 0}, {3, 9, nan, 0}};
  for (std::uint32_t i = 0; i < events.size(); ++i) {
    r.vect = events[i];
    minMaxDetermination(ctx, r, i);
  }
  EXPECT_EQ(ctx.prep.MinMax[0].min, 3.0f);
  EXPECT_EQ(ctx.prep.MinMax[0].max, 5.0f);
  EXPECT_EQ(ctx.prep.MinMax[1].min, 7.0f);
  EXPECT_EQ(ctx.prep.MinMax[1].max, 9.0f);
  EXPECT_TRUE(std::isnan(ctx.prep.MinMax[2].min));
  EXPECT_TRUE(std::isnan(ctx.prep.MinMax[2].max));
}

TEST_F(PreprocessingTest, StepwiseReadingWaitsForTheNextVector) {
  ctx.form1.CheckBox15.setChecked(true);
  // The callback has to be registered before stepWait, which pumps messages until the flag is set
  // or the check box is cleared. It consumes the flag, so the next call waits again. The second
  // callback counts from its own registration: 3 + 2 = 5 pumps.
  platform.atPump(3, [&] { ctx.input.showNextVect = true; });
  stepWait(ctx);
  EXPECT_EQ(platform.pumps(), 3);
  EXPECT_FALSE(ctx.input.showNextVect);
  platform.atPump(2, [&] { ctx.form1.CheckBox15.setChecked(false); });
  stepWait(ctx);
  EXPECT_EQ(platform.pumps(), 5);
  stepWait(ctx); // without the check box it returns at once
  EXPECT_EQ(platform.pumps(), 5);
}

} // namespace
} // namespace tesmar::engine
