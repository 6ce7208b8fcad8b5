// File > Exit with its questions, the end of the program closing the output files, the About items and the
// break request of a run.
#include "main/session/break_request.hpp"
#include "main/window/menus.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

// Compared whole by expectExact, so a change in the wording or in a CR LF fails both the exit
// cases and the /dev/full test.
const std::string notSaved =
    "Output tree not saved, finish anyway?\r\nChoose rather\r\n\"Break at the current step\" "
    "button\r\nto end current step and save the output tree!";

// One way through File > Exit. The dialogs stand in the order they are asked, each with the answer
// given; reportLines counts only when the program ends with the files open.
struct ExitCase {
  const char* name;
  bool filesOpen; // the report and the collection file
  bool treeSaved;
  std::vector<std::pair<std::string, Btn>> dialogs;
  bool ends;
  std::vector<std::string> reportLines; // the report file's lines once the program has ended
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

// The second question needs a first Yes, an open report and an unsaved tree together: the second
// case has no report and the third a saved tree, so both end after "Finish?" alone. Only the last
// case adds a line to the report.
const ExitCase exitCases[] = {
    {"the user keeps the program", true, false, {{"Finish?", Btn::No}}, false, {}},
    {"no report open: the program ends at once", false, false, {{"Finish?", Btn::Yes}}, true, {}},
    {"the tree was saved: the program ends at once", true, true, {{"Finish?", Btn::Yes}}, true, {"step 1"}},
    {"the tree not saved, the user goes on",
     true,
     false,
     {{"Finish?", Btn::Yes}, {notSaved, Btn::No}},
     false,
     {}},
    {"the tree not saved, the user finishes",
     true,
     false,
     {{"Finish?", Btn::Yes}, {notSaved, Btn::Yes}},
     true,
     {"step 1", "Interrupted on user request"}},
};

class FileExit : public ProgramTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FileExit, AsksAndEnds) {
  const ExitCase& c = GetParam();
  firstStart();
  if (c.filesOpen)
    openOutputFiles();
  ctx.treeFile.treeSaved = c.treeSaved;
  // Queued before the click, because the questions are asked and answered while Click is still
  // running.
  for (const auto& [text, answer] : c.dialogs)
    platform.dialogs().expectExact(DlgType::Box, text, answer);
  bool ended = false;
  try {
    // An agreed exit leaves Click as a ProgramHalt, a refused one returns normally; catching it
    // here lets the test go on to look at the files.
    f.Exit1.Click();
  } catch (const ProgramHalt& halt) {
    ended = true;
    EXPECT_EQ(halt.exitCode, 0);
  }
  EXPECT_EQ(ended, c.ends);
  EXPECT_FALSE(std::filesystem::exists(initPath())) << "the init file is not written at the end";
  // A program that goes on must keep its files as they were, so the checks of closed files and
  // their contents below don't apply.
  if (!ended) {
    EXPECT_EQ(ctx.report.reportFile.isOpen(), c.filesOpen);
    return;
  }
  // The halt was caught above, so the end of the program is run by hand. With filesOpen false this
  // also covers files that were never opened.
  endProgram(ctx);
  EXPECT_FALSE(ctx.report.reportFile.isOpen()) << "every end closes the open files";
  EXPECT_FALSE(ctx.collection.Table2CollectionFile.isOpen());
  if (c.filesOpen) {
    // Read only after the close, since "step 1" may still be unflushed until then.
    EXPECT_EQ(linesOf(readFile(reportPath())), c.reportLines) << "nothing else is written into the report";
    EXPECT_EQ(linesOf(readFile(collectionPath())), std::vector<std::string>{"row 1"});
  }
}

// GoogleTest takes only letters, digits and underscores in these names, and they must differ: "no
// report open: the" becomes "no_report_open__the".
INSTANTIATE_TEST_SUITE_P(Cases, FileExit, ::testing::ValuesIn(exitCases),
                         [](const auto& info) { return caseName(info.param.name); });

using Menus = ProgramTest;

// On Linux /dev/full opens normally but refuses what is written with "no space left", so the
// failure shows up only during the exit.
TEST_F(Menus, AReportThatCannotBeWrittenIsNamedAndTheProgramEnds) {
  firstStart();
  ctx.report.reportFileDir = "/dev/full";
  ctx.report.reportFile.rewrite("/dev/full");
  platform.dialogs().expectExact(DlgType::Box, "Finish?", Btn::Yes);
  platform.dialogs().expectExact(DlgType::Box, notSaved, Btn::Yes);
  platform.dialogs().expectExact(
      DlgType::Plain, "There is something wrong with \"\r\n/dev/full\"\r\nfile.\r\nCheck directories.");
  EXPECT_THROW(f.Exit1.Click(), ProgramHalt);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
}

