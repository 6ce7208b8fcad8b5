// Whole runs on the headless platform through the run's own loop: K steps, a break requested during a step
// (answered Yes and No), a sample that cannot be divided, the degressive threshold, the leaf tables inserted
// after chosen steps and a run without groups; each checks the report's lines and the dialogs shown. And the
// binding of the set-choice strategy.
#include <regex>

#include <gtest/gtest.h>

#include "break_button.hpp"
#include "engine/division/cart_like.hpp"
#include "engine/division/feature_search.hpp"
#include "golden.hpp"
#include "reported_run.hpp"
#include "run/loop/run_loop.hpp"
#include "run_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::centroidsRun;
using testing::linesFrom;
using testing::readBytes;
using testing::reportLines;

gen::EventSample sample36() {
  return gen::randomSample({.count = 36, .size = 3, .seed = 7});
}

// Table 1's rows, in the order written: the step number (column 0) or the isolation threshold (column 1).
std::vector<int> table1Column(const std::string& report, int column) {
  static const std::regex row(R"(^\| ([ \d]{3}\d) \|([ \-\d]{7}) \|)");
  std::vector<int> values;
  std::smatch m;
  for (const std::string& line : reportLines(report))
    if (std::regex_search(line, m, row))
      values.push_back(std::stoi(m[column + 1]));
  return values;
}

std::vector<int> table1Steps(const std::string& report) {
  return table1Column(report, 0);
}

// The rows of Table 1.1.1, by their step numbers.
std::vector<int> distributionRows(const std::string& report) {
  std::vector<int> rows;
  for (const std::string& line : linesFrom(report, "Table 1.1.1. ", 20)) {
    if (line.size() > 5 && line[0] == '|' && line[4] != '=' &&
        std::isdigit(static_cast<unsigned char>(line[4])))
      rows.push_back(std::stoi(line.substr(1, 4)));
    if (line.empty())
      break;
  }
  return rows;
}

class RunLoopTest : public testing::RunTest {
public:
  std::vector<std::string> dialogTrail() { return testing::dialogTrail(platform.dialogs()); }

  testing::BreakButton breakButton{ctx};
};

const std::string showHistory = "Box Turn off \"Show history\" to save memory!";
const std::string finished = "Plain Program finished.";

TEST_F(RunLoopTest, AStepForEachGroup) {
  EXPECT_EQ(testing::reportedRun(ctx, sample36(), centroidsRun(2)), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(table1Steps(report), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(distributionRows(report), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ctx.totals.leafNodeNbr, 3);
  EXPECT_EQ(ctx.loop.nodeNbr, 4);
  EXPECT_EQ(linesFrom(report, std::string(98, '-'), 3),
            (std::vector<std::string>{std::string(98, '-'), "", "NOTE, Centroids_number=step+1"}));
  EXPECT_EQ(report.find("Interrupted"), std::string::npos);
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, finished}));
  // the heading of the run in the report and in the iteration history
  EXPECT_EQ(linesFrom(report, "First performance", 1)[0], "First performance");
  EXPECT_EQ(
      ctx.form1.Memo1.Lines(),
      (std::vector<std::string>{"", "First performance",
                                "Now are detected rare events, which you can exclude from the quantizing "
                                "process",
                                "at the next performance (if you judge it for necessary).", ""}));
  const Tform1& f = ctx.form1;
  EXPECT_EQ(f.Label52.Caption(), "1");
  EXPECT_TRUE(f.Label26.Visible());
  EXPECT_FALSE(f.Label67.Visible());
  for (const Control* c :
       std::initializer_list<const Control*>{&f.RadioGroup17, &f.RadioGroup18, &f.GroupBox3})
    EXPECT_TRUE(c->Enabled()) << c->name();
  EXPECT_FALSE(ctx.session.interrupt);
}

struct BreakCase {
  Btn answer;
  std::vector<int> rows;
};

class BreakTest : public RunLoopTest, public ::testing::WithParamInterface<BreakCase> {};

