// The main window's plots as the canvas receives them: the step plots of a 4-step run and the record plots
// of a text event, through the real reading and run, pinned as golden display lists; and the drawing's
// mends: points of no number left out, axes of no range or no step, labels, Repaint before a run, the F0
// plot of events without an F0.
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "gen/speech_feature_file.hpp"
#include "golden.hpp"
#include "main/plots/plot_axes.hpp"
#include "main/plots/plot_curves.hpp"
#include "main/plots/plot_f0.hpp"
#include "main/plots/plot_repaint.hpp"
#include "session_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A colour as the program writes it, 0x00BBGGRR.
std::string hex(TColor c) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", unsigned(c));
  return b;
}

// One drawing step a line: what it is, where, and in which colours.
std::string opText(const DrawOp& op) {
  std::ostringstream s;
  switch (op.kind) {
  case DrawOp::Kind::Line:
    s << "line " << op.a.x << "," << op.a.y << " " << op.b.x << "," << op.b.y << " " << hex(op.color);
    if (op.width != 1)
      s << " w" << op.width;
    break;
  case DrawOp::Kind::Rectangle:
    s << "rect " << op.a.x << "," << op.a.y << " " << op.b.x << "," << op.b.y << " " << hex(op.color)
      << " on " << hex(op.fill);
    break;
  case DrawOp::Kind::Text:
    s << "text " << op.a.x << "," << op.a.y << " " << hex(op.color) << " on " << hex(op.fill) << " "
      << op.font.height << " \"" << op.text << "\"";
    break;
  }
  return s.str() + "\n";
}

std::string opsText(std::span<const DrawOp> ops) {
  std::string text;
  for (const DrawOp& op : ops)
    text += opText(op);
  return text;
}

::testing::AssertionResult matchesGolden(std::string_view actual, const std::string& name) {
  return run::testing::matchesGoldenIn(std::filesystem::path(TESMAR_MAIN_DATA) / "plots", actual, name);
}

class MainPlots : public SessionTest {
protected:
  RasterSurface& surface() { return platform.surface(f); }
  const std::vector<DrawOp>& ops() { return surface().ops(); }
  // The drawing steps from the last frame of the panel on: the last plot drawn there and what followed.
  std::span<const DrawOp> fromLastFrameOf(const Panel& panel) {
    const std::vector<DrawOp>& all = ops();
    const Point corner{panel.Left() - 24, panel.Top() - 5};
    for (std::size_t i = all.size(); i-- > 0;)
      if (all[i].kind == DrawOp::Kind::Rectangle && all[i].a == corner && all[i].color == colors::clBlack)
        return std::span<const DrawOp>(all).subspan(i);
    return {};
  }
  std::size_t linesIn(std::span<const DrawOp> list, TColor color) {
    return std::size_t(std::count_if(list.begin(), list.end(), [&](const DrawOp& op) {
      return op.kind == DrawOp::Kind::Line && op.color == color;
    }));
  }
};

TEST_F(MainPlots, AFourStepRunDrawsItsThreeStepPlotsAndTheLeafCardinals) {
  startWithOptions(4, 24);
  handOver();
  readData();
  surface().clearOps();
  startRun();
  ASSERT_TRUE(ctx.session.oncePerformed);
  EXPECT_TRUE(matchesGolden(opsText(ops()), "run_4_steps.txt"));
  EXPECT_GT(linesIn(ops(), ctx.plots.cl(5)), 0u) << "the distortion curve";
}

// "Repeat the last cardinals graph" draws the leaf cardinals of the run's end again, as the run drew them.
TEST_F(MainPlots, RepeatingTheCardinalsGraphDrawsTheRunsLastOneAgain) {
  startWithOptions(4, 24);
  handOver();
  readData();
  surface().clearOps();
  startRun();
  const std::string run = opsText(ops());
  surface().clearOps();
  platform.user([&] { f.Button24.Click(); });
  const std::string again = opsText(ops());
  ASSERT_FALSE(again.empty());
  EXPECT_NE(run.find(again), std::string::npos) << again;
  EXPECT_FALSE(ctx.leafSummary.onceShowed);
}