TEST_F(Menus, EveryEndOfTheProgramClosesTheOpenFilesWithoutWritingIntoThem) {
  firstStart();
  openOutputFiles();
  endProgram(ctx);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_FALSE(ctx.collection.Table2CollectionFile.isOpen());
  EXPECT_EQ(linesOf(readFile(reportPath())), std::vector<std::string>{"step 1"});
  EXPECT_EQ(linesOf(readFile(collectionPath())), std::vector<std::string>{"row 1"});
  endProgram(ctx); // closed files are left alone
}

TEST_F(Menus, AboutClosesTheOptionPages) {
  firstStart();
  f.GroupBox2.Show();
  f.About1.Click();
  EXPECT_FALSE(f.PageControl1.Visible());
  EXPECT_FALSE(f.Label26.Visible());
  EXPECT_FALSE(f.Label158.Visible());
  EXPECT_FALSE(f.GroupBox2.Visible());
  // Shown again because the first click hid it; otherwise the last check would pass even if
  // Informations1 did nothing.
  f.PageControl1.Show();
  f.Informations1.Click();
  EXPECT_FALSE(f.PageControl1.Visible());
}

TEST_F(Menus, WwwOpensTheHomePage) {
  firstStart();
  f.WWW1.Click();
  ASSERT_EQ(platform.openedUrls().size(), 1u);
  EXPECT_EQ(platform.openedUrls()[0], homePageAddress);
  EXPECT_EQ(f.WWW1.Caption(), "WWW");
}

TEST_F(Menus, TheBreakRequestStopsTheRunOnlyWhenConfirmed) {
  firstStart();
  const std::string question =
      "Finish current space quantization process at this step?\r\nIf requested, second "
      "pass will be still performed.\r\nBe patient, currently pending step must be finished!";
  // No run is started here, so the button is enabled by hand; the checks of its state after No and
  // after Yes depend on it.
  f.Button16.setEnabled(true);
  platform.dialogs().expectExact(DlgType::Box, question, Btn::No);
  // the catalogue's hooks and the engine's are the main window's
  ASSERT_EQ(ctx.catalogue.mainWindow, &ctx.mainWindowHooks);
  ASSERT_EQ(ctx.hooks.window, &ctx.mainWindowHooks);
  // The first request goes through the catalogue's hook, the later one calls the function
  // directly, so both ways in are covered.
  ctx.catalogue.mainWindow->button16_Click(">test");
  EXPECT_FALSE(ctx.session.interrupt);
  EXPECT_TRUE(f.Button16.Enabled());

  // With the overlay on, a confirmed request brings a second question, whose Yes unchecks the box.
  f.CheckBox10.setChecked(true);
  platform.dialogs().expectExact(DlgType::Box, question, Btn::Yes);
  platform.dialogs().expectExact(
      DlgType::Box,
      "Uncheck the \"Overlay graphs\"?\r\nIf not, then the graph\r\n\"Cardinals (manyness "
      "of members) of final tree leaves\"\r\nwill exceed its frame!",
      Btn::Yes);
  button16_Click(ctx, ">test");
  EXPECT_TRUE(ctx.session.interrupt);
  EXPECT_FALSE(f.Button16.Enabled());
  EXPECT_FALSE(f.CheckBox10.Checked());
  EXPECT_EQ(platform.dialogs().shown().back().caption, "Warning");
}

TEST_F(Menus, ProgressShownAfterTheStartShowsItsHintTwice) {
  firstStart();
  f.CheckBox9.userClick();
  ASSERT_FALSE(f.CheckBox23.Checked());
  const std::string hint = f.CheckBox9.Hint();
  // Queued twice for the one click below; the earlier click, which leaves CheckBox23 unchecked,
  // has no dialog expected.
  platform.dialogs().expectExact(DlgType::Plain, hint);
  platform.dialogs().expectExact(DlgType::Plain, hint);
  f.CheckBox9.userClick();
  EXPECT_TRUE(f.CheckBox23.Checked());
  EXPECT_TRUE(f.CheckBox11.Checked());
}

} // namespace
} // namespace tesmar::mainwin::testing
