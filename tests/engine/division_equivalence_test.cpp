// Whole runs grown with the faster forms (on one and on several threads) against the same runs grown one
// event after the other: every node of the tree, its links and every property, the events' order, the leaf
// totals, the passes, the report's lines and the progress lines are the same, bit for bit.
#include <gtest/gtest.h>

#include <random>

#include "division_driver.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine/measures/simd_lanes.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::RunOptions;

using namespace testing::items;

class DivisionEquivalenceTest : public testing::EngineTest {
public:
  struct Run {
    std::vector<std::string> tree, report, history;
  };

  Run grow(const gen::EventSample& sample, const RunOptions& o, bool plain, unsigned threads, bool progress,
           std::size_t pieceEvents = 0) {
    EngineContext run(platform);
    report.lines.clear();
    run.catalogue.report = &report;
    run.hooks = {&hooks, &hooks};
    run.kernels.plainForms = plain;
    run.kernels.threads = threads;
    run.kernels.pool.followsLoad = false;
    run.kernels.pieceEvents = pieceEvents;
    testing::loadSample(run, sample);
    testing::setOptions(run, o);
    run.form1.CheckBox9.setChecked(progress);
    run.form1.CheckBox11.setChecked(progress);
    testing::growTree(run, 10);
    return {testing::treeSnapshot(run), report.lines, run.form1.Memo1.Lines()};
  }
};

// A sample in clusters with whole values in two components (many equal distances and events on cut values)
// and two components equal (equal candidate gains in CART).
gen::EventSample sample() {
  gen::SampleOptions options;
  options.count = 20000;
  options.size = 6;
  options.seed = 13;
  gen::EventSample s = gen::randomSample(options);
  for (std::uint32_t e = 0; e < s.count; ++e) {
    float* row = &s.values[std::size_t(e) * 6];
    row[1] = std::round(row[1]);
    row[3] = std::round(row[3] / 4);
    row[5] = row[0];
  }
  return s;
}

TEST_F(DivisionEquivalenceTest, EveryMethodAndCriterionGrowsTheTreeOfTheFormsOneEventAfterTheOther) {
  struct Case {
    const char* what;
    RunOptions options;
  };
  const Case cases[] = {
      {"CART, distortion", {.method = cart, .setCriterion = distortion, .featureCriterion = distortion}},
      {"CART, distortion, mean distance",
       {.method = cart,
        .setCriterion = distortion,
        .featureCriterion = distortion,
        .distortionMeasure = meanDistance}},
      {"CART, recognition error",
       {.method = cart, .setCriterion = recognitionError, .featureCriterion = recognitionError}},
      {"CART, information radius / distortion",
       {.method = cart, .setCriterion = informationRadius, .featureCriterion = distortion}},
      {"CART, distortion / information radius",
       {.method = cart,
        .setCriterion = distortion,
        .featureCriterion = informationRadius,
        .featureClassifier = 1}},
      {"Centroids, distortion", {.method = centroids, .setCriterion = distortion}},
      {"Centroids, recognition error", {.method = centroids, .setCriterion = recognitionError}},
      {"Centroids, information radius", {.method = centroids, .setCriterion = informationRadius}},
      {"Cart-like, distortion", {.method = centroids, .cartLike = true, .setCriterion = distortion}},
  };
  const gen::EventSample events = sample();
  for (const Case& c : cases)
    for (bool progress : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (progress ? ", progress lines" : ""));
      const Run plain = grow(events, c.options, true, 1, progress);
      ASSERT_GT(plain.tree.size(), 20u);
      // On several threads also in small pieces: many pieces and blocks, working space used again; and in
      // the narrower lanes that processors without the widest vectors take.
      struct Form {
        unsigned threads;
        std::size_t piece;
        int lanes;
      };
      for (const Form f : {Form{1, 0, 0}, Form{8, 0, 0}, Form{8, 200, 0}, Form{8, 200, 4}, Form{8, 200, 2}}) {
        SCOPED_TRACE(std::to_string(f.threads) + " threads, pieces " + std::to_string(f.piece) + ", lanes " +
                     std::to_string(f.lanes));
        simd::lanesLimit = f.lanes;
        const Run fast = grow(events, c.options, false, f.threads, progress, f.piece);
        simd::lanesLimit = 0;
        EXPECT_EQ(fast.tree, plain.tree);
        EXPECT_EQ(fast.report, plain.report);
        EXPECT_EQ(fast.history, plain.history);
      }
    }
}

} // namespace
} // namespace tesmar::engine
