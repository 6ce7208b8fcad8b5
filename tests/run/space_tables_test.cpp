// The feature-space tables: Table 6's frame, Table 7 on a tree built by hand, Table 8's node set.
#include <gtest/gtest.h>

#include "golden.hpp"
#include "platform/number_forms.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run/tables/space_tables.hpp"
#include "run_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::linesFrom;
using testing::readBytes;

using SpaceTablesTest = testing::RunTest;

// Node 0 divided into 1 and 2 at step 1, node 1 into 3 and 4 at step 2, with counts so large that their
// running sum passes 2^32; node 2 holds a trial division into 5 and 6, which is listed as a division as well.
// Component 1 has no spread in node 0: its multiplier is practically 0 instead of a division by zero.
class Table7Test : public testing::RunTest {
public:
  Table7Test() {
    testing::nameFiles(ctx);
    OpenReportFile(ctx, ">test");
    ctx.store.nc = 1;
    ctx.store.vectorsSize = 1;
    sets::includeRange(ctx.sets.featureMegaSet, 0, 1);
    ctx.form1.RadioGroup5.setItemIndex(2);
    engine::TreeStore& tree = ctx.tree;
    tree.nodeHeap = {{1, 0}, {3, 2}, {-5, 0}, {0, 4}, {0, 0}, {0, 6}, {0, 0}};
    engine::resizeNodeProps(tree, 7, 2);
    const long double centroids[7][2] = {{1, 1}, {0, 0}, {2, 1}, {0, 0}, {4, -2}, {9, 9}, {-9, -9}};
    for (std::size_t i = 0; i < 7; ++i)
      tree.nodeProps[i].centroid = {centroids[i][0], centroids[i][1]};
    // The nodes keep their vectors, written below; their other properties are set anew.
    tree.nodeProps[0] = {.centroid = std::move(tree.nodeProps[0].centroid),
                         .nodeStDev = std::move(tree.nodeProps[0].nodeStDev),
                         .stDevTaken = true,
                         .iterNbr = 2,
                         .cardinal = 3'000'000'000u,
                         .nodeStep = 1};
    tree.nodeProps[0].nodeStDev = {0.5, 0};
    tree.nodeProps[1] = {.centroid = std::move(tree.nodeProps[1].centroid),
                         .nodeStDev = std::move(tree.nodeProps[1].nodeStDev),
                         .stDevTaken = true,
                         .iterNbr = 3,
                         .cardinal = 2'000'000'000u,
                         .nodeStep = 2};
    tree.nodeProps[1].nodeStDev = {1, 2};
    tree.nodeProps[2].nodeStDev = {1, 1};
    tree.nodeProps[2].stDevTaken = true;
  }
  std::vector<std::string> table() {
    standardDeviationRatio(ctx);
    closeReport(ctx);
    return linesFrom(readBytes("report.txt"), "|    1|", 5);
  }
};

TEST_F(Table7Test, TheWalkListsEveryDivisionTrialOnesIncludedWithSumsOf64Bits) {
  standardDeviationRatio(ctx);
  closeReport(ctx);
  EXPECT_EQ(linesFrom(readBytes("report.txt"), "Table 7.", 10),
            (std::vector<std::string>{
                "Table 7. Standard deviation ratio estimates.      ||Standard deviation multipiers for used "
                "vectors "
                "components",
                "|=====|=====|=====|===|======|======|======|======||======|======|",
                "|  No | Step| node|son|  car-|sum of|Nbr of| Step ||Used vectors components numbers",
                "|     |     |addr |br.| dinal|cards |Iterat|multip||     0     1|",
                "|=====|=====|=====|===|======|======|======|======||======|======|",
                "|    1|    1|    0| 0 |3000000000|3000000000|     2| 1.000|| 1.000| 0.000|",
                "|    2|    2|    1| s |2000000000|5000000000|     3| 0.900|| 1.000|-0.250|",
                "|    3|    0|    2| b |     0|5000000000|     0| 0.900||-4.500|-4.500|",
                "|Totals    -     -   -|5000000000|     -|     5| 0.900|| 2.000|-0.200|",
                "|=====|=====|=====|===|======|======|======|======||======|======|",
            }));
}

