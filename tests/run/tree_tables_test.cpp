// Table 4 on a tree built by hand (centroid columns, the events of the leaves of the tree only, the heading
// cut at 255 characters), Table 5's coefficient and widths, and the list of the exclude set.
#include <gtest/gtest.h>

#include "golden.hpp"
#include "hand_tree.hpp"
#include "platform/number_forms.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run/tables/tree_tables.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::linesFrom;
using testing::readBytes;
using testing::reportLines;

// The cells of listed events: each right-aligned in 8, then "| ".
std::string cells(std::initializer_list<std::uint32_t> events) {
  std::string s;
  for (std::uint32_t e : events)
    s += uintStr(e, 8) + "| ";
  return s;
}

class TreeTablesTest : public testing::RunTest {
public:
  // The files are named before the report is opened, and the tree is built before a test asks for
  // a table.
  TreeTablesTest() {
    testing::nameFiles(ctx);
    testing::buildHandTree(ctx);
    OpenReportFile(ctx, ">test");
  }

  // The report's lines from the first one that starts with `first` on.
  std::vector<std::string> written(std::string_view first, std::size_t n) {
    // The report is closed before it is read back, so a test calls this after its last table;
    // nothing can be added to the report afterwards.
    closeReport(ctx);
    return linesFrom(readBytes("report.txt"), first, n);
  }
};

TEST_F(TreeTablesTest, Table4ListsTheEventsOfTheLeavesOfTheTreeOnly) {
  Tform1& f = ctx.form1;
  // CheckBox26 stands for a tree being there: without it treeToreport writes no table. CheckBox8
  // adds the centroid columns and CheckBox7 the event lists.
  f.CheckBox26.setChecked(true);
  f.CheckBox8.setChecked(true);
  f.CheckBox7.setChecked(true);
  treeToreport(ctx);
  // The fixed columns take 66 characters and each of the two components adds 12, bar included. The
  // expected numbers check one another: the leaves 1, 5 and 6 hold 15 + 26 + 5 = 46 events, the
  // root's count, and the trial children 3 and 4 split node 1's 15 into 7 and 8. Read through the
  // leaves in order, each address is the one before plus 7, modulo 46 (42 is followed by 3), so
  // each event from 0 to 45 appears once.
  const std::string rule = std::string(66, '=') + "|===========|===========|";
  EXPECT_EQ(
      written("Table 4.", 29),
      (std::vector<std::string>{
          "Table 4. Quantization tree.",
          "         Node parameter son<0 means, that the node is a leaf",
          "         and that the parameter's value is its nbr multiplied by -1. ",
          rule,
          // one feature below nc (0): one dash run of 12 without its first 10
          "node|------tree-------|     mean  |     fission    |CART   | node |-centroids components--| ",
          " nbr|  son|broth| leaf|   distance|        distance|feature| count|          0|          2|",
          rule,
          "   0|    1|    0|    0|      4.250|           2.500|      2|    46|      1.000|      2.000| ",
          // a leaf that keeps a trial division is a leaf of the tree; its first position is 0
          "   1|   -3|    2|    1|      0.500|           0.000|      0|    15|     -1.000|      0.500| ",
          "",
          "Events addresses of set (15 in total), of the final tree leaf (i.e. an end tree node adresse) "
          "nbr 1:",
          cells({0, 7, 14, 21, 28, 35, 42, 3, 10, 17, 24, 31, 38, 45, 6}),
          "   2|    5|    0|    2|      3.000|           1.125|      0|    31|      2.000|      2.500| ",
          // the children of the trial division have rows but no events
          "   3|    0|    4|    3|      0.250|           0.000|      0|     7|     -1.500|      0.500| ",
          "   4|    0|    0|    4|      0.750|           0.000|      0|     8|     -0.500|      0.500| ",
          "   5|    0|    6|    3|      1.500|           0.000|      0|    26|      0.250|     -3.000| ",
          "",
          // positions 15..40: a line break before 20 and before 40
          "Events addresses of set (26 in total), of the final tree leaf (i.e. an end tree node adresse) "
          "nbr 5:" +
              cells({13, 20, 27, 34, 41}),
          cells({2, 9, 16, 23, 30, 37, 44, 5, 12, 19, 26, 33, 40, 1, 8, 15, 22, 29, 36, 43}),
          cells({4}),
          // 12.0625 rounds half to even
          "   6|    0|    0|    4|     12.062|           0.000|      0|     5|      9.000|     10.000| ",
          "",
          "Events addresses of set (5 in total), of the final tree leaf (i.e. an end tree node adresse) "
          "nbr 6:" +
              cells({11, 18, 25, 32, 39}),
          rule,
      }));
}