// A break requested during step 2: step 2 is completed, and the report counts one step less, as it always
// has. Answered No, the run goes on to its last step and the button can be clicked again.
TEST_P(BreakTest, ABreakDuringStepTwoEndsTheRunAfterIt) {
  const BreakCase& c = GetParam();
  breakButton.clickDuringStep(platform, 2);
  testing::ReportedRunOptions o = centroidsRun(4);
  o.during = [&c](ScriptedDialogs& d) {
    d.expectExact(DlgType::Box, std::string(testing::breakQuestion), c.answer);
  };
  EXPECT_EQ(testing::reportedRun(ctx, sample36(), o), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(table1Steps(report), c.rows);
  EXPECT_EQ(distributionRows(report), c.rows);
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory,
                                                     "Box Finish current space quantization process "
                                                     "at this step?",
                                                     finished}));
  EXPECT_FALSE(ctx.session.interrupt);
  const Tform1& f = ctx.form1;
  if (c.answer == Btn::Yes) {
    const std::vector<std::string> row2 = linesFrom(report, "|    2 |", 2);
    EXPECT_EQ(row2[1], "Interrupted at the current step=1 on user request");
    EXPECT_TRUE(f.Label67.Visible());
    EXPECT_EQ(f.Label67.Caption(), "Analysis broken at 1. step.");
    EXPECT_FALSE(f.Button16.Enabled());
  } else {
    EXPECT_EQ(report.find("Interrupted"), std::string::npos);
    EXPECT_FALSE(f.Label67.Visible());
    EXPECT_TRUE(f.Button16.Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, BreakTest,
                         ::testing::Values(BreakCase{Btn::Yes, {0, 1, 2}},
                                           BreakCase{Btn::No, {0, 1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(btnName(info.param.answer)); });

// Identical events: no leaf can be divided at step 1. The tables after the loop are those of step 1, with its
// row of the distributions at 0.
TEST_F(RunLoopTest, ASampleOfIdenticalEventsCannotBeDivided) {
  gen::EventSample same = sample36();
  std::fill(same.values.begin(), same.values.end(), 2.5f);
  testing::ReportedRunOptions o = centroidsRun(3);
  o.during = [](ScriptedDialogs& d) { d.expect(DlgType::Plain, "Error 13."); };
  EXPECT_EQ(testing::reportedRun(ctx, same, o), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(table1Steps(report), (std::vector<int>{0}));
  EXPECT_EQ(distributionRows(report), (std::vector<int>{0, 1}));
  EXPECT_EQ(linesFrom(report, "Table 1.4.1. ", 6)[5], "|   1|         0|         0|         0||");
  EXPECT_EQ(ctx.tree.step, 1);
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, "Plain Error 13.", finished}));
  EXPECT_NE(
      report.find("End of the error 13 description. Obtained tree graph has 1 nodes, in which 1 leaves"),
      std::string::npos);
}

// The degressive threshold starts at half the events and only falls: within a step it is halved until a
// leaf qualifies. Here 30 identical events and 6 apart: after the first division the 30 cannot be divided
// and the 6 qualify only after two halvings (18, 9, 4). The isolation field is left as the run set it.
TEST_F(RunLoopTest, TheDegressiveThresholdHalvesUntilALeafQualifies) {
  gen::EventSample s = sample36();
  for (std::uint32_t e = 0; e < 36; ++e)
    for (int j = 0; j < 3; ++j)
      s.values[e * 3 + j] = e < 30 ? 0.0f : float(100 + (e - 30) * (j + 1));
  testing::ReportedRunOptions o = centroidsRun(3);
  o.divisions.degressive = true;
  EXPECT_EQ(testing::reportedRun(ctx, s, o), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(table1Column(report, 1), (std::vector<int>{18, 18, 4, 2}));
  EXPECT_EQ(ctx.form1.Label63.Caption(), "2");
  EXPECT_EQ(ctx.form1.Edit7.Text(), "XXXXXX");
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, finished}));
  EXPECT_TRUE(platform.dialogs().inputPrompts().empty());
}

