// Whole runs grown with the faster forms (on one and on several threads) against the same runs grown one
// event after the other: every node of the tree, its links and every property, the events' order, the leaf
// totals, the passes, the report's lines and the progress lines are the same, bit for bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "division_driver.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::RunOptions;

using namespace testing::items;

// An exact text of a real: hexadecimal, every bit.
std::string hex(long double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%La", v);
  return b;
}

// Everything a run leaves in the tree and around it, one node a line.
std::vector<std::string> snapshot(const EngineContext& ctx) {
  const TreeStore& tree = ctx.tree;
  std::vector<std::string> lines;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  for (std::uint32_t s = 0; s <= tree.heapTop; ++s) {
    const Tnode& node = tree.node(s);
    const TnodeProps& p = tree.props(s);
    std::string line = std::to_string(s) + ": " + std::to_string(node.son) + " " +
                       std::to_string(node.brother) + " n=" + std::to_string(p.cardinal) + " [" +
                       std::to_string(p.lb) + "," + std::to_string(p.hb) +
                       "] it=" + std::to_string(p.iterNbr) + " leaf=" + std::to_string(p.leafIdx) +
                       " step=" + std::to_string(p.nodeStep) + " md=" + hex(p.meanDistance) +
                       " fd=" + hex(p.fissionDistance) + " opt=" + std::to_string(p.OptComponentNbr);
    for (std::uint32_t c : components)
      line += " " + hex(p.centroid[c]) + "/" + hex(p.nodeStDev.size() > c ? p.nodeStDev[c] : 0);
    for (int k = 1; k <= cathVariables; ++k)
      line +=
          " " + hex(p.cathIr(k)) + "," + std::to_string(p.maxCath(k)) + "," + std::to_string(p.cathRecErr(k));
    lines.push_back(line);
  }
  std::string order = "sbl:";
  for (std::uint32_t e : tree.sbl)
    order += " " + std::to_string(e);
  lines.push_back(order);
  const LeafTotals& t = ctx.totals;
  lines.push_back("leaves " + std::to_string(t.leafNodeNbr) + " distortion " + hex(t.distortion) +
                  " passes " + std::to_string(ctx.twoMeans.totalIterNbr) + " alloc " + ctx.twoMeans.alloc +
                  " step " + std::to_string(tree.step));
  return lines;
}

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
    run.kernels.pieceEvents = pieceEvents;
    testing::loadSample(run, sample);
    testing::setOptions(run, o);
    run.form1.CheckBox9.setChecked(progress);
    run.form1.CheckBox11.setChecked(progress);
    testing::growTree(run, 10);
    return {snapshot(run), report.lines, run.form1.Memo1.Lines()};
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
      // On several threads also in small pieces: many pieces and blocks, working space used again.
      for (auto [threads, piece] : {std::pair{1u, 0u}, std::pair{8u, 0u}, std::pair{8u, 200u}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, pieces " + std::to_string(piece));
        const Run fast = grow(events, c.options, false, threads, progress, piece);
        EXPECT_EQ(fast.tree, plain.tree);
        EXPECT_EQ(fast.report, plain.report);
        EXPECT_EQ(fast.history, plain.history);
      }
    }
}

} // namespace
} // namespace tesmar::engine
