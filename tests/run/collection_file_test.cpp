// The collection file: opened with the report while no run has ended, appended to or started anew, its
// header block and its rows.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "golden.hpp"
#include "platform/number_forms.hpp"
#include "reported_run.hpp"
#include "run/collection/collection_file.hpp"
#include "run/report/report_file.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::readBytes;

// Each test starts with named files and a counter that says no run has ended. The helpers queue
// the answers to the dialogs, so they have to be called before the code that opens those dialogs.
class CollectionFileTest : public testing::RunTest {
public:
  CollectionFileTest() {
    testing::nameFiles(ctx);
    // With 1 the collection may still be opened; the last test shows that 2 keeps it closed.
    ctx.collection.perfCounter = 1;
  }

  // Built by the function that also supplies the file's header, so the file tests check where the
  // block lands and how often. Its wording is checked by the header test.
  std::string headerText() {
    std::string text;
    for (const std::string& line : Table2CollectionHeader(ctx))
      text += line + "\r\n";
    return text;
  }
  // An empty answer stands for a dialog given up. The expected title starts with the caller's
  // trace, so the tests must pass ">test" when they open the file.
  void expectSaveDialog(std::optional<std::string> answer) {
    platform.dialogs().expectFile(true, std::move(answer),
                                  ">test>OpenTable2Collection>\"Table2Collection file saving\"");
  }
  void expectAppendQuestion(Btn answer) {
    platform.dialogs().expect(DlgType::Confirmation, "Append or Rewrite the \"collection.txt\"?", answer);
  }
};

TEST_F(CollectionFileTest, TheHeaderRulesAndLabelsShareTheirColumns) {
  // Only names 1 and 4 are set; 2 and 3 show their defaults, Y2 and Y3. Each name is padded on the
  // left to 8 characters.
  ctx.registry.YName(1) = "phon";
  ctx.registry.YName(4) = "age";
  const std::vector<std::string> lines = Table2CollectionHeader(ctx);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "New append, date: " + dateTimeStr(fixedNow, platform.locale()));
  EXPECT_EQ(lines[6], "The opening should use the\"|\" sign as the table columns delimitier");
  EXPECT_EQ(lines[10], "* - means \"does not concern to...\"");
  EXPECT_TRUE(
      lines[14].ends_with("||    phon|      Y2|      Y3|     age||    phon|      Y2|      Y3|     age|"));
  // The rules and the three label lines, byte for byte.
  std::string table;
  for (std::size_t i = 11; i < lines.size(); ++i)
    table += lines[i] + "\r\n";
  EXPECT_TRUE(testing::matchesGolden(table, "collection_header.txt"));
}

// A row is one line with its cells parted by bars, so a bar or a line break inside a name would
// shift or split it. The bar becomes a slash, and CR and LF become a space each.
TEST_F(CollectionFileTest, CellsKeepTheRowWhole) {
  struct Case {
    const char* description;
    std::function<void(RunContext&)> change;
    std::size_t cell; // 1-based
    std::string expected;
  } cases[] = {
      {"a bar in the report's name", [](RunContext& c) { c.report.reportFileDir = "a|b.txt"; }, 2, "a/b.txt"},
      {"a line break in the input's name", [](RunContext& c) { c.input.inpFileDir = "in\r\nput"; }, 6,
       "in  put"},
      {"no stream chosen", [](RunContext& c) { c.form1.RadioGroup2.setItemIndex(-1); }, 4, "*"},
      {"no frame step", [](RunContext& c) { c.prep.FrameStep = 0; }, 23, "*"},
      {"a frame step that gives no number",
       [](RunContext& c) { c.prep.FrameStep = std::numeric_limits<double>::infinity(); }, 23, "0"},
      {"averaging over 2.5 frames rounds to even",
       [](RunContext& c) {
         // 25 / 10 = 2.5 frames, a tie that goes to the even 2; rounding halves up would give 3.
         c.prep.AveragingTime = 25;
         c.prep.FrameStep = 10;
       },
       23, "2"},
      {"Cart-like with CART",
       [](RunContext& c) {
         // The box is ticked in this case and in the Centroids one below; the method alone decides
         // between N and Y.
         c.form1.CheckBox42.setChecked(true);
         c.form1.RadioGroup12.setItemIndex(0);
       },
       11, "N"},
      {"Cart-like with Centroids",
       [](RunContext& c) {
         c.form1.CheckBox42.setChecked(true);
         c.form1.RadioGroup12.setItemIndex(1);
       },
       11, "Y"},
      {"the first run's report number", [](RunContext&) {}, 1, "0"},
  };
  for (const Case& c : cases) {
    // A new context for each case keeps one change from reaching the next. The fixture prepared
    // only its own ctx, so the names and the counter are set again.
    RunContext fresh{platform};
    testing::nameFiles(fresh);
    fresh.collection.perfCounter = 1;
    c.change(fresh);
    const std::vector<std::string> cells = Table2CollectionCells(fresh);
    ASSERT_EQ(cells.size(), 33u);
    // Cells are numbered from 1 in the table of cases, so cell 23 is cells[22].
    EXPECT_EQ(cells[c.cell - 1], c.expected) << c.description;
    EXPECT_EQ(cells[23], "");
    EXPECT_EQ(cells[28], "");
  }
}