TEST_F(MainPlots, RepaintDrawsTheLastRunsCurvesAgainAndRefusesStepsBeyondTheGroupsOrWithoutCategories) {
  startWithOptions(4, 24);
  handOver();
  readData();
  startRun();
  surface().clearOps();
  plots::Repaint(ctx, 4);
  EXPECT_GE(linesIn(ops(), ctx.plots.cl(5)), 4u) << "the distortion curve, steps 1 to 4, and the cardinals";
  for (int k = 1; k <= 4; ++k)
    EXPECT_GE(linesIn(ops(), ctx.plots.cl(k)), 8u) << "category " << k << ": radius and error curves";

  surface().clearOps();
  platform.dialogs().expectExact(DlgType::Plain,
                                 "The \"Repaint last plots\" can not be performed now,\r\njust "
                                 "after lowering the \"Number of groups\" parameter.");
  plots::Repaint(ctx, 5);
  EXPECT_TRUE(ops().empty());

  // with no categorical variable on, only the cardinals are drawn again
  for (int k = 1; k <= 4; ++k)
    engine::cathCheckBox(f, k).setChecked(false);
  platform.dialogs().expectExact(DlgType::Plain,
                                 "No plot repaint possible when no cathegorical classification is turned "
                                 "on\r\nbecause the \"Repaint last plots\" command works on the basis of "
                                 "distributions of quantisation parameters over cathegory values");
  plots::Repaint(ctx, 4);
  EXPECT_EQ(linesIn(ops(), ctx.plots.cl(1)), 0u);
}

TEST_F(MainPlots, ATextEventIsDrawnAsReadAndPreprocessed) {
  startWithOptions(4, 24);
  // The time constant removed over 3 events: the preprocessed plot with the mean.
  f.CheckBox30.setChecked(true);
  f.Edit21.setText("3");
  handOver();
  readData();
  const std::span<const DrawOp> record = fromLastFrameOf(f.Panel2);
  ASSERT_FALSE(record.empty());
  EXPECT_TRUE(matchesGolden(opsText(record), "text_record.txt"));
  EXPECT_GT(linesIn(record, colors::clBlue), 0u) << "the event's curve";
  // The plot panels only lend their rectangles: none of them covers the plot drawn there.
  for (const Panel* p : {&f.Panel2, &f.Panel4}) {
    EXPECT_FALSE(p->Visible()) << p->name();
    EXPECT_NE(f.canvas().Pixel(p->Left() + p->Width() / 2, p->Top() + p->Height() / 2), invalidColor)
        << p->name();
  }
}

// A feature file of 6 events read by the Data Reader with the chosen stream (named by its init file),
// handed over and read by the main window: its last event's record plots, and the F0 plot.
struct StreamCase {
  std::uint8_t stream;
  const char* golden;
};

class FeatureFilePlots : public MainPlots {
protected:
  // `before` sets options after they were confirmed, before the reading.
  void readFeatureFile(std::uint8_t stream, const std::function<void()>& before = nullptr) {
    startWithOptions(4, 6);
    if (before)
      before();
    const fs::path spc = platform.programDir() / "speech.spc";
    gen::SpeechFileOptions o = gen::fourStreamProfile();
    o.events = 6;
    gen::writeFile(spc, gen::speechFeatureFile(o));
    writeFile(platform.programDir() / "DataReaderInit.txt",
              spc.string() + "\r\n" + std::to_string(stream) + " checkedStreamNbr\r\n");
    ctx.report.reportFileDir = reportNamed("speech_Report.txt");
    platform.dialogs().expectFile(false, spc.string(), "\"Input\"");
    platform.dialogs().expectFile(true, collection(), "Table2Collection file saving");
    platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
    atFirstPump([this] { return ctx.dataReader.run.waiting; }, [this] { ctx.Form2.Button6.Click(); });
    platform.dialogs().expect(DlgType::Plain, "In total 6 data record");
    platform.dialogs().expect(DlgType::Plain, "\"phon\" cathegory set contains ");
    platform.user([&] {
      ctx.Form2.Show();
      ctx.Form2.Button3.Click();
    });
    ASSERT_EQ(ctx.input.chosenStream, stream);
    // A feature file's events are inspected: the reading button with its note and the answer No to
    // checking the options again.
    platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
    okWhenAsked();
    platform.dialogs().expect(DlgType::Box, "Data inspection finished.", Btn::No);
    platform.user([&] { f.Button21.Click(); });
  }
};

