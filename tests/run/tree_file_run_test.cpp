// Whole runs and their tree files: the tree saved after every step and at the run's end, the exclude set of
// one run carried into the next through its tree file, and the runs that do not take place because the
// earlier tree file was not chosen, could not be read, or excludes every event.
#include <fstream>

#include <gtest/gtest.h>

#include "break_button.hpp"
#include "engine/tree/tree_file_text.hpp"
#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::linesFrom;
using testing::readBytes;
using testing::reportLines;

const std::string showHistory = "Box Turn off \"Show history\" to save memory!";
const std::string finished = "Plain Program finished.";
const std::string chooseTree = "Plain >test>perform";
const std::string attention = "Plain Attention!";

// The number of groups the header of a tree file gives.
std::int32_t groupsOfTreeFile(const std::string& path) {
  const engine::ParsedTreeHeader parsed = engine::parseTreeHeader(reportLines(readBytes(path)));
  EXPECT_FALSE(parsed.fault) << path;
  return parsed.header.centroidsNb;
}

// The events of the leaves of the run's tree.
std::vector<std::uint32_t> leafEvents(const RunContext& ctx) {
  const engine::TreeStore& tree = ctx.tree;
  std::vector<std::uint32_t> events;
  for (std::uint16_t i = 1; i <= ctx.totals.leafNodeNbr; ++i) {
    const engine::TnodeProps& leaf = tree.props(ctx.totals.leafNodes[i]);
    for (std::uint32_t k = leaf.lb; k <= leaf.hb; ++k)
      events.push_back(tree.sbl[k]);
  }
  std::ranges::sort(events);
  return events;
}

class TreeFileRunTest : public testing::RunTest {
public:
  std::vector<std::string> dialogTrail() { return testing::dialogTrail(platform.dialogs(), seen_); }

  // Leaves of a single event may be divided; leaves of at most `elimination` events join the exclude set.
  static testing::ReportedRunOptions centroidsRun(std::uint16_t K, std::string elimination) {
    testing::ReportedRunOptions o = testing::centroidsRun(K);
    o.divisions.rareEventNbr1 = 1;
    o.excludeList = true;
    o.elimination = std::move(elimination);
    return o;
  }

  // A second run of the same reading that reads its exclude set from the tree file of the first, with the
  // dialogs from the request to choose the file on; dialogTrail then gives the dialogs of this run.
  RunEnd nextRunFromTreeFile(const std::function<void(ScriptedDialogs&)>& dialogs, bool completes) {
    ctx.session.oncePerformed = true;
    ctx.form1.RadioGroup3.setItemIndex(1);
    OpenReportFile(ctx, ">test");
    seen_ = platform.dialogs().shown().size();
    ScriptedDialogs& d = platform.dialogs();
    d.expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes);
    d.expect(DlgType::Plain, "\r\nChoose a tree file, from which an exclude set should be read");
    dialogs(d);
    if (completes)
      d.expect(DlgType::Plain, "Program finished.");
    return performAction(ctx, ">test");
  }

  testing::BreakButton breakButton{ctx};

private:
  std::size_t seen_ = 0;
};

// Every step overwrites the run's tree file with the tree as it stands; the run's end writes it once more
// with all its groups, under the same name and without a question.
TEST_F(TreeFileRunTest, TheTreeIsSavedAfterEveryStep) {
  std::vector<std::int32_t> groupsBeforeStep;
  auto record = [&] { groupsBeforeStep.push_back(groupsOfTreeFile("tree.vqt")); };
  testing::AtStep step2(platform, ctx, 2, record), step3(platform, ctx, 3, record);
  testing::ReportedRunOptions o = centroidsRun(3, "0");
  o.saveEveryStep = true;
  EXPECT_EQ(testing::reportedRun(ctx, gen::randomSample({.count = 36, .size = 3, .seed = 7}), o),
            RunEnd::Completed);
  EXPECT_EQ(groupsBeforeStep, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(groupsOfTreeFile("tree.vqt"), 3);
  EXPECT_TRUE(ctx.treeFile.treeSaved);
  EXPECT_EQ(ctx.session.prevTreeFileDir, "tree.vqt");
  EXPECT_EQ(ctx.initial.treeFileDir, "tree1.vqt");
  EXPECT_EQ(ctx.form1.Label66.Caption(), "Output tree saving finished!");
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, finished}));
  EXPECT_EQ(readBytes("report.txt").find("not saved"), std::string::npos);
}