TEST_F(TreeTablesTest, Table4WithoutCentroidsAndWithALongHeading) {
  Tform1& f = ctx.form1;
  f.CheckBox26.setChecked(true);
  f.CheckBox7.setChecked(false);
  f.CheckBox8.setChecked(false);
  // This first table, without centroids, goes into the same report as the long one below; the two
  // are told apart when the text is read.
  treeToreport(ctx);
  f.CheckBox8.setChecked(true);
  ctx.store.nc = 30;
  ctx.sets.featureMegaSet = sets::TarrSet(4);
  sets::includeRange(ctx.sets.featureMegaSet, 0, 30);
  // With nc at 30 the components run from 0 to 30, so each centroid needs 31 values. The nodes are
  // resized before the fill, which would otherwise cover only the components they had before.
  engine::resizeNodeProps(ctx.tree, ctx.tree.nodeHeapTop(), 31);
  for (std::uint32_t i = 0; i <= ctx.tree.heapTop; ++i)
    std::fill(ctx.tree.props(i).centroid.begin(), ctx.tree.props(i).centroid.end(), 0.5L);
  treeToreport(ctx);
  closeReport(ctx);
  const std::string text = readBytes("report.txt");
  // The search from the start of the text finds the first table; the long heading is looked for
  // from the last "Table 4." on.
  EXPECT_EQ(linesFrom(text, "Table 4.", 8),
            (std::vector<std::string>{
                "Table 4. Quantization tree.",
                "         Node parameter son<0 means, that the node is a leaf",
                "         and that the parameter's value is its nbr multiplied by -1. ",
                std::string(66, '=') + "|",
                "node|------tree-------|     mean  |     fission    |CART   | node | ",
                " nbr|  son|broth| leaf|   distance|        distance|feature| count|",
                std::string(66, '=') + "|",
                "   0|    1|    0|    0|      4.250|           2.500|      2|    46| ",
            }));
  // 30 features below nc: the part behind the fixed texts is cut at 255 characters
  const std::string heading = linesFrom(text.substr(text.rfind("Table 4.")), "node|", 1)[0];
  // Uncut, the part behind the first 66 characters would be 22 characters of "|-centroids
  // components" and 30 * 12 - 10 = 350 dashes, 372 in all before its closing bar. The cut at 255
  // falls among the dashes, so the heading ends in '-' without a bar.
  EXPECT_EQ(heading.size(), 66u + 255u);
  EXPECT_EQ(heading.substr(66, 24), "|-centroids components--");
  EXPECT_EQ(heading.back(), '-');
}

TEST_F(TreeTablesTest, WithoutTreeNothingIsWrittenAndTheDetailsAreSwitchedOff) {
  Tform1& f = ctx.form1;
  f.CheckBox26.setChecked(false);
  // Both details are switched on first, so that finding them off afterwards shows that
  // treeToreport cleared them.
  f.CheckBox7.setChecked(true);
  f.CheckBox8.setChecked(true);
  treeToreport(ctx);
  EXPECT_FALSE(f.CheckBox7.Checked());
  EXPECT_FALSE(f.CheckBox8.Checked());
  closeReport(ctx);
  EXPECT_EQ(readBytes("report.txt").find("Table 4."), std::string::npos);
}

