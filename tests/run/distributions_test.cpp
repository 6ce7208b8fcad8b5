// The distributions over category values on a sample small enough to follow by hand, their controls, the
// sizing of their arrays and the cells of Tables 1.1.1 to 1.4.4.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run/tables/distribution_tables.hpp"
#include "run/tables/distributions.hpp"
#include "run_fixture.hpp"
#include "support/x87_control.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::linesFrom;
using testing::readBytes;

// Six events of one component, 0 1 2 | 9 10 11, which CART cuts at their mean 5.5. Category 1 is a a b b b b,
// so the root's majority is b with 2 errors, and after the cut the leaves are a a b (majority a, 1 error) and
// b b b.
gen::EventSample handSample() {
  gen::EventSample s;
  s.count = 6;
  s.size = 1;
  s.values = {0, 1, 2, 9, 10, 11};
  s.cats = {{{'a', 'a', 'b', 'b', 'b', 'b'},
             {'x', 'y', 'y', 'x', 'x', 'y'},
             {'m', 'm', 'm', 'f', 'f', 'f'},
             {'0', '1', '0', '1', '0', '1'}}};
  return s;
}

testing::ReportedRunOptions oneCut(std::array<bool, 4> categories) {
  testing::ReportedRunOptions o;
  o.divisions = {.method = cart, .setCriterion = distortion, .featureCriterion = distortion};
  o.K = 1;
  o.categories = categories;
  return o;
}

using DistributionsTest = testing::RunTest;

TEST_F(DistributionsTest, TheMeasuresSplitOverTheValuesOfACategory) {
  testing::reportedRun(ctx, handSample(), oneCut({true, false, false, false}));
  const std::string report = readBytes("report.txt");
  struct Table {
    const char* title;
    std::vector<std::string> rows;
  } tables[] = {
      // distances to the centroids per value, divided by the 6 events
      {"Table 1.1.1. ",
       {"|   0|4.50000E+0|1.66667E+0|2.83333E+0||", "|   1|6.66667E-1|1.66667E-1|5.00000E-1||"}},
      // bits per leaf; the root is the prior itself
      {"Table 1.2.1. ",
       {"|   0|         0|         0|         0||", "|   1|2.72579E-1|2.07519E-1|6.50599E-2||"}},
      // errors in per cent, by the leaves' majority values
      {"Table 1.3.1. ",
       {"|   0|3.33333E+1|         0|3.33333E+1||", "|   1|1.66667E+1|1.66667E+1|         0||"}},
      {"Table 1.4.1. ",
       {"|   0|         1|         0|         1||", "|   1|         2|         1|         1||"}},
  };
  for (const Table& t : tables) {
    const std::vector<std::string> lines = linesFrom(report, t.title, 8);
    ASSERT_EQ(lines.size(), 8u) << t.title;
    EXPECT_EQ(lines[1], "|====|==========|==========|==========||");
    EXPECT_EQ(lines[2].substr(16), "|     a    |     b    ||");
    EXPECT_EQ(lines[4], t.rows[0]) << t.title;
    EXPECT_EQ(lines[5], t.rows[1]) << t.title;
  }
  EXPECT_EQ(report.find("Table 1.1.2."), std::string::npos);
}

// Runs of K = 3 over a sample whose root spans several slices of distances, with the plain forms or the
// faster ones on some threads, each in a folder of its own.
class NodeDistributionsTest : public DistributionsTest {
protected:
  std::unique_ptr<RunContext> slicedRun(bool plain, unsigned threads, std::string_view name,
                                        int method = cart) {
    static const gen::EventSample sample = gen::randomSample({.count = 140000, .size = 3, .seed = 5});
    const std::filesystem::path folder = platform.programDir() / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    auto run = std::make_unique<RunContext>(platform);
    run->session.startTime = fixedNow;
    run->hooks.window = &plots;
    run->upward.plots = &plots;
    run->kernels.plainForms = plain;
    run->kernels.threads = threads;
    run->kernels.pool.followsLoad = false;
    testing::ReportedRunOptions o = oneCut({true, false, true, false});
    o.divisions.method = method;
    o.K = 3;
    testing::reportedRun(*run, sample, o);
    return run;
  }

