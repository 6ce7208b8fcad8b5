/*
 * Checks where the first division gets its two starting centroids: from a tree file of an earlier
 * run, or from the mean and deviations of the events. The fixture loads four events and describes
 * a fitting tree, and each test writes that tree, whole or damaged, queues the answers to the
 * dialogs it expects and calls LookForInitialCentroids. The centroids left in ctx.division then
 * show which source was used, because the two sources give different numbers.
 */
#include "engine/division/first_centroids.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "division_fixture.hpp"
#include "gen/tree_file_gen.hpp"
#include "platform/text1250.hpp"

namespace tesmar::engine {
namespace {

using testing::DivisionTest;

// Events on two components whose first division an earlier Centroids run stored: the root (5, 1) and its
// children (0.25, 0.5) and (9.75, 1.5). Placed from the deviations instead, the initial centroids would be
// (5 -+ sqrt(20.5), 1 -+ 1).
class FirstCentroidsTest : public DivisionTest {
public:
  FirstCentroidsTest() {
    loadEvents({{0, 0}, {1, 0}, {9, 2}, {10, 2}});
    startTree();
    prepareDivisions({.method = 1});
    ctx.form1.CheckBox16.setChecked(true);
    path = (platform.programDir() / "earlier_Tree.vqt").string();
    ctx.initial.treeFileDir = path;
    // Node 0 names node 1 as its son, and node 1 names node 2 as its brother; these two hold the
    // centroids to be read. Their values are exact binary fractions, so they can pass through
    // decimal text and still be compared for equality.
    tree.nodes = {{.son = 1, .centroid = {5, 1}},
                  {.brother = 2, .centroid = {0.25L, 0.5L}},
                  {.leafIdx = 1, .centroid = {9.75L, 1.5L}}};
  }

  void write(const std::vector<std::string>& lines) { gen::writeLines(path, lines); }

  std::string question() const { return "Should I read first centroids (from\r\n\"" + path + "?"; }

  void expectFromFile() { EXPECT_EQ(centroids(), (std::vector<long double>{0.25L, 0.5L, 9.75L, 1.5L})); }
  void expectFromDeviations() {
    // The deviation is rounded to double before it is used, and the comparison is exact, so a full
    // long double root would not match. The first component has the mean 5 and the variance (25 +
    // 16 + 16 + 25) / 4 = 20.5.
    const long double sd = double(std::sqrt(20.5L));
    // The second component has the mean 1 and the deviation 1, which gives 0 and 2.
    EXPECT_EQ(centroids(), (std::vector<long double>{5 - sd, 0, 5 + sd, 2}));
  }
  std::vector<long double> centroids() const {
    const DivisionResult& d = ctx.division;
    return {d.v1[0], d.v1[1], d.v2[0], d.v2[1]};
  }

  std::string path;
  gen::TreeFileText tree;
};

TEST_F(FirstCentroidsTest, TheUserChoosesWhetherTheFirstDivisionStartsFromTheEarlierTree) {
  write(gen::treeFileLines(tree));
  platform.dialogs().expectExact(DlgType::Box, question(), Btn::Yes);
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  EXPECT_EQ(platform.dialogs().shown().back().caption, "Centroids reading");
  expectFromFile();

  // The file still fits, so only the answer differs; the centroids read by the first call must be
  // replaced.
  platform.dialogs().expectExact(DlgType::Box, question(), Btn::No);
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  expectFromDeviations();
}

TEST_F(FirstCentroidsTest, ATreeFileWithPolishLettersInItsNameIsRead) {
  const std::filesystem::path file = platform.programDir() / "drzewo_\u017c\u00f3\u0142w.vqt";
  gen::writeLines(file, gen::treeFileLines(tree));
  // path changes together with treeFileDir because question() quotes it, and the dialog must show
  // the same text that the engine was given.
  path = textOf(file);
  ctx.initial.treeFileDir = path;
  platform.dialogs().expectExact(DlgType::Box, question(), Btn::Yes);
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  expectFromFile();
}

// No answer is queued in this test, as no dialog is expected. Each part breaks one condition and
// restores the one before, so that a single cause keeps the question away.
TEST_F(FirstCentroidsTest, NoQuestionAfterStepOneWithoutTheOptionOrWithoutTheFile) {
  write(gen::treeFileLines(tree));
  ctx.tree.step = 2;
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  expectFromDeviations();

  ctx.tree.step = 1;
  ctx.form1.CheckBox16.setChecked(false);
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));

  ctx.form1.CheckBox16.setChecked(true);
  ctx.initial.treeFileDir = path + ".missing";
  ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
  expectFromDeviations();
}

