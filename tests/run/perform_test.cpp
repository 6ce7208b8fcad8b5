// The run's start and end around its steps: the root set without the excluded events, the next session's
// names and the final message, what a run resets so that nothing of an earlier run reaches the next, the
// break request cleared at both ends, a failure inside the run, a number of groups the node links cannot
// hold, the isolation threshold asked for, and hibernation.
#include <gtest/gtest.h>

#include "break_button.hpp"
#include "golden.hpp"
#include "platform/number_forms.hpp"
#include "reported_run.hpp"
#include "run/loop/perform.hpp"
#include "run/report/report_file.hpp"
#include "run/loop/root_set.hpp"
#include "run/loop/session_control.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::centroidsRun;
using testing::linesFrom;
using testing::readBytes;

gen::EventSample sample36() {
  return gen::randomSample({.count = 36, .size = 3, .seed = 7});
}

using PerformTest = testing::RunTest;

TEST_F(PerformTest, TheRootSetLeavesTheExcludedEventsOut) {
  testing::loadRead(ctx, gen::randomSample({.count = 10, .size = 2, .seed = 3}));
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet(2);
  for (std::uint32_t e : {1, 4, 9})
    sets::includeToMegaSet(platform.dialogs(), ctx.exclude.excludeEventsMegaSet, e);
  engine::resizeNodeProps(ctx.tree, 3, 2);
  engine::resizeNodeHeap(ctx.tree, 3, 1);
  S0(ctx, ">test");
  const engine::TreeStore& tree = ctx.tree;
  const std::vector<std::uint32_t> expected{0, 2, 3, 5, 6, 7, 8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  EXPECT_EQ(tree.sbl, expected);
  EXPECT_EQ(tree.wbl, expected);
  EXPECT_EQ(ctx.store.trueEventNbr, 7u);
  EXPECT_EQ(ctx.form1.Edit33.Text(), "7");
  EXPECT_EQ(ctx.form1.Edit14.Text(), "3");
  EXPECT_EQ(ctx.form1.Label155.Caption(), "7");
  const engine::TnodeProps& root = tree.props(0);
  EXPECT_EQ(root.cardinal, 7u);
  EXPECT_EQ(root.lb, 0u);
  EXPECT_EQ(root.hb, 6u);
  long double sum = 0, distances = 0;
  for (std::uint32_t e : {0, 2, 3, 5, 6, 7, 8})
    sum += ctx.store.vectList.row(e)[1];
  EXPECT_EQ(root.centroid[1], sum / 7);
  for (std::uint32_t e : {0, 2, 3, 5, 6, 7, 8}) {
    long double d = 0;
    for (int j = 0; j < 2; ++j) {
      const long double x = ctx.store.vectList.row(e)[std::size_t(j)] - root.centroid[std::size_t(j)];
      d += x * x;
    }
    distances += std::sqrt(d);
  }
  EXPECT_NEAR(root.meanDistance, double(distances / 7), 1e-12);

  // every event left out: nothing to compute, the program ends
  sets::includeRange(ctx.exclude.excludeEventsMegaSet, 0, 9);
  platform.dialogs().expect(DlgType::Plain, "All events were included to the  \"Exclude\" set of  events!");
  EXPECT_THROW(S0(ctx, ">test"), ProgramHalt);
}

// The first run names the next session's files in its final message; a later one only its own files.
TEST_F(PerformTest, EachRunNamesTheNextSessionsFiles) {
  testing::loadRead(ctx, sample36());
  testing::setOptions(ctx, centroidsRun(2));
  testing::nameFiles(ctx);
  OpenReportFile(ctx, ">test");
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::No)
      .expectExact(
          DlgType::Plain,
          "Program finished.\r\nSee results:\r\nreport file at \"report.txt\",\r\ntree file at "
          "\"tree.vqt\"\r\nTable2 Collection file at \"collection.txt\".\r\n\r\nIn next sessions the "
          "report and tree directories will be supplied with a session counters, e.g.\r\n"
          "\"report1.txt\"\r\n and \r\n\"tree1.vqt\"\r\nadequately.");
  EXPECT_EQ(Perform(ctx, ">test"), PerformEnd::Completed);
  EXPECT_TRUE(ctx.form1.CheckBox11.Checked()); // "Show history" stays on with No
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_EQ(ctx.session.sessionCounter, 1);
  EXPECT_EQ(ctx.report.reportFileDir, "report1.txt");
  EXPECT_EQ(ctx.form1.Edit17.Text(), "report1.txt");
  EXPECT_EQ(ctx.session.prevTreeFileDir, "tree.vqt");
  EXPECT_EQ(ctx.initial.treeFileDir, "tree1.vqt");
  EXPECT_EQ(ctx.form1.Edit18.Text(), "tree1.vqt");
  EXPECT_EQ(ctx.form1.Edit1.Color(), 0x00FFFFu);

  ctx.session.oncePerformed = true;
  OpenReportFile(ctx, ">test");
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expectExact(DlgType::Plain,
                   "Program finished.\r\nSee results:\r\nreport file at \"report1.txt\",\r\ntree file at "
                   "\"tree1.vqt\"\r\nTable2 Collection file at \"collection.txt\".");
  EXPECT_EQ(Perform(ctx, ">test"), PerformEnd::Completed);
  EXPECT_FALSE(ctx.form1.CheckBox11.Checked());
  EXPECT_EQ(ctx.session.sessionCounter, 2);
  EXPECT_EQ(ctx.report.reportFileDir, "report2.txt");
  EXPECT_EQ(ctx.session.prevTreeFileDir, "tree1.vqt");
  EXPECT_EQ(ctx.initial.treeFileDir, "tree2.vqt");
}

