// Table 1 and the histograms of the run: the caption's pieces in both forms, the rows with their labels and
// curve segments, the time column, and the empty-line pattern of the histograms.
#include <gtest/gtest.h>

#include "engine/events/category_registry.hpp"
#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run/report/report_h0.hpp"
#include "run/report/report_table1.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::readBytes;

// Keeps one report open for a whole test: the constructor opens it, the test writes into it, and
// written() closes it to read it back. All writing therefore has to be done before written() is
// called, and it is called once per test.
class Table1Test : public testing::RunTest {
public:
  Table1Test() {
    testing::nameFiles(ctx);
    // Categories are numbered from 1, and '0' + k turns the number into its digit, which gives
    // "cat1" to "cat4". The expected captions and titles below spell these names out.
    for (int k = 1; k <= 4; ++k)
      ctx.registry.YName(k) = std::string("cat") + char('0' + k);
    OpenReportFile(ctx, ">test");
  }

  // The lines written after the header.
  std::vector<std::string> written() {
    // Closing comes first so that the file is complete when it is read. Opening wrote six header
    // lines, so index 0 of the result is the first line the test wrote itself; a header of another
    // length would shift every expectation.
    closeReport(ctx);
    std::vector<std::string> lines = testing::reportLines(readBytes("report.txt"));
    return {lines.begin() + 6, lines.end()};
  }

  // Sets all four boxes, not just the listed ones, so a call replaces the earlier selection: {3}
  // after {1, 3} turns category 1 off, and an empty list turns all of them off.
  void categories(std::initializer_list<int> on) {
    for (int k = 1; k <= 4; ++k)
      engine::cathCheckBox(ctx.form1, k).setChecked(std::find(on.begin(), on.end(), k) != on.end());
  }
};

// Every text line of the column heads is 98 characters wide, 18 more with CART, 16 more per category on and
// 11 for the time; the spreadsheet form writes a category's name unpadded.
TEST_F(Table1Test, TheCaptionIsAssembledFromItsPieces) {
  // Method 0 has the CART columns and method 1 does not. Both are tried with no category, with a
  // single one and with all four, so the optional pieces are seen absent, alone and together.
  struct Case {
    int method;
    std::vector<int> on;
  } cases[] = {{0, {}}, {0, {1}}, {0, {1, 2, 3, 4}}, {1, {}}, {1, {2}}, {1, {1, 2, 3, 4}}};
  // All blocks go into the same report before anything is checked, and the second loop walks them
  // in the same order.
  for (const Case& c : cases) {
    ctx.form1.RadioGroup12.setItemIndex(c.method);
    for (int k = 1; k <= 4; ++k)
      engine::cathCheckBox(ctx.form1, k).setChecked(std::ranges::find(c.on, k) != c.on.end());
    RowsToReportTableCaptionTXT(ctx);
    RowsToReportTableCaptionEXCEL(ctx);
  }
  const std::vector<std::string> lines = written();
  const std::size_t textLines = 16, excelLines = 18;
  // Six cases of 16 + 18 lines make 204. The check is fatal because the loop below indexes the
  // lines by these block sizes.
  ASSERT_EQ(lines.size(), std::size(cases) * (textLines + excelLines));
  std::size_t at = 0;
  for (const Case& c : cases) {
    // With method 0 and one category this is 98 + 18 + 16 + 11 = 143; with method 1 and all four
    // categories it is 98 + 0 + 64 + 11 = 173.
    const std::size_t width = 98 + (c.method == 0 ? 18 : 0) + 16 * c.on.size() + 11;
    for (std::size_t i = 12; i < 16; ++i)
      EXPECT_EQ(lines[at + i].size(), width) << lines[at + i];
    EXPECT_EQ(lines[at + 10].substr(0, 19), "IR means over all l");
    // The tail is exactly 56 characters long. It names all four categories in every case,
    // whichever boxes are on, unlike the column heads.
    EXPECT_EQ(lines[at + 10].substr(lines[at + 10].size() - 56),
              "\"cat1\", \"cat2\", \"cat3\" and \"cat4\" values clusters groups");
    for (int k : c.on)
      EXPECT_NE(lines[at + 13].find("    cat" + std::to_string(k) + "---|"), std::string::npos);
    // Steps to the spreadsheet block of the same case, so the offsets that follow count from its
    // first line.
    at += textLines;
    EXPECT_EQ(lines[at + 10],
              "IR means over all leaves at a given stage of the tree building and, if recquiread, "
              "over cat1, cat2, cat3 and cat4 variable values clusters groups");
    EXPECT_EQ(lines[at + 12], "NOTE: This report version should be opened with the MS Excel using the \"|\" "
                              "as the separator sign.");
    for (int k : c.on)
      EXPECT_NE(lines[at + 15].find("|cat" + std::to_string(k) + "------||"), std::string::npos);
    // Checked in both directions: the column has to be there with method 0 and has to be missing
    // with method 1.
    EXPECT_EQ(lines[at + 15].find("Optimal component") != std::string::npos, c.method == 0);
    at += excelLines;
  }
}