TEST_F(FirstCentroidsTest, ATreeThatDoesNotFitIsReportedAndTheDeviationsPlaceTheCentroids) {
  const std::string otherMethod =
      "Error 39\r\nProc. \"ReadFirstCentroids\"\r\nThe first centroids can't be read. "
      "The existing tree\r\n" +
      path +
      "\r\nwas prepared with the \"CART\" but now you apply the \"centroids\"  "
      "method\r\nTry again, do not read the \"first centroids\"\r\nEnd of the error 39 "
      "description.";
  const std::string otherFeatures =
      "Error 39\r\nProc. \"ReadFirstCentroids\"\r\nThe first centroids can't be "
      "read. The existing tree\r\n" +
      path +
      "\r\nwas prepared with the features [0,2] but now you apply the features "
      "[0..1]\r\nTry again, do not read the \"first centroids\"\r\nEnd of the error "
      "39 description.";
  const std::string differs =
      "The first centroids could not be read. The existing tree\r\n" + path + "\r\ndiffers";
  using Change = std::function<void(std::vector<std::string>&)>;
  // Finds the first centroid component of a node. Each node takes five lines after the marker, and
  // with two components the values are the last two: for node 2 this is the marker's index + 1 +
  // 10 + 3. The reference points into the vector, so it holds only until lines are inserted or
  // erased.
  auto centroidLine = [](std::vector<std::string>& l, std::uint32_t node) -> std::string& {
    return l.at(gen::lineIndex(l, "Quantization tree") + 1 + 5 * node + 3);
  };
  struct Case {
    const char* what;
    Change change;
    std::string message;
    // Says whether message is the whole text of the dialog or only a part of it.
    bool exact;
  };
  const Case cases[] = {
      {"another method", [](auto& l) { l[0] = "0" + l[0].substr(1); }, otherMethod, true},
      {"another feature set", [](auto& l) { l[15] = "[0,2]"; }, otherFeatures, true},
      {"a feature set of absurd size", [](auto& l) { l[15] = "[0..2000000000]"; },
       "was prepared with the features [0..2000000000] but now", false},
      {"no tree marker", [](auto& l) { l.at(gen::lineIndex(l, "Quantization tree")) = "Quantisation tree"; },
       differs, false},
      {"a value that is not a number", [&](auto& l) { centroidLine(l, 1) = " Nan"; }, differs, false},
      {"a value with text behind it", [&](auto& l) { centroidLine(l, 2) += " x"; }, differs, false},
      {"a block with a component more",
       [&](auto& l) {
         // The reference is turned into an index before the insertion moves the lines. The extra
         // value pushes every later line down by one, so the following blocks no longer start
         // where five lines per node would put them.
         l.insert(l.begin() + std::ptrdiff_t(&centroidLine(l, 0) - l.data()) + 1, " 3.00000000000000E+0000");
       },
       differs, false},
      {"node 1 missing",
       [](auto& l) {
         const std::size_t node1 = gen::lineIndex(l, "Quantization tree") + 5;
         l.erase(l.begin() + std::ptrdiff_t(node1), l.begin() + std::ptrdiff_t(node1 + 5));
       },
       differs, false},
      {"the file ends in a block", [](auto& l) { l.pop_back(); }, differs, false},
      // As the writer once wrote a wave path with line ends: its pieces give lines 9 and 16 of this run and
      // a tree with other centroids before the header has ended.
      {"a tree spelled by a path's line ends inside the header",
       [](auto& l) { l[1] = gen::pathSpellingATree("1", "[0..1]", 2, false); }, differs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that the changes do not add up.
    std::vector<std::string> lines = gen::treeFileLines(tree);
    c.change(lines);
    write(lines);
    platform.dialogs().expectExact(DlgType::Box, question(), Btn::Yes);
    if (c.exact)
      platform.dialogs().expectExact(DlgType::Plain, c.message);
    else
      platform.dialogs().expect(DlgType::Plain, c.message);
    // A refused tree is no failure of the call: after the message it still returns true, with the
    // centroids placed from the deviations.
    ASSERT_TRUE(LookForInitialCentroids(ctx, 0));
    expectFromDeviations();
  }
}

TEST_F(FirstCentroidsTest, ATreeOfTheCentroidsMethodIsRefusedInTheCartMethod) {
  write(gen::treeFileLines(tree));
  // The file stays as written and the run changes its method instead, the reverse of the first
  // case above.
  ctx.form1.RadioGroup12.setItemIndex(0);
  platform.dialogs().expect(
      DlgType::Plain, "The first centroids could't be read. The existing tree\r\n" + path +
                          "\r\nwas prepared with the \"centroids\" but now you apply the \"CART\" method");
  // Called directly, so no question comes first and the refusal itself is visible as false.
  EXPECT_FALSE(readFirstCentroids(ctx, ctx.division.v1, ctx.division.v2));
}

} // namespace
} // namespace tesmar::engine