  // The 80 bits of each value, so that two runs compare bit for bit.
  static void appendBits(std::string& bytes, std::span<const long double> values) {
    for (const long double& d : values)
      bytes.append(reinterpret_cast<const char*>(&d), 10);
  }
};

// The nodes' distances kept from the pass that took their sum (CART's valued cut, the last 2-means pass of
// Centroids), or taken on the kernels' threads a slice of the node at a time (the root, once its kept
// distances are let go, spans several slices), and added by value a variable per thread: every node's
// distribution is the same, bit for bit, as one event after the other gives it.
TEST_F(NodeDistributionsTest, TheNodesDistributionsEqualThoseOneEventAfterTheOther) {
  for (int method : {cart, centroids}) {
    SCOPED_TRACE(method == cart ? "CART" : "Centroids");
    auto distributions = [&](bool plain, unsigned threads) {
      const std::unique_ptr<RunContext> run = slicedRun(
          plain, threads,
          (plain ? "plain" : "threads") + std::to_string(threads) + "m" + std::to_string(method), method);
      std::string bytes;
      for (int k : {1, 3})
        for (std::uint32_t node = 0; node <= run->tree.heapTop; ++node)
          appendBits(bytes, run->distributions.cath(k).DistortLeafDistribArr.row(node).first(
                                std::size_t(run->registry.cathNbr(k)) + 1));
      EXPECT_GT(run->tree.heapTop, 0u);
      // The root once more, its kept distances let go by now: taken and added a slice at a time.
      MakeDistortionNodeDistributions(*run, 0, ">test");
      for (int k : {1, 3})
        appendBits(bytes, run->distributions.cath(k).DistortDistr);
      return bytes;
    };
    const std::string plain = distributions(true, 1);
    ASSERT_FALSE(plain.empty());
    for (unsigned threads : {1u, 8u})
      EXPECT_TRUE(distributions(false, threads) == plain) << threads << " threads";
  }
}

// Under a control word other than the one every thread starts with (here 64-bit reals rounded to 53 bits),
// the 80-bit adder's sums are not those of the integer unit's rounding: the faster forms then add with the
// adder, and the node's distributions are still those of one event after the other.
TEST_F(NodeDistributionsTest, UnderAnotherPrecisionTheSumsAreStillTheAddersOwn) {
  using tesmar::testing::X87ControlScope;
  auto distributions = [&](bool plain) {
    const std::unique_ptr<RunContext> run = slicedRun(plain, 1, plain ? "plain53" : "faster53");
    {
      const X87ControlScope precision(X87ControlScope::precisionField, X87ControlScope::precision53);
      MakeDistortionNodeDistributions(*run, 0, ">test");
    }
    std::string bytes;
    for (int k : {1, 3})
      appendBits(bytes, run->distributions.cath(k).DistortDistr);
    return bytes;
  };
  EXPECT_TRUE(distributions(false) == distributions(true));
}

// A fault met part of the way through a node's distributions, by one variable while the other adds its
// sums on another thread: the faster forms fail as one event after the other does, at the same event, with
// the same sums left behind.
TEST_F(NodeDistributionsTest, AFaultPartWayThroughANodeFailsAsOneEventAfterTheOther) {
  struct Fault {
    const char* what;
    void (*plant)(RunContext&);
  } faults[] = {
      {"an event beyond its values (early in the first slice)",
       [](RunContext& r) { r.store.eventcath(3).resize(70000); }},
      {"a value beyond the sums (in the second slice)",
       [](RunContext& r) {
         const std::uint32_t e = r.tree.sbl[std::size_t(r.tree.props(0).lb) + 100000];
         r.store.eventcath(3)[e] = 'Z';
         r.registry.cathHash(3)['Z'] = 200;
       }},
  };
  for (const Fault& fault : faults) {
    auto leftBehind = [&](bool plain, unsigned threads) {
      const std::unique_ptr<RunContext> run =
          slicedRun(plain, threads, (plain ? "plain" : "threads") + std::to_string(&fault - faults));
      fault.plant(*run);
      EXPECT_THROW(MakeDistortionNodeDistributions(*run, 0, ">test"), RangeError) << fault.what;
      std::string bytes;
      for (int k : {1, 3})
        appendBits(bytes, run->distributions.cath(k).DistortDistr);
      return bytes;
    };
    const std::string plain = leftBehind(true, 1);
    EXPECT_TRUE(leftBehind(false, 8) == plain) << fault.what;
  }
}