// A node whose deviation was never taken (a CART division) has no multiplier: its cells are absent, and the
// running and total multipliers are means over the nodes that have one.
TEST_F(Table7Test, ANodeWithoutDeviationHasNoMultiplier) {
  ctx.tree.nodeProps[1].stDevTaken = false;
  EXPECT_EQ(table(), (std::vector<std::string>{
                         "|    1|    1|    0| 0 |3000000000|3000000000|     2| 1.000|| 1.000| 0.000|",
                         "|    2|    2|    1| s |2000000000|5000000000|     3|     -||     -|     -|",
                         "|    3|    0|    2| b |     0|5000000000|     0| 1.000||-4.500|-4.500|",
                         "|Totals    -     -   -|5000000000|     -|     5| 1.000|| 2.000| 0.000|",
                         "|=====|=====|=====|===|======|======|======|======||======|======|",
                     }));
}

TEST_F(Table7Test, WithoutAnyDeviationEveryMultiplierIsAbsent) {
  for (engine::TnodeProps& p : ctx.tree.nodeProps)
    p.stDevTaken = false;
  EXPECT_EQ(table(), (std::vector<std::string>{
                         "|    1|    1|    0| 0 |3000000000|3000000000|     2|     -||     -|     -|",
                         "|    2|    2|    1| s |2000000000|5000000000|     3|     -||     -|     -|",
                         "|    3|    0|    2| b |     0|5000000000|     0|     -||     -|     -|",
                         "|Totals    -     -   -|5000000000|     -|     5|     -||     -|     -|",
                         "|=====|=====|=====|===|======|======|======|======||======|======|",
                     }));
}

// One Centroids division (node heap 0..2): node 0 is listed event by event, node 1 is a leaf, node 2 lies
// beyond the heap's last usable number and leaves the set without a line, 99 is above the run's nodes and
// stays.
TEST_F(SpaceTablesTest, Table8ThinsItsNodeSet) {
  testing::ReportedRunOptions o;
  o.divisions = {.method = centroids, .setCriterion = distortion};
  o.K = 1;
  o.fissions = "[0..2,99]";
  o.stDevMultipliers = 0;
  gen::EventSample sample = gen::randomSample({.count = 8, .size = 5, .seed = 5});
  testing::reportedRun(ctx, sample, o);
  EXPECT_EQ(ctx.form1.Edit34.Text(), "[0..1,99]");
  const std::string text = readBytes("report.txt");
  EXPECT_EQ(text.find("Table 7."), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nThe 1-th node was not splitted\r\n"), std::string::npos);
  EXPECT_EQ(text.find("The 2-th node"), std::string::npos);
  const std::vector<std::string> caption = linesFrom(text, "Table 8.", 5);
  EXPECT_EQ(caption[0], "Table 8. Fissios of chosen nodes, i.e. of: [0..2,99]");
  EXPECT_EQ(caption[1], "|=========|=========||==========|==========|==========|==========|==========|");
  // ten blanks for each of 2, 3 and 4, the numbers 2..5 that are themselves features
  EXPECT_EQ(caption[2], "|  events |  events ||Features centroids   " + std::string(30, ' ') + "|");
  const std::vector<std::string> fission = linesFrom(text, "Fission of the node 0", 5);
  const engine::TnodeProps& root = ctx.tree.props(0);
  EXPECT_EQ(fission[0],
            "Fission of the node 0; events count=8, descendants: son=1broth=2. Fission distance=" +
                realStr(root.fissionDistance, 12));
  EXPECT_EQ(fission[3],
            "Node 1; first descendant, events count=" + std::to_string(ctx.tree.props(1).cardinal));

  // Table 6 of five features: the line of the feature numbers is closed; one group has no borders.
  const std::vector<std::string> partC = linesFrom(text, "Table 6.C.", 10);
  EXPECT_EQ(partC[3],
            "|        |Features numbers (choosen vectors components numbers)" + std::string(11, ' ') + "|");
  EXPECT_EQ(partC[7].substr(0, 10), "| minimum|");
  EXPECT_EQ(partC[8].substr(0, 10), "| maximum|");
}

} // namespace
} // namespace tesmar::run