// The rare events of the first run (the leaves of at most 3 events) are left out of the second run, which
// reads them with the first run's settings from its tree file; the second run adds its own rare events.
TEST_F(TreeFileRunTest, TheExcludeSetOfOneRunIsLeftOutOfTheNext) {
  // Three events far from the others, which the first division sets apart.
  gen::EventSample sample = gen::randomSample({.count = 100, .size = 3, .seed = 11});
  for (std::size_t e : {5, 50, 77})
    for (std::size_t j = 0; j < 3; ++j)
      sample.values[3 * e + j] = float(1000 + e + j);
  ASSERT_EQ(testing::reportedRun(ctx, sample, centroidsRun(4, "3")), RunEnd::Completed);
  const sets::TarrSet first = ctx.exclude.excludeEventsMegaSet;
  const std::uint32_t excluded = ctx.exclude.excludeSetCard;
  ASSERT_EQ(excluded, 3u); // within the 5 % that is read without a question
  for (std::uint32_t e : {5, 50, 77})
    EXPECT_TRUE(sets::inMegaSet(e, first)) << e;
  EXPECT_EQ(linesFrom(readBytes("report.txt"), "Exclude set", 1).size(), 1u);

  const RunEnd end = nextRunFromTreeFile(
      [](ScriptedDialogs& d) {
        d.expectFile(false, "tree.vqt");
        d.expect(DlgType::Plain, "Attention!\r\nThe program works in the \"Read from an earlier obtained "
                                 "quantization tree\" mode.");
      },
      true);
  EXPECT_EQ(end, RunEnd::Completed);
  EXPECT_EQ(dialogTrail(), (std::vector<std::string>{showHistory, chooseTree, attention, finished}));
  EXPECT_EQ(ctx.store.trueEventNbr, 100 - excluded);
  EXPECT_EQ(ctx.form1.Edit14.Text(), std::to_string(excluded));
  const std::string report = readBytes("report1.txt");
  EXPECT_EQ(linesFrom(report, "Quantization tree file for exclude set read from", 1),
            std::vector<std::string>{"Quantization tree file for exclude set read from \"tree.vqt\""});
  EXPECT_EQ(
      linesFrom(report, "\"third\" performance", 1),
      std::vector<std::string>{"\"third\" performance. Elements from sets contained less then or aequal 3 "
                               "members will not be taken into account during centroids computations"});
  const std::vector<std::uint32_t> events = leafEvents(ctx);
  EXPECT_EQ(events.size(), 100 - excluded);
  for (std::uint32_t e : events)
    EXPECT_FALSE(sets::inMegaSet(e, first)) << e;
  for (std::uint32_t e : {5, 50, 77})
    EXPECT_TRUE(sets::inMegaSet(e, ctx.exclude.excludeEventsMegaSet)) << e;
  EXPECT_GE(ctx.exclude.excludeSetCard, excluded);
  EXPECT_EQ(ctx.session.prevTreeFileDir, "tree1.vqt");
}

// A run that cannot have its exclude set does not take place: the report says why and is closed, and the
// session is not counted.
struct NoRunCase {
  const char* name;
  std::function<void(ScriptedDialogs&)> dialogs; // from the choice of the tree file on
  std::vector<std::string> trail;                // after "Show history" and the request to choose
  std::string lastLine;                          // of the report
  int mode;                                      // "Events exclude set treating" afterwards
};

class NoRun : public TreeFileRunTest, public ::testing::WithParamInterface<NoRunCase> {};

TEST_P(NoRun, TheReportSaysWhy) {
  const NoRunCase& c = GetParam();
  const gen::EventSample sample = gen::randomSample({.count = 36, .size = 3, .seed = 7});
  // The first run's tree excludes every event: each leaf has fewer than 1000.
  ASSERT_EQ(testing::reportedRun(ctx, sample, centroidsRun(2, "1000")), RunEnd::Completed);
  ASSERT_EQ(ctx.exclude.excludeSetCard, 36u);
  std::ofstream("garbage.vqt") << "not a tree file\r\n";
  EXPECT_EQ(nextRunFromTreeFile(c.dialogs, false), RunEnd::NotMade);
  std::vector<std::string> trail{showHistory, chooseTree};
  trail.insert(trail.end(), c.trail.begin(), c.trail.end());
  EXPECT_EQ(dialogTrail(), trail);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_EQ(reportLines(readBytes("report1.txt")).back(), c.lastLine);
  EXPECT_EQ(ctx.form1.RadioGroup3.ItemIndex(), c.mode);
  EXPECT_EQ(ctx.session.sessionCounter, 1);
  EXPECT_EQ(ctx.report.reportFileDir, "report1.txt");
}

const std::string givenUp =
    "Session with the mode \"Read from an earlier obtained quantization tree\" was given "
    "up, the switch \"Events exclude set treating\" was turned on to the \"Empty\" "
    "position .";

INSTANTIATE_TEST_SUITE_P(
    ExcludeSetRoads, NoRun,
    ::testing::Values(
        NoRunCase{"NoFileChosen",
                  [](ScriptedDialogs& d) {
                    d.expectFile(false, std::nullopt);
                    d.expectExact(DlgType::Plain, givenUp);
                  },
                  {"Plain " + givenUp},
                  givenUp,
                  0},
        NoRunCase{"FileRefused",
                  [](ScriptedDialogs& d) {
                    d.expectFile(false, "garbage.vqt");
                    d.expect(DlgType::Plain, "Attention!");
                    d.expect(DlgType::Plain, "can not be read");
                  },
                  {attention, "Plain The tree file"},
                  "No setting has been restored and the quantization is not performed.",
                  1},
        // The set above 5 % kept (Cancel), then the run given up (Cancel): the mode goes back to "Empty".
        NoRunCase{"EveryEventExcluded",
                  [](ScriptedDialogs& d) {
                    d.expectFile(false, "tree.vqt");
                    d.expect(DlgType::Plain, "Attention!");
                    d.expect(DlgType::Warning, "is bigger than 5% of numbers of events", Btn::Cancel);
                    d.expect(DlgType::Warning, "Exclude set contains all events", Btn::Cancel);
                    d.expect(DlgType::Box, std::string(testing::breakQuestion), Btn::No);
                  },
                  {attention, "Warning Callchain= \">test>perform>readExcludeSet>error66\".",
                   "Warning Call Chain: \">test>perform>error69\"",
                   "Box Finish current space quantization "
                   "process at this step?"},
                  "\"third\" performance, i.e. \"Events exclude set treating/Read from an earlier obtained "
                  "quantization tree\" was rejected",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tesmar::run