// The report's check-state block prints the codes of the feature file's header; a text events file has
// none, so a header left by an earlier feature file does not reach its report.
TEST_F(PerformTest, TheReportPrintsTheCheckStateCodesOfTheFeatureFilesHeader) {
  struct Case {
    bool featureFile;
    const char* outCode;
    const char* normCode;
    const char* outStates;
  };
  const Case cases[] = {
      {true, " 24577", "     5",
       "     T     F     F     F     F     F     F     F     F     F     F     F     F     -     3"},
      {false, "     0", "     0",
       "     F     F     F     F     F     F     F     F     F     F     F     F     F     -     0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.featureFile ? "feature file" : "text events file");
    RunContext& run = ctx;
    testing::loadRead(run, sample36());
    testing::setOptions(run, centroidsRun(2));
    testing::nameFiles(run);
    std::filesystem::remove("report.txt"); // the first case's report
    run.input.spc_txt = c.featureFile;
    run.featureHeader.allOutChecksStatesCode = 0x6001;
    run.featureHeader.allNormChecksStatesCode = 0x0005;
    OpenReportFile(run, ">test");
    platform.dialogs()
        .expect(DlgType::Box, "Turn off \"Show history\"", Btn::No)
        .expect(DlgType::Plain, "Program finished.");
    ASSERT_EQ(Perform(run, ">test"), PerformEnd::Completed);
    const std::string report = readBytes("report.txt");
    EXPECT_NE(report.find(std::string("\"CCR bundle\" radiogr state: ") + c.outCode + "\r\n"),
              std::string::npos);
    EXPECT_NE(report.find(std::string("[0]:=0\" check boxes:   ") + c.normCode + "\r\n"), std::string::npos);
    EXPECT_NE(report.find(std::string("Out Checks states:        ") + c.outStates + "\r\n"),
              std::string::npos);
  }
}

// A second run in the same program: its step-0 row and its tree hold nothing of the first run's tree.
TEST_F(PerformTest, NothingOfAnEarlierRunReachesTheNext) {
  testing::ReportedRunOptions first = centroidsRun(4);
  first.allCategories = false;
  first.centroids = true;
  testing::reportedRun(ctx, sample36(), first);
  const std::string report1 = readBytes("report.txt");

  // The second run: no leaf holds the 1000 events asked for, so the root stays undivided.
  testing::ReportedRunOptions second = first;
  second.K = 3;
  second.divisions.rareEventNbr1 = 1000;
  second.during = [](ScriptedDialogs& d) { d.expect(DlgType::Plain, "Error 13."); };
  ctx.report.reportFileDir = "second.txt";
  testing::setOptions(ctx, second);
  OpenReportFile(ctx, ">test");
  testing::expectRunDialogs(ctx, second.during);
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Completed);
  const std::string report2 = readBytes("second.txt");
  const std::string step0 = linesFrom(report1, "|    0 |", 1)[0];
  EXPECT_EQ(step0.substr(0, 76),
            "|    0 |      2 |      0 |      1 |      2 |     36 |      0 |      0 |   0|");
  EXPECT_EQ(linesFrom(report2, "|    0 |", 1)[0].substr(17), step0.substr(17)); // only the threshold differs
  // Table 4: the root as this run left it, undivided
  const std::vector<std::string> table4 = linesFrom(report2, " nbr|  son|", 4);
  const std::string root = "   0|    0|    0|    0| " + realStr(ctx.tree.props(0).meanDistance, 10, 3) +
                           "|           0.000|      0|    36| ";
  EXPECT_EQ(table4[2].substr(0, root.size()), root);
  EXPECT_EQ(table4[3].substr(0, 10), "==========");
}