// No file exists yet, so the append question is not expected, and a dialog given up is simply
// shown again.
TEST_F(CollectionFileTest, ANewFileIsNamedInTheSaveDialogUntilOneIsChosen) {
  expectSaveDialog(std::nullopt); // given up: asked again
  expectSaveDialog("chosen.txt");
  OpenTable2CollectionFile(ctx, ">test");
  ctx.collection.Table2CollectionFile.close();
  EXPECT_EQ(ctx.collection.Table2CollectionFileDir, "chosen.txt");
  EXPECT_EQ(readBytes("chosen.txt"), headerText());
}

TEST_F(CollectionFileTest, AnExistingFileIsAppendedToOrRewritten) {
  // The temporary stream closes at the end of this statement, so the old row is on disk before the
  // file is opened again.
  std::ofstream("collection.txt", std::ios::binary) << "old row\r\n";
  expectAppendQuestion(Btn::Yes);
  OpenTable2CollectionFile(ctx, ">test");
  ctx.collection.Table2CollectionFile.close();
  // Appending keeps the old content and puts a whole new header block below it.
  EXPECT_EQ(readBytes("collection.txt"), "old row\r\n" + headerText());
  EXPECT_EQ(ctx.form1.Edit39.Text(), "collection.txt");

  // No leads to the save dialog, where picking the same name asks once more before overwriting.
  // Afterwards the old row and the first header are both gone and one header is left.
  expectAppendQuestion(Btn::No);
  expectSaveDialog("collection.txt");
  platform.dialogs().expect(DlgType::Confirmation, "collection.txt", Btn::Yes); // overwrite it
  OpenTable2CollectionFile(ctx, ">test");
  ctx.collection.Table2CollectionFile.close();
  EXPECT_EQ(readBytes("collection.txt"), headerText());
}

TEST_F(CollectionFileTest, AFileThatCannotBeAppendedToIsReplacedByAChosenOne) {
  // A directory of that name exists, so the append question comes up, but it cannot be opened as a
  // file. The message and the save dialog follow.
  std::filesystem::create_directory("collection.txt");
  expectAppendQuestion(Btn::Yes);
  platform.dialogs().expect(DlgType::Plain, "You must point a file with the \"txt\" extension");
  expectSaveDialog("other.txt");
  OpenTable2CollectionFile(ctx, ">test");
  Table2CollectionRow(ctx, ">test");
  ctx.collection.Table2CollectionFile.close();
  EXPECT_EQ(ctx.form1.Edit39.Text(), "other.txt");
  const std::string text = readBytes("other.txt");
  // The replacement file gets the full header before the row.
  EXPECT_TRUE(text.starts_with(headerText())) << text;
  EXPECT_TRUE(text.ends_with("|\r\n")) << text;
}

TEST_F(CollectionFileTest, OnlyTheReportsBeforeTheFirstEndedRunOpenIt) {
  ctx.collection.perfCounter = 2;
  OpenReportFile(ctx, ">test");
  closeReport(ctx);
  // Opening the report neither left the collection open nor created it on disk.
  EXPECT_FALSE(ctx.collection.Table2CollectionFile.isOpen());
  EXPECT_FALSE(std::filesystem::exists("collection.txt"));
  Table2CollectionRow(ctx, ">test"); // a row without a file writes nothing
}

} // namespace
} // namespace tesmar::run
