// Whole reports on a small generated sample, pinned byte for byte: the header, the block of check-box states,
// the histograms of the run, Table 1 in the text and the spreadsheet form with one row per step, and the
// distribution tables, for CART and for Centroids.
#include <gtest/gtest.h>

#include "golden.hpp"
#include "reported_run.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using namespace engine::testing::items;
using testing::matchesGolden;
using testing::readBytes;
using testing::ReportedRunOptions;

// 36 events of 3 components; category 3 is left out, so that its histograms, columns and tables are not
// written.
gen::EventSample sample() {
  return gen::randomSample(
      {.count = 36, .size = 3, .values = {"ab", "xyz", "mf", "0123"}, .noise = 1.5, .seed = 7});
}

struct Config {
  const char* golden;
  ReportedRunOptions options;
  char separator;
};

class WholeReport : public testing::RunTest, public ::testing::WithParamInterface<Config> {};

TEST_P(WholeReport, IsPinned) {
  const Config& c = GetParam();
  useSeparator(c.separator);
  testing::reportedRun(ctx, sample(), c.options);
  EXPECT_TRUE(matchesGolden(readBytes("report.txt"), c.golden));
}

// Table 4 with its centroids and the events of the leaves, and the list of the leaves of at most 3 events
// that the next run leaves out.
void tablesOfTheTree(ReportedRunOptions& o) {
  o.centroids = true;
  o.leafSets = true;
  o.excludeList = true;
  o.elimination = "3";
}

ReportedRunOptions cartOptions(int form) {
  ReportedRunOptions o;
  o.divisions = {.method = cart,
                 .setCriterion = distortion,
                 .featureCriterion = informationRadius,
                 .featureClassifier = 1};
  o.tableForm = form;
  o.categories = {true, true, false, true};
  tablesOfTheTree(o);
  return o;
}

ReportedRunOptions centroidsOptions(int form) {
  ReportedRunOptions o;
  o.divisions = {.method = centroids, .setCriterion = recognitionError, .setClassifier = 0};
  o.tableForm = form;
  o.categories = {true, true, false, true};
  tablesOfTheTree(o);
  return o;
}

INSTANTIATE_TEST_SUITE_P(Reports, WholeReport,
                         ::testing::Values(Config{"report_cart_text.txt", cartOptions(0), '.'},
                                           Config{"report_cart_excel.txt", cartOptions(1), '.'},
                                           Config{"report_centroids_text.txt", centroidsOptions(0), ','},
                                           Config{"report_centroids_excel.txt", centroidsOptions(1), ','}),
                         [](const auto& info) {
                           std::string name = info.param.golden;
                           return name.substr(7, name.size() - 11);
                         });

} // namespace
} // namespace tesmar::run
