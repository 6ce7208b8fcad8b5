/*
 * Pins down whole trees grown by the driver, so that a change in any dividing method or criterion
 * shows up as a different list of leaf cardinals. The first test grows six steps for each
 * combination from one fixed sample and also checks the 2-means passes. The second sizes the run
 * arrays again in the middle of a step and expects the same tree as without it. The last grows
 * until every leaf holds a single event.
 */
#include "division_driver.hpp"

#include <gtest/gtest.h>

#include "engine/memory/ram_resources.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::RunOptions;

using namespace testing::items;

// The leaf cardinals after each step in pre-order, one step a line.
std::string render(const std::vector<std::vector<std::uint32_t>>& steps) {
  // Text instead of nested lists keeps the expectations readable as a table, and a failure shows
  // the first step that went another way.
  std::string text;
  for (const auto& leaves : steps) {
    for (std::size_t i = 0; i < leaves.size(); ++i)
      text += (i ? " " : "") + std::to_string(leaves[i]);
    // Each step ends its line, the last one too, so the expected strings need a closing line
    // break.
    text += "\n";
  }
  return text;
}

using DivisionDriverTest = testing::EngineTest;

// Trees of six steps over one sample of 240 events with 4 components, for every dividing method with every
// set-choice criterion and, in CART, every feature-choice criterion; the recognition error and the
// information radius take category 2. The passes are the run's 2-means passes.
TEST_F(DivisionDriverTest, EveryMethodAndCriterionGrowsItsTree) {
  // steps holds what render returns for the whole run, while passes is the total over all its
  // divisions, not that of the last step.
  struct Case {
    const char* what;
    RunOptions options;
    std::uint32_t passes;
    const char* steps;
  };
  // Each line adds up to 240 and differs from the one before by one leaf replaced in place by its
  // two sons: in the first case 119 becomes 59 and 60. The totals also tell methods apart that
  // grow the same tree: Centroids with distortion takes 22 passes, Cart-like 46 for the same
  // leaves.
  const Case cases[] = {
      {"CART, distortion / distortion",
       {.method = cart, .setCriterion = distortion, .featureCriterion = distortion},
       0,
       "121 119\n"
       "121 59 60\n"
       "61 60 59 60\n"
       "61 60 59 29 31\n"
       "61 30 30 59 29 31\n"
       "61 30 30 31 28 29 31\n"},
      {"CART, distortion / distortion, mean distance",
       {.method = cart,
        .setCriterion = distortion,
        .featureCriterion = distortion,
        .distortionMeasure = meanDistance},
       0,
       "121 119\n"
       "121 59 60\n"
       "61 60 59 60\n"
       "30 31 60 59 60\n"
       "30 14 17 60 59 60\n"
       "30 14 9 8 60 59 60\n"},
      {"CART, distortion / recognition error",
       {.method = cart, .setCriterion = distortion, .featureCriterion = recognitionError},
       0,
       "126 114\n"
       "126 60 54\n"
       "87 39 60 54\n"
       "87 21 18 60 54\n"
       "43 44 21 18 60 54\n"
       "43 44 21 18 32 28 54\n"},
      {"CART, distortion / information radius",
       {.method = cart, .setCriterion = distortion, .featureCriterion = informationRadius},
       0,
       "126 114\n"
       "126 60 54\n"
       "61 65 60 54\n"
       "61 42 23 60 54\n"
       "61 42 23 18 42 54\n"
       "61 42 23 12 6 42 54\n"},
      {"CART, recognition error / distortion",
       {.method = cart, .setCriterion = recognitionError, .featureCriterion = distortion},
       0,
       "121 119\n"
       "121 59 60\n"
       "61 60 59 60\n"
       "30 31 60 59 60\n"
       "30 31 30 30 59 60\n"
       "30 31 30 30 31 28 60\n"},
      {"CART, recognition error / recognition error",
       {.method = cart, .setCriterion = recognitionError, .featureCriterion = recognitionError},
       0,
       "126 114\n"
       "126 60 54\n"
       "126 32 28 54\n"
       "126 12 20 28 54\n"
       "87 39 12 20 28 54\n"
       "43 44 39 12 20 28 54\n"},
      {"CART, recognition error / information radius",
       {.method = cart, .setCriterion = recognitionError, .featureCriterion = informationRadius},
       0,
       "126 114\n"
       "126 60 54\n"
       "126 18 42 54\n"
       "126 18 20 22 54\n"
       "61 65 18 20 22 54\n"
       "31 30 65 18 20 22 54\n"},
      {"CART, information radius / distortion",
       {.method = cart, .setCriterion = informationRadius, .featureCriterion = distortion},
       0,
       "121 119\n"
       "121 59 60\n"
       "61 60 59 60\n"
       "61 30 30 59 60\n"
       "61 30 30 59 29 31\n"
       "61 30 12 18 59 29 31\n"},
      {"CART, information radius / recognition error",
       {.method = cart, .setCriterion = informationRadius, .featureCriterion = recognitionError},
       0,
       "126 114\n"
       "126 60 54\n"
       "126 32 28 54\n"
       "126 12 20 28 54\n"
       "126 4 8 20 28 54\n"
       "126 4 5 3 20 28 54\n"},
      {"CART, information radius / information radius",
       {.method = cart, .setCriterion = informationRadius, .featureCriterion = informationRadius},
       0,
       "126 114\n"
       "126 60 54\n"
       "126 18 42 54\n"
       "126 12 6 42 54\n"
       "126 12 6 20 22 54\n"
       "126 12 3 3 20 22 54\n"},
      {"Centroids, distortion",
       {.method = centroids, .setCriterion = distortion},
       22,
       "121 119\n"
       "121 62 57\n"
       "69 52 62 57\n"
       "34 35 52 62 57\n"
       "34 35 52 36 26 57\n"
       "34 35 52 36 26 29 28\n"},
      {"Centroids, distortion, mean distance",
       {.method = centroids, .setCriterion = distortion, .distortionMeasure = meanDistance},
       22,
       "121 119\n"
       "121 62 57\n"
       "69 52 62 57\n"
       "69 52 36 26 57\n"
       "69 52 36 26 29 28\n"
       "34 35 52 36 26 29 28\n"},
      {"Centroids, recognition error",
       {.method = centroids, .setCriterion = recognitionError},
       25,
       "121 119\n"
       "121 62 57\n"
       "69 52 62 57\n"
       "34 35 52 62 57\n"
       "34 35 52 36 26 57\n"
       "34 35 26 26 36 26 57\n"},
      {"Centroids, information radius",
       {.method = centroids, .setCriterion = informationRadius},
       27,
       "121 119\n"
       "69 52 119\n"
       "69 52 62 57\n"
       "34 35 52 62 57\n"
       "34 35 26 26 62 57\n"
       "34 35 17 9 26 62 57\n"},
      {"Cart-like, distortion",
       {.method = centroids, .cartLike = true, .setCriterion = distortion},
       46,
       "121 119\n"
       "121 62 57\n"
       "69 52 62 57\n"
       "34 35 52 62 57\n"
       "34 35 52 36 26 57\n"
       "34 35 52 36 26 29 28\n"},
      {"Cart-like, recognition error",
       {.method = centroids, .cartLike = true, .setCriterion = recognitionError},
       46,
       "121 119\n"
       "121 62 57\n"
       "69 52 62 57\n"
       "34 35 52 62 57\n"
       "34 35 52 36 26 57\n"
       "34 35 26 26 36 26 57\n"},
      {"Cart-like, information radius",
       {.method = centroids, .cartLike = true, .setCriterion = informationRadius},
       38,
       "121 119\n"
       "121 62 57\n"
       "121 62 29 28\n"
       "121 62 29 14 14\n"
       "121 62 29 6 8 14\n"
       "121 62 29 3 3 8 14\n"},
  };
  gen::SampleOptions options;
  options.count = 240;
  options.size = 4;
  // The expected cardinals belong to this seed, count and size; changing one of them changes the
  // whole table.
  options.seed = 7;
  const gen::EventSample sample = gen::randomSample(options);
  // Taken by value because the classifiers are filled in below, while the table itself is
  // constant.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    // A context of its own for each case, so that neither the pass count nor the side of the last
    // tie carries over from the case before.
    EngineContext run(platform);
    run.catalogue.report = &report;
    // Both hook entries lead to the fixture's object, which receives what the engine asks of the
    // layers above it.
    run.hooks = {&hooks, &hooks};
    testing::loadSample(run, sample);
    // The items count from 0, so 1 is category 2. Cases with a distortion criterion can be given
    // it too, as setOptions then leaves the group without an item.
    c.options.setClassifier = c.options.featureClassifier = 1;
    testing::setOptions(run, c.options);
    EXPECT_EQ(render(testing::growTree(run, 6)), c.steps);
    // Stays 0 in the CART cases, which cut along components and make no 2-means passes.
    EXPECT_EQ(run.twoMeans.totalIterNbr, c.passes);
    // No component was dropped on the way, so all 4 took part in the choice of each cut.
    EXPECT_EQ(run.measures.featureComponents.size(), 4u);
  }
}