// The run arrays of earlier runs of other sizes (more groups, the other method, events of more components,
// fewer groups) are sized anew for the next run: its report and its tree file are those of the same run in a
// new program state.
TEST_F(PerformTest, ARunAfterRunsOfOtherSizesReportsAsInANewState) {
  testing::ReportedRunOptions run = centroidsRun(4);
  run.centroids = true;
  run.divisions.rareEventNbr1 = 0;
  testing::ReportedRunOptions wider = run;
  wider.K = 9;
  wider.divisions.method = cart;
  testing::ReportedRunOptions fewer = run;
  fewer.K = 2;
  // Each run over a reading of its own: its report written anew, the category values registered in the
  // order its events meet them.
  auto reportedRun = [](RunContext& c, const gen::EventSample& sample, const testing::ReportedRunOptions& o) {
    std::filesystem::remove("report.txt");
    c.registry = engine::CategoryRegistry{};
    return testing::reportedRun(c, sample, o);
  };
  ASSERT_EQ(reportedRun(ctx, gen::randomSample({.count = 50, .size = 6, .seed = 11}), wider),
            RunEnd::Completed);
  ASSERT_EQ(reportedRun(ctx, gen::randomSample({.count = 20, .size = 2, .seed = 12}), fewer),
            RunEnd::Completed);
  ASSERT_EQ(reportedRun(ctx, sample36(), run), RunEnd::Completed);
  const std::string report = readBytes("report.txt"), tree = readBytes("tree.vqt");

  RunContext fresh{platform};
  fresh.session.startTime = fixedNow;
  fresh.hooks.window = &plots;
  fresh.upward.plots = &plots;
  ASSERT_EQ(reportedRun(fresh, sample36(), run), RunEnd::Completed);
  // From its tables on: the settings above them show what the earlier runs' option fields left.
  const auto tables = [](const std::string& text) { return text.substr(text.find("\r\nTable 1.\r\n")); };
  EXPECT_EQ(tables(readBytes("report.txt")), tables(report));
  EXPECT_EQ(readBytes("tree.vqt"), tree);
}

// A break request that no run honoured is cleared when the next run starts, and a request that came after
// the run's last break test is cleared when the run ends.
TEST_F(PerformTest, TheBreakRequestIsClearedAtBothEnds) {
  ctx.session.interrupt = true;
  testing::reportedRun(ctx, sample36(), centroidsRun(3));
  std::string report = readBytes("report.txt");
  EXPECT_EQ(report.find("Interrupted"), std::string::npos);
  EXPECT_EQ(ctx.tree.step, 3);

  // A break asked for during the step that finds no leaf: the loop ends before it reads the request.
  testing::BreakButton breakButton(ctx);
  breakButton.clickDuringStep(platform, 1);
  testing::ReportedRunOptions o = centroidsRun(3);
  o.divisions.rareEventNbr1 = 1000;
  o.during = [](ScriptedDialogs& d) {
    d.expect(DlgType::Box, "Finish current space quantization", Btn::Yes).expect(DlgType::Plain, "Error 13.");
  };
  ctx.report.reportFileDir = "second.txt";
  testing::setOptions(ctx, o);
  OpenReportFile(ctx, ">test");
  testing::expectRunDialogs(ctx, o.during);
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Completed);
  EXPECT_FALSE(ctx.session.interrupt);
}

