#pragma once
// The tree's layer of the program state, on the measures' layer: the tree as it grows, the statistics of the
// categories, the leaf totals and the step plots' state.
#include "engine/measures/measures_context.hpp"
#include "leaf_totals.hpp"
#include "node_statistics.hpp"
#include "step_plots.hpp"
#include "tree_store.hpp"

namespace tesmar {

struct TreeContext : MeasuresContext {
  explicit TreeContext(Platform& p) : MeasuresContext(p) {}

  engine::TreeStore tree;
  engine::TreeStatistics stats;
  engine::LeafTotals totals;
  engine::StepPlots plots;
};

} // namespace tesmar