TEST_F(TreeTablesTest, Table5CountsTheStepsOfEachComponent) {
  // The expected coefficients equal the sum of K - s over the steps s of a component, divided by K
  // * (K - 1). For K = 4, steps 1 and 3 give (3 + 1) / 12 = 0.333 and step 2 gives 2 / 12 = 0.167;
  // for K = 20, step 11 gives 9 / 380 = 0.024. Early steps therefore weigh more than late ones.
  // With K = 1 it is 0 / 0, shown as Nan.
  struct Case {
    std::uint16_t K;
    std::vector<std::vector<std::uint16_t>> steps; // per component 0..2
    std::vector<std::string> rows;
    std::size_t width; // w + 28
  } cases[] = {
      {4,
       {{}, {1, 3}, {2}},
       {"|      0|    0|       0.000|", "|      1|    2|       0.333|   1|   3|",
        "|      2|    1|       0.167|   2|"},
       51},
      // a component used ten times widens the table to w = 50
      {20,
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11}, {}},
       {"|      0|   10|       0.382|   1|   2|   3|   4|   5|   6|   7|   8|   9|  10|",
        "|      1|    1|       0.024|  11|", "|      2|    0|       0.000|"},
       78},
      // one group: the coefficient has no value
      {1,
       {{1}, {}, {}},
       {"|      0|    1|         Nan|   1|", "|      1|    0|         Nan|", "|      2|    0|         Nan|"},
       51},
  };
  for (const Case& c : cases) {
    ctx.session.CentroidsNb_glob = c.K;
    // The histograms are appended one component at a time, so those of the case before have to go
    // first.
    ctx.loop.featureUseHist.clear();
    ctx.loop.featureUseCounter.clear();
    for (const auto& s : c.steps) {
      // The list has a fixed K + 1 entries and is filled up with zeros; the counter tells how many
      // of them are steps. For K = 4, steps 1 and 3 become 1, 3, 0, 0, 0 with a count of 2.
      std::vector<std::uint16_t> hist(std::size_t(c.K) + 1, 0);
      std::copy(s.begin(), s.end(), hist.begin());
      ctx.loop.featureUseHist.push_back(hist);
      ctx.loop.featureUseCounter.push_back(std::uint16_t(s.size()));
    }
    featuresUsageHistToReport(ctx);
  }
  closeReport(ctx);
  std::string text = readBytes("report.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.K);
    const std::string rule(c.width, '=');
    // Each step takes five characters, so ten steps make w = 50, but w is never below 23 here,
    // room for the 22 characters of the last column's title and a bar. The title line is 51
    // characters without dots; at width 78 it gets 27.
    std::vector<std::string> expected{
        "----------------------CART mode -------------------------------------------------",
        "Table 5. Distribution of features usage in the CART mode",
        "",
        rule,
        "|feature|count|corr. coeff.| u s e d  i n  s t e p" + std::string(c.width - 51, '.') + "|",
        rule};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    expected.push_back(rule);
    EXPECT_EQ(linesFrom(text, "----------------------CART", 10), expected);
    // Dropping the text up to just past this table's title leaves the next case's banner as the
    // first one to be found.
    text = text.substr(text.find("Table 5.") + 1);
  }
}

TEST_F(TreeTablesTest, TheExcludeListHasEighteenMembersALine) {
  ExcludeSetState& x = ctx.exclude;
  x.excludeSetCard = 0;
  excludeSetToreport(ctx);
  for (std::uint32_t e = 20; e < 40; ++e)
    sets::includeToMegaSet(ctx.platform.dialogs(), x.excludeEventsMegaSet, e);
  // The count is kept apart from the set, so the test sets it to match the 20 members, 20 to 39,
  // that it has put in.
  x.excludeSetCard = 20;
  excludeSetToreport(ctx);
  closeReport(ctx);
  const std::string text = readBytes("report.txt");
  const std::string heading =
      "List of numbers of rare events which will not be taken into account at the second pass (contains ";
  std::string first;
  // The first line takes 18 members, 20 to 37, and leaves 38 and 39 for the second. A tab follows
  // each number, the last on a line included.
  for (std::uint32_t e = 20; e < 38; ++e)
    first += uintStr(e, 6) + "\t";
  const std::string tail = "\r\n\r\n" + heading + "0 members)\r\n\r\n" + "\r\n" + heading +
                           "20 members)\r\n" + first + "\r\n" + uintStr(38, 6) + "\t" + uintStr(39, 6) +
                           "\t\r\n\r\n";
  // The sizes are unsigned, so without this check a report shorter than the tail would make the
  // subtraction below wrap round to a huge position.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

} // namespace
} // namespace tesmar::run