// Leaf tables inserted after step 2; step 9 lies beyond the run.
TEST_F(RunLoopTest, LeafTablesAreInsertedAfterTheChosenSteps) {
  ctx.form1.CheckBox29.setChecked(true);
  std::string steps = "[2,9]";
  ctx.sets.InsertMegaSet = sets::MegaSetConstructor(platform.dialogs(), steps);
  EXPECT_EQ(testing::reportedRun(ctx, sample36(), centroidsRun(3)), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  const std::string rule(98, '-');
  std::vector<std::string> insert = linesFrom(report, "|    2 |", 6);
  EXPECT_EQ(std::vector<std::string>(insert.begin() + 1, insert.end()),
            (std::vector<std::string>{rule, "Table 1 will be continued!!", rule, "",
                                      "Table 2. Totals (sum of values "
                                      "over leaves of the "
                                      "quantization tree)"}));
  const std::size_t continued = report.find("Now table 1 is continued");
  ASSERT_NE(continued, std::string::npos);
  EXPECT_EQ(report.find("Table 1 will be continued!!", report.find("Table 1 will be continued!!") + 1),
            std::string::npos);
  EXPECT_EQ(
      linesFrom(report.substr(continued), "Now table 1 is continued", 4),
      (std::vector<std::string>{"Now table 1 is continued", rule, "", linesFrom(report, "|    3 |", 1)[0]}));
  EXPECT_EQ(report.substr(continued - rule.size() - 2, rule.size() + 2), rule + "\r\n");
  EXPECT_EQ(table1Steps(report), (std::vector<int>{0, 1, 2, 3}));
}

// Without groups the run writes its heading, the step-0 row and the tables after the loop for step 0.
TEST_F(RunLoopTest, ARunWithoutGroupsWritesTheRootOnly) {
  EXPECT_EQ(testing::reportedRun(ctx, sample36(), centroidsRun(0)), RunEnd::Completed);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(table1Steps(report), (std::vector<int>{0}));
  EXPECT_EQ(distributionRows(report), (std::vector<int>{0}));
  EXPECT_EQ(ctx.tree.nodeHeapTop(), 3u);
  EXPECT_EQ(linesFrom(report, " nbr|  son|", 4)[3].substr(0, 10), "=========="); // Table 4: the root only
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, finished}));
}

TEST_F(RunLoopTest, TheSetChoiceStrategyFollowsTheOptions) {
  Tform1& f = ctx.form1;
  struct Case {
    int method;
    bool cartLike;
    int criterion, classifier;
    engine::TInspectTree strategy;
  } cases[] = {
      {0, false, 1, 2, engine::FeaturesInspectTree},
      {1, true, 0, -1, engine::CARTlike},
      {1, false, 0, -1, engine::DistancesInspectTree},
      {1, false, 1, 2, engine::cathErrorInspectTree<3>},
      {1, false, 2, 0, engine::cathIRInspectTree<1>},
      {1, false, 2, -1, engine::cathIRInspectTree<1>}, // no classifier: the strategy stays as it was
  };
  for (const Case& c : cases) {
    f.RadioGroup12.setItemIndex(c.method);
    f.CheckBox42.setChecked(c.cartLike);
    f.RadioGroup22.setItemIndex(c.criterion);
    f.RadioGroup24.setItemIndex(c.classifier);
    inspectTreeSettings(ctx, f.RadioGroup24);
    EXPECT_EQ(ctx.search.InspectTree, c.strategy) << c.method << c.cartLike << c.criterion << c.classifier;
  }
  f.RadioGroup12.setItemIndex(-1);
  platform.dialogs().expectExact(
      DlgType::Plain, "Error 35.\r\nProgram error, in the procedure RUN, \"Sets dividing method\". No "
                      "method identified as nr -1 exists!\r\nCheck \"Options\\Set-picking & processing "
                      "methods\".\r\nTurn to the author...\r\nEnd of the error35  description.");
  inspectTreeSettings(ctx, f.RadioGroup24);
  EXPECT_EQ(ctx.search.InspectTree, engine::cathIRInspectTree<1>);
}

} // namespace
} // namespace tesmar::run