// An event of the node given a value of category 3 beyond its sums.
void valueBeyond(RunContext& r, std::uint32_t node) {
  const std::uint32_t e = r.tree.sbl[std::size_t(r.tree.props(node).lb) + 1000];
  r.store.eventcath(3)[e] = 'Z';
  r.registry.cathHash(3)['Z'] = 200;
}

// Both sons of a division at once (the distances taken anew, the sums of both in one job): a fault in either
// son, or a node check that fails in both, goes as the two one after the other: the son before a fault
// complete (its row written, its check made), the same sums left behind, the same messages in the same
// order.
TEST_F(NodeDistributionsTest, BothSonsAtOnceGoAsOneAfterTheOther) {
  struct Case {
    const char* what;
    void (*plant)(RunContext&);
    bool fails;
  } cases[] = {
      {"a fault in the son", [](RunContext& r) { valueBeyond(r, 1); }, true},
      {"a fault in the brother", [](RunContext& r) { valueBeyond(r, 2); }, true},
      {"both sons' mean distances off",
       [](RunContext& r) {
         r.tree.props(1).meanDistance *= 2;
         r.tree.props(2).meanDistance *= 3;
       },
       false},
  };
  for (const Case& c : cases) {
    auto outcome = [&](bool plain, unsigned threads) {
      const std::unique_ptr<RunContext> run =
          slicedRun(plain, threads, (plain ? "plainSons" : "sons") + std::to_string(&c - cases));
      EXPECT_EQ(run->tree.node(0).son, 1);
      c.plant(*run);
      for (int k : {1, 3})
        for (std::uint32_t node : {1u, 2u})
          std::ranges::fill(run->distributions.cath(k).DistortLeafDistribArr.row(node), 0.0L);
      const std::size_t shownBefore = platform.dialogs().shown().size();
      if (!c.fails)
        for (int i = 0; i < 4; ++i)
          platform.dialogs().expect(DlgType::Warning, "of the parameter \"Distortion\"", Btn::OK);
      if (c.fails)
        EXPECT_THROW(MakeSonsDistributions(*run, 1, 2, ">s", ">b"), RangeError) << c.what;
      else
        MakeSonsDistributions(*run, 1, 2, ">s", ">b");
      EXPECT_EQ(platform.dialogs().pending(), 0u) << c.what;
      std::string bytes;
      for (int k : {1, 3}) {
        appendBits(bytes, run->distributions.cath(k).DistortDistr);
        for (std::uint32_t node : {1u, 2u})
          appendBits(bytes, run->distributions.cath(k).DistortLeafDistribArr.row(node));
      }
      for (std::size_t d = shownBefore; d < platform.dialogs().shown().size(); ++d)
        bytes += platform.dialogs().shown()[d].text;
      return bytes;
    };
    const std::string plain = outcome(true, 1);
    EXPECT_TRUE(outcome(false, 8) == plain) << c.what;
  }
}

TEST_F(DistributionsTest, CellsOfTheDistributionTables) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  NumLocale comma;
  comma.decimalSeparator = ',';
  struct Case {
    float value;
    const char* dot;
    const char* withComma;
  } cases[] = {
      {3, "         3", "         3"},
      {0.25f, "2.50000E-1", "2,50000E-1"},
      {1e-11f, "         0", "         0"},
      {-0.5f, "-5.00000E-1", "-5,00000E-1"},
      {1e10f, "10000000000", "10000000000"},
      {123.4567f, "1.23457E+2", "1,23457E+2"},
      {inf, "INF", "INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(distrCell(c.value, NumLocale{}), c.dot) << c.value;
    EXPECT_EQ(distrCell(c.value, comma), c.withComma) << c.value;
  }
}