// Three events of one component at 0, 2 and 10, divided by hand into {0, 2} and {10}; category 1 with the
// values a and b.
class Table1RowTest : public Table1Test {
public:
  // Fills by hand the state a division would leave: node 0 leads to node 1, and node 1 to its
  // brother, node 2. The root's centroid is (0 + 2 + 10) / 3 = 4.
  Table1RowTest() {
    engine::TreeStore& tree = ctx.tree;
    tree.nodeHeap.resize(3);
    engine::resizeNodeProps(tree, 3, 1);
    for (engine::TnodeProps& p : tree.nodeProps)
      p.centroid = {0};
    tree.nodeHeap[0] = {1, 0};
    tree.nodeHeap[1] = {0, 2};
    auto& root = tree.nodeProps[0];
    root.cardinal = 3;
    root.centroid[0] = 4;
    root.iterNbr = 2;
    root.fissionDistance = 9;
    root.OptComponentNbr = 0;
    tree.nodeProps[1].cardinal = 2;
    tree.nodeProps[2].cardinal = 1;
    ctx.search.rareEventNbr1 = 2;
    ctx.totals.leafNodeNbr = 2;
    // The centroid of {0, 2} is 1, so its squared distances add up to 1 + 1 = 2, and {10} adds
    // nothing. The row shows 2 / 3 = 0.667.
    ctx.totals.distortion = 2;
    ctx.totals.cathIrGlob(1) = 0.5;
    ctx.totals.cathRecErrSum(1) = 1;
    // Turns a count of errors into a percentage of the three events: one error gives 33.333.
    ctx.frames.percNorm_glob = 100.0L / 3;
    ctx.session.CentroidsNb_glob = 1;
    categories({1});
  }
};

// The "," locale reaches the labels but not the report: the mean 0.5 / 2 leaves appears as "0,250"
// in the label and as "0.250" in the row.
TEST_F(Table1RowTest, ARowWithItsLabelsAndCurves) {
  useSeparator(',');
  ctx.form1.RadioGroup12.setItemIndex(0);
  ctx.form1.CheckBox25.setChecked(true);
  for (int plot : {2, 3, 4})
    ctx.plots.scale(plot) = {.wspx = 100, .wspy = 10, .topHeight = 200};
  // Each segment starts at this x and ends one step of wspx further, 30 + 100 = 130, which is then
  // kept as the start of the next step.
  ctx.curves.prevX = 30;
  RowsToReport(ctx, 1, 3, 0);
  EXPECT_EQ(ctx.form1.Label129.Caption(), "0");
  EXPECT_EQ(ctx.form1.Label82.Caption(), "Nbr of leaves\r\n2");
  EXPECT_EQ(ctx.form1.Label75.Caption(), "0,250");
  EXPECT_EQ(ctx.form1.Label45.Caption(), "  33,333");
  // The y values are in the units of the data, not in pixels: 2 / 3, 0.25 and 33.3333 are the
  // figures of the row itself.
  EXPECT_EQ(plots.calls, (std::vector<std::string>{"segment Panel2 0 (30,0)-(130,0.666667)",
                                                   "segment Panel3 16711680 (30,0)-(130,0.25)",
                                                   "segment Panel4 16711680 (30,100)-(130,33.3333)"}));
  EXPECT_EQ(ctx.curves.prevX, 130);
  EXPECT_EQ(written(),
            (std::vector<std::string>{"|    1 |      2 |      0 |      1 |      2 |      3 |      2 |      "
                                      "1 |   2|     9.000|     0.667|     0|     4.000|  0.250| 33.333|  "
                                      "       0|"}));
}

// Method 1 drops the component and its centroid value, 18 characters, and the category that is off
// drops its 16, so the time follows 0.667 directly.
TEST_F(Table1RowTest, WithoutTheCurvesNothingIsDrawn) {
  ctx.form1.RadioGroup12.setItemIndex(1);
  ctx.form1.CheckBox25.setChecked(false);
  categories({});
  RowsToReport(ctx, 1, 3, 0);
  EXPECT_TRUE(plots.calls.empty());
  EXPECT_EQ(written(),
            (std::vector<std::string>{"|    1 |      2 |      0 |      1 |      2 |      3 |      2 |      "
                                      "1 |   2|     9.000|     0.667|         0|"}));
}

// The links are cleared beforehand, yet the row must show nodes 1 and 2 with cardinals 2 and 1.
// The root is therefore linked while the row is written and has to be unlinked again afterwards.
TEST_F(Table1RowTest, TheStepZeroRowLinksTheRootForItsTime) {
  ctx.form1.RadioGroup12.setItemIndex(1);
  ctx.tree.nodeHeap[0] = {};
  ctx.tree.nodeHeap[1] = {};
  RowsToReportStep0(ctx, 3);
  EXPECT_EQ(ctx.tree.nodeHeap[0].son, 0);
  EXPECT_EQ(ctx.tree.nodeHeap[0].brother, 0);
  const std::vector<std::string> lines = written();
  ASSERT_EQ(lines.size(), 1u);
  // The first 76 characters end with the iteration count; the later columns are not compared.
  EXPECT_EQ(lines[0].substr(0, 76),
            "|    0 |      2 |      0 |      1 |      2 |      3 |      2 |      1 |   2|");
}