// A failure inside the run: its message is shown, the report says the run was broken and is closed, and the
// program is usable again.
TEST_F(PerformTest, AFailureInsideTheRunLeavesTheProgramUsable) {
  Tform1& f = ctx.form1;
  // what "Start quantization" locks while a run goes on
  f.Button12.setEnabled(false);
  f.Button16.setEnabled(true);
  f.RadioGroup12.setEnabled(false);
  f.RadioGroup23.setEnabled(false);
  f.Parameters1.setEnabled(false);
  testing::AtStep failure(platform, ctx, 2, [this] { ctx.search.InspectTree = nullptr; });
  testing::ReportedRunOptions o = centroidsRun(4);
  o.divisions.method = cart;
  o.divisions.featureCriterion = distortion;
  testing::loadRead(ctx, sample36());
  testing::setOptions(ctx, o);
  testing::nameFiles(ctx);
  OpenReportFile(ctx, ">test");
  const std::string message = "The procedure variable \"InspectTree\" is not bound";
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expectExact(DlgType::Error, message);
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Broken);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  const std::vector<std::string> lines = testing::reportLines(readBytes("report.txt"));
  EXPECT_EQ(lines.back(), "Run broken at step 2: " + message);
  EXPECT_EQ(linesFrom(readBytes("report.txt"), "|    1 |", 2)[1], lines.back());
  for (const Control* c : std::initializer_list<const Control*>{
           &f.Button12, &f.RadioGroup12, &f.RadioGroup23, &f.Parameters1, &f.RadioGroup17, &f.RadioGroup18,
           &f.GroupBox3, &f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    EXPECT_TRUE(c->Enabled()) << c->name();
  EXPECT_FALSE(f.Button16.Enabled());
  EXPECT_FALSE(ctx.session.interrupt);
  EXPECT_EQ(ctx.session.sessionCounter, 0);
}

TEST_F(PerformTest, TheNumberOfGroupsMustFitTheNodeLinks) {
  testing::ReportedRunOptions o = centroidsRun(8192);
  o.divisions.method = cart;
  testing::loadRead(ctx, sample36());
  testing::setOptions(ctx, o);
  testing::nameFiles(ctx);
  OpenReportFile(ctx, ">test");
  const std::string text =
      "The number of groups 8192 is too large for the chosen dividing method: its tree would "
      "number its nodes up to 32768, while node numbers end at 32767.\r\nLower "
      "\"Options\\Parameters\\Number of groups\" and start the quantization again.";
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expectExact(DlgType::Plain, text);
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::NotMade);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_EQ(testing::reportLines(readBytes("report.txt")).back(),
            "Lower \"Options\\Parameters\\Number of groups\" and start the quantization again.");
  EXPECT_EQ(ctx.session.sessionCounter, 0);
}

// A constant isolation threshold that is no integer is asked for, with a proposal of the events per 8 groups.
TEST_F(PerformTest, TheIsolationThresholdIsAskedForUntilItIsAnInteger) {
  testing::ReportedRunOptions o = centroidsRun(4);
  testing::loadRead(ctx, sample36());
  testing::setOptions(ctx, o);
  ctx.form1.Edit7.setText(" x1 ");
  testing::nameFiles(ctx);
  OpenReportFile(ctx, ">test");
  testing::expectRunDialogs(ctx, [](ScriptedDialogs& d) {
    d.expectInput("x1 is not correct integer number!", std::nullopt); // 36 / 32 + 0.5: 2
  });
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Completed);
  EXPECT_EQ(ctx.form1.Edit7.Text(), "2");
  EXPECT_EQ(ctx.form1.Label160.Caption(), "2");
  EXPECT_EQ(linesFrom(readBytes("report.txt"), "|    1 |", 1)[0].substr(0, 17), "|    1 |      2 |");
}

TEST_F(PerformTest, HibernationIsAskedForWhenChosen) {
  ctx.form1.CheckBox35.setChecked(true);
  EXPECT_EQ(testing::reportedRun(ctx, sample36(), centroidsRun(2)), RunEnd::Completed);
  EXPECT_EQ(platform.hibernations(), 1);
  platform.setHibernateResult(false); // a refusal is no failure
  ctx.form1.CheckBox35.setChecked(false);
  ctx.form1.CheckBox33.setChecked(true);
  ctx.report.reportFileDir = "second.txt";
  OpenReportFile(ctx, ">test");
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expect(DlgType::Plain, "Program finished.");
  EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Completed);
  EXPECT_EQ(platform.hibernations(), 2);
}

// A platform whose power management fails.
class NoPowerManagement : public HeadlessPlatform {
public:
  bool hibernate() override { throw RunError("no power management"); }
};

TEST(PerformHibernation, AFailureIsReportedAndTheRunFinishes) {
  NoPowerManagement platform;
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(platform.programDir());
  {
    RunContext ctx(platform);
    testing::RecordingPlots plots;
    ctx.hooks.window = &plots;
    ctx.upward.plots = &plots;
    ctx.form1.CheckBox33.setChecked(true);
    testing::loadRead(ctx, sample36());
    testing::setOptions(ctx, centroidsRun(2));
    testing::nameFiles(ctx);
    OpenReportFile(ctx, ">test");
    platform.dialogs()
        .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
        .expect(DlgType::Plain, "The \"SetSuspendState\" function failed, komputer will not be hibernated.")
        .expect(DlgType::Plain, "Program finished.");
    EXPECT_EQ(performAction(ctx, ">test"), RunEnd::Completed);
    EXPECT_EQ(ctx.session.sessionCounter, 1);
  }
  std::filesystem::current_path(home);
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_TRUE(platform.failures().empty());
}

} // namespace
} // namespace tesmar::run