class FeatureRecordPlots : public FeatureFilePlots, public ::testing::WithParamInterface<StreamCase> {};

// With the time constant removed from a cepstrum, a feature file's event is drawn preprocessed too: the
// running mean and the event less it, each in its colour.
TEST_F(FeatureFilePlots, AFeatureEventIsDrawnPreprocessedWhenTheTimeConstantIsRemoved) {
  readFeatureFile(7, [this] {
    f.CheckBox30.setChecked(true);
    f.Edit21.setText("3");
  });
  ASSERT_TRUE(f.CheckBox30.Checked());
  const std::span<const DrawOp> modified = fromLastFrameOf(f.Panel4);
  ASSERT_FALSE(modified.empty());
  EXPECT_GT(linesIn(modified, f.Label60.Color()), 0u) << "the mean";
  EXPECT_GT(linesIn(modified, f.Label157.Color()), 0u) << "the event less the mean";
}

TEST_P(FeatureRecordPlots, TheLastEventIsDrawnByItsStreamsKind) {
  readFeatureFile(GetParam().stream);
  const std::span<const DrawOp> record = fromLastFrameOf(f.Panel2);
  ASSERT_FALSE(record.empty());
  EXPECT_TRUE(matchesGolden(opsText(record), GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FeatureRecordPlots,
                         ::testing::Values(StreamCase{0, "signal_record.txt"},
                                           StreamCase{1, "spectrum_record.txt"},
                                           StreamCase{7, "cepstrum_record.txt"}),
                         [](const auto& info) { return std::string(info.param.golden).substr(0, 8); });

TEST_F(MainPlots, CurveSegmentsLeaveOutValuesOfNoNumberAndKeepWithinThePlot) {
  firstStart();
  struct Case {
    const char* what;
    double prevY, currY;
    bool clipped;
    std::size_t lines;
  };
  const Case cases[] = {
      {"inside the plot", 0.2, 0.5, true, 1},
      {"from inside to above: ends at the top edge", 0.5, 3.0, true, 1},
      {"wholly above", 2.0, 3.0, true, 0},
      {"a value of no number", nan, 0.5, true, 0},
      {"an infinite value", 0.5, inf, true, 0},
      {"unclipped, from inside to above", 0.5, 3.0, false, 1},
      {"unclipped, an infinite value", 0.5, -inf, false, 0},
  };
  Panel& panel = f.Panel2;
  const double top = panel.Top(), bottom = panel.Top() + panel.Height();
  const double wspy = panel.Height(); // one unit is the plot's height
  for (const Case& c : cases) {
    surface().clearOps();
    double prevY = c.prevY;
    const plots::TIRdrawings draw = c.clipped ? plots::IRdrawings_clipped : plots::IRdrawings_noClipping;
    draw(ctx, panel, f.canvas(), 0, panel.Left() + 10.0, panel.Left() + 50.0, prevY, c.currY, wspy, bottom,
         colors::clRed);
    EXPECT_EQ(ops().size(), c.lines) << c.what;
    EXPECT_TRUE(prevY == c.currY || std::isnan(c.currY)) << c.what;
    if (!c.clipped)
      continue;
    for (const DrawOp& op : ops()) {
      EXPECT_TRUE(op.b.y >= top && op.b.y <= bottom && op.a.y >= top && op.a.y <= bottom) << c.what;
    }
  }
}

TEST_F(MainPlots, OneCategoryOnNumbersEachRunInItsColourAndSeveralTakeTheFixedColours) {
  firstStart();
  for (int k = 2; k <= 4; ++k)
    plots::cathBox(f, k).setChecked(false);
  ctx.collection.perfCounter = 11; // run colour 11 mod 9 = 2: blue
  ctx.mainWindow.ovrGraphs = true;
  surface().clearOps();
  plots::curvesColors(ctx, "");
  EXPECT_TRUE(ctx.plots.singleClass);
  EXPECT_EQ(f.Label56.Caption(), "Distortion; curve nbr:");
  EXPECT_EQ(ctx.plots.cl(1), 0x00FF0000u);
  EXPECT_EQ(ctx.plots.cl(5), 0x00FF0000u);
  EXPECT_TRUE(f.CheckBox10.Checked()) << "overlay switched on once";
  EXPECT_FALSE(ctx.mainWindow.ovrGraphs);
  ASSERT_EQ(ops().size(), 1u);
  EXPECT_EQ(ops()[0].text, "11");
  EXPECT_EQ(ops()[0].a.x,
            f.Label56.Left() + 2 * 20 + int(std::nearbyint(f.Label56.Font().Size() * 22 / 1.35)));
  EXPECT_EQ(f.Label71.Font().color, colors::clWhite) << "blue";
  EXPECT_EQ(f.Label72.Font().color, colors::clWhite) << "black, overlay was off";

  platform.dialogs().expect(DlgType::Plain, "The \"Overlay graphs\" was turned off to check the drawings");
  plots::cathBox(f, 2).setChecked(true);
  plots::curvesColors(ctx, "");
  EXPECT_FALSE(ctx.plots.singleClass);
  EXPECT_EQ(f.Label56.Caption(), "Mean distortion (average distances over tree leaves)");
  const TColor fixed[] = {0x00FF0000, 0x000000FF, 0x00008000, 0x0000FFFF, 0x00000000};
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(ctx.plots.cl(i), fixed[i - 1]) << i;
  EXPECT_EQ(f.Label72.Font().color, colors::clBlack) << "red";
  EXPECT_EQ(f.Label153.Font().color, colors::clBlack) << "yellow";
}

TEST_F(MainPlots, AxisNumbersTrimZerosOnlyInTheFixedForm) {
  const NumLocale loc;
  const std::pair<double, const char*> cases[] = {
      {0, "    0"}, {2.5, "  2.5"}, {-0.25, "-0.25"}, {100, "  100"}, {1e10, " 1E10"}};
  for (const auto& [v, text] : cases)
    EXPECT_EQ(plots::tickNumber(v, loc), text) << v;
}

TEST_F(MainPlots, AnAxisOfNoRangeOrNoStepDrawsNothing) {
  firstStart();
  const std::pair<double, double> cases[] = {{0, 1}, {nan, 1}, {inf, 1}, {100, nan}, {100, 0}, {1e-320, 1}};
  for (const auto& [stretch, wspy] : cases) {
    surface().clearOps();
    plots::VertTicker(ctx, f.Panel2, f.canvas(), stretch, wspy, 50, 1, 1);
    EXPECT_TRUE(ops().empty()) << stretch << " " << wspy;
  }
  plots::VertTicker(ctx, f.Panel2, f.canvas(), 250, 115.0 / 250, 115, 1, 1);
  EXPECT_FALSE(ops().empty());
}

TEST_F(MainPlots, RepaintBeforeTheFirstRunDoesNothing) {
  firstStart();
  surface().clearOps();
  plots::Repaint(ctx, 3);
  EXPECT_TRUE(ops().empty());
}

TEST_F(MainPlots, AnEventWithoutAnF0GetsNoDashOfTheF0Plot) {
  firstStart();
  ctx.plots.scale(7) = {5, 1, 0, 0};
  for (const float F0 : {0.0f, -100.0f, float(nan)}) {
    surface().clearOps();
    plots::VQT0plot(ctx, 3, F0, 'a', ctx.mainPlots.T0plotStart);
    EXPECT_EQ(linesIn(ops(), f.Label100.Color()), 0u) << F0;
  }
  surface().clearOps();
  plots::VQT0plot(ctx, 3, 100.0f, 'a', ctx.mainPlots.T0plotStart);
  EXPECT_EQ(linesIn(ops(), f.Label100.Color()), 1u);
}

} // namespace
} // namespace tesmar::mainwin::testing