// An Abort of a control message unchecks "The Last Distributions Error Control": the control sums stop, the
// rest of their pass included, but the check of every node goes on asking.
TEST_F(DistributionsTest, AbortEndsTheControlSumsButNotTheNodeChecks) {
  testing::reportedRun(ctx, handSample(), oneCut({true, true, false, false}));
  ctx.tree.props(1).meanDistance *= 2;
  // Both categories' checks of the node ask, the one after the Abort as well.
  platform.dialogs()
      .expect(DlgType::Warning, "\"Y1\" cathegory of the parameter \"Distortion\"", Btn::Abort)
      .expect(DlgType::Warning, "\"Y2\" cathegory of the parameter \"Distortion\"", Btn::OK);
  MakeDistortionNodeDistributions(ctx, 1, ">test");
  EXPECT_FALSE(ctx.form1.CheckBox55.Checked());
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  platform.dialogs()
      .expect(DlgType::Warning, "\"Y1\" cathegory of the parameter \"Distortion\"", Btn::OK)
      .expect(DlgType::Warning, "\"Y2\" cathegory of the parameter \"Distortion\"", Btn::OK);
  MakeDistortionNodeDistributions(ctx, 1, ">test");
  EXPECT_EQ(platform.dialogs().pending(), 0u);

  // Two control sums are off; the Abort of the first ends the pass.
  ctx.form1.CheckBox55.setChecked(true);
  ctx.totals.cathRecErrSum(1) += 3;
  ctx.totals.cathRecErrSum(2) += 3;
  platform.dialogs().expect(DlgType::Warning, "parameter \"Recognition Error\"", Btn::Abort);
  lastDistribControl(ctx, 1, ctx.totals.distortion, ">test");
  EXPECT_FALSE(ctx.form1.CheckBox55.Checked());
  EXPECT_EQ(platform.dialogs().pending(), 0u);
}

TEST_F(DistributionsTest, AControlMessageNamesItsOwnCategory) {
  ctx.registry.YName(2) = "person";
  testing::reportedRun(ctx, handSample(), oneCut({false, true, false, false}));
  ctx.totals.cathRecErrSum(2) += 3;
  platform.dialogs().expect(DlgType::Warning,
                            "Control sum of the \"person\" cathegory of the parameter \"Recognition Error\"",
                            Btn::OK);
  lastDistribControl(ctx, 1, ctx.totals.distortion, ">test");
}

// With "Parameters distributions" at "No" nothing is saved and no table is written, but the per-node tables
// are sized for every checked category whenever classification is on, so that no node's distances or terms
// fall outside them.
TEST_F(DistributionsTest, ThePerNodeTablesAreSizedWheneverClassificationIsOn) {
  testing::ReportedRunOptions o = oneCut({true, false, true, false});
  o.allCategories = false;
  testing::reportedRun(ctx, handSample(), o);
  const std::string report = readBytes("report.txt");
  EXPECT_EQ(report.find("Table 1.1.1."), std::string::npos);
  EXPECT_NE(report.find("\"Distributions of class values  over leaves\""), std::string::npos);
  for (int k : {1, 3}) {
    const CathDistributions& c = ctx.distributions.cath(k);
    EXPECT_EQ(c.DistortLeafDistribArr.rows(), ctx.tree.nodeHeapTop());
    EXPECT_EQ(c.DistortLeafDistribArr.cols(), 3u);
    EXPECT_EQ(c.DistortDistrRes.rows(), 0u);
    EXPECT_EQ(ctx.stats.cath(k).IRnodeDistrRows, ctx.tree.nodeHeapTop());
  }
  EXPECT_EQ(ctx.distributions.cath(2).DistortLeafDistribArr.rows(), 0u);
  // The option turned on after the sizing, as the start of a run lets the window messages run.
  ctx.form1.RadioGroup18.setItemIndex(1);
  MakeDistortionNodeDistributions(ctx, 2, ">test");
  const std::span<const long double> row = ctx.distributions.cath(3).DistortLeafDistribArr.row(2);
  EXPECT_EQ(row[0] + row[1] + row[2], 2.0L); // 1 + 0 + 1 about the centroid 10
}

TEST_F(DistributionsTest, WithNoClassificationNothingIsWritten) {
  testing::ReportedRunOptions o = oneCut({false, false, false, false});
  testing::reportedRun(ctx, handSample(), o);
  ctx.form1.CheckBox1.setChecked(true);
  DistributionsRAMresources(ctx, ctx.runSizes.nodeHeapTop, ">test");
  ctx.report.reportFileDir = "second.txt";
  OpenReportFile(ctx, ">test");
  distributionTablesToReport(ctx, 1);
  closeReport(ctx);
  EXPECT_EQ(readBytes("second.txt").find("Distributions of class values"), std::string::npos);
}

} // namespace
} // namespace tesmar::run