// A handler that sizes the run arrays again while a step lets the window messages run (as editing the number
// of groups does) moves the node array: the step goes on with the tree it had.
TEST_F(DivisionDriverTest, RunArraysSizedAgainDuringAStepLeaveTheTreeAsItWas) {
  gen::SampleOptions options;
  options.count = 240;
  options.size = 4;
  options.seed = 7;
  const gen::EventSample sample = gen::randomSample(options);
  // Grows the same four steps with or without the interruption; everything else is equal, so a
  // difference in the result can only come from the arrays being sized again.
  auto grow = [&](const RunOptions& o, bool resize) {
    // The handlers below keep a reference to this context, so they must run while grow is still at
    // work.
    EngineContext run(platform);
    run.catalogue.report = &report;
    run.hooks = {&hooks, &hooks};
    testing::loadSample(run, sample);
    testing::setOptions(run, o);
    // Has to follow setOptions, which unchecks the box.
    run.form1.CheckBox9.setChecked(true); // the progress line lets the window messages run after each pass
    // The arrays start out sized for 4 groups, and the handlers ask for 40, 50 and 60, each time
    // more than before. References into the node array that a step took earlier no longer hold
    // after such a call.
    testing::startRun(run, 4);
    // The step lets the messages run twice before its search (pumps 1 and 2): the next three are the
    // search's own.
    if (resize)
      for (int n : {3, 4, 5})
        platform.atPump(n, [&run, n] { RAMresources(run, std::uint16_t(10 + 10 * n), ">handler"); });
    std::vector<std::vector<std::uint32_t>> steps;
    // growTree is not used here because it would start the run itself, and the handlers are bound
    // between the start and the first step.
    while (run.tree.step < 4 && testing::runStep(run))
      steps.push_back(testing::leafCardinals(run));
    return steps;
  };
  // These two search in different ways, by cuts along components and by trial 2-means divisions,
  // so each has its own places where the messages run.
  for (const RunOptions& o :
       {RunOptions{.method = cart}, RunOptions{.method = centroids, .cartLike = true}}) {
    SCOPED_TRACE(o.method);
    // The undisturbed run comes first and serves as the expectation, so this test needs no table
    // of its own.
    const auto plain = grow(o, false);
    EXPECT_EQ(grow(o, true), plain);
  }
}

TEST_F(DivisionDriverTest, TheRunEndsWhenNoLeafCanBeDivided) {
  gen::SampleOptions options;
  // Five events allow four divisions at most, well below the ten steps asked for, so the run has
  // to end by itself.
  options.count = 5;
  options.size = 2;
  testing::loadSample(ctx, gen::randomSample(options));
  testing::setOptions(ctx, {.method = centroids, .cartLike = true});
  // The leaf of 3 gives 2 and 1, then the two leaves of 2 are divided in turn, and single events
  // are left that can't be divided.
  EXPECT_EQ(render(testing::growTree(ctx, 10)), "2 3\n2 2 1\n1 1 2 1\n1 1 1 1 1\n");
  // One more than the four lines above: the fifth step was begun and counted before it found no
  // leaf to divide.
  EXPECT_EQ(ctx.tree.step, 5);
}

} // namespace
} // namespace tesmar::engine