// The time column counts whole seconds between two full timestamps, so a run over midnight, or over the end
// of a month or a year, goes on counting up.
TEST_F(Table1RowTest, TheTimeColumnCountsOnOverMidnight) {
  struct Case {
    DateTime start, now;
    std::int64_t seconds;
  } cases[] = {
      {{2001, 2, 3, 23, 59, 50, 900}, {2001, 2, 4, 0, 0, 5, 100}, 15},
      {{2000, 2, 28, 23, 0, 0, 0}, {2000, 3, 1, 1, 0, 0, 0}, 26 * 3600},
      {{2001, 12, 31, 23, 59, 59, 0}, {2002, 1, 1, 0, 0, 1, 0}, 2},
      {{2001, 2, 3, 10, 0, 0, 999}, {2001, 2, 3, 10, 0, 1, 0}, 1},
  };
  // Fractions are dropped from both instants before subtracting: 50.900 to 5.100 past midnight
  // counts as 50 to 5, which is 15 although 14.2 seconds passed. The second case crosses 29
  // February 2000: 1 + 24 + 1 = 26 hours.
  for (const Case& c : cases)
    EXPECT_EQ(elapsedSeconds(c.start, c.now), c.seconds);
  ctx.form1.RadioGroup12.setItemIndex(1);
  categories({});
  ctx.session.startTime = cases[0].start;
  platform.setClock(cases[0].now);
  RowsToReport(ctx, 1, 3, 0);
  EXPECT_EQ(ctx.form1.Label129.Caption(), "15");
  // Without CART columns and categories the time cell starts at character 98, the base width of
  // the caption.
  EXPECT_EQ(written()[0].substr(98), "        15|");
}

// The H0 histograms: the code-0 column shows a blank, never a NUL byte; the probabilities keep "." under a
// "," locale; the empty lines follow the categories that are on and the form.
TEST_F(Table1Test, TheHistogramsOfTheRun) {
  useSeparator(',');
  for (int k : {1, 3}) {
    ctx.registry.cathNbr(k) = 2;
    ctx.registry.cathCodeList(k) = {0, 'a', 'b'};
    // Slot 0 stands for values outside the set, so the lists hold one entry more than cathNbr.
    ctx.stats.cath(k).H0 = {0, 1, 3};
    ctx.stats.cath(k).Pb = {0, 0.25, 0.75};
  }
  categories({1, 3});
  H0ToreportTXT(ctx);
  H0ToreportExcel(ctx);
  categories({3});
  H0ToreportTXT(ctx);
  H0ToreportExcel(ctx);
  using Lines = std::vector<std::string>;
  const Lines legend{
      "",
      "Histograms in all data (H0-cath# histograms). The first position signed with blank,is reserved "
      "for signs not present in the cath#'s set values (for some unknown error situations).",
      ""};
  const Lines cat3Text{"cat3's histogram.", "catheg.               a      b ",
                       "counts         0      1      3 ", "probab.    0.000  0.250  0.750 ", ""};
  const Lines cat3Excel{"cat3's histogram.", "catheg.  |        |      a |      b |",
                        "counts   |      0 |      1 |      3 |", "probab.  |  0.000 |  0.250 |  0.750 |", ""};
  // The legend comes only with category 1 on. Cells of category 3 are one character wider than
  // those of category 1, so each has its own expected lines.
  Lines expected;
  for (const Lines& part :
       {legend,
        Lines{"cat1's histogram.", "catheg.            a     b ", "counts       0     1     3 ",
              "probab.  0.000 0.250 0.750 "},
        cat3Text, Lines{""}, legend,
        Lines{"cat1's histogram.", "catheg. |       |     a |     b |", "counts  |     0 |     1 |     3 |",
              "probab. | 0.000 | 0.250 | 0.750 |"},
        cat3Excel,
        // category 3 alone: the text form's closing empty line, the spreadsheet form's none
        cat3Text, Lines{""}, cat3Excel})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(written(), expected);
}

TEST_F(Table1Test, TheLastCategorysTitleAndTheClosingLineDependOnTheForm) {
  ctx.registry.cathNbr(4) = 1;
  ctx.registry.cathCodeList(4) = {0, 'm'};
  ctx.stats.cath(4).H0 = {0, 2};
  ctx.stats.cath(4).Pb = {0, 1};
  categories({4});
  H0ToreportTXT(ctx);
  H0ToreportExcel(ctx);
  const std::vector<std::string> lines = written();
  // Five lines per form: the title, three rows and an empty line.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0],
            "cat4's histogram in all data. The first position signed with blank, is reserved for the "
            "cathegory values not taken into account (for some unknown error situations).");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "cat4's histogram in all data.");
  EXPECT_EQ(lines[8], "probab.  |  0.000 |  1.000 |");
  EXPECT_EQ(lines[9], "");
}

} // namespace
} // namespace tesmar::run
