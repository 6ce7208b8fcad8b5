#pragma once
// The run's layer of the program state: the quantization run, its report, tree file, collection file and
// distributions. Each module of the run keeps its state in a struct of its own here; the layers of the main
// window and the Data Reader derive from it.
//
// A run state binds itself where the layers below call up: the catalogue copies its messages into the
// report, and the engine reaches the report's histograms and the distributions through the run's hooks.
#include "collection_state.hpp"
#include "distributions_state.hpp"
#include "engine/memory/engine_context.hpp"
#include "exclude_set_state.hpp"
#include "frame_scales.hpp"
#include "leaf_summary_state.hpp"
#include "plot_hooks.hpp"
#include "report_state.hpp"
#include "run_hooks.hpp"
#include "run_loop_state.hpp"
#include "run_session.hpp"
#include "space_tables_state.hpp"
#include "step_curves.hpp"
#include "tree_file_state.hpp"

namespace tesmar {

struct RunContext : EngineContext {
  explicit RunContext(Platform& p);

  run::RunSession session;
  run::ReportState report;
  run::CollectionState collection;
  run::StepCurves curves;
  run::FrameScales frames;
  run::Distributions distributions;
  run::LeafSummary leafSummary;
  run::SpaceTables space;
  run::TreeFileState treeFile;
  run::RunLoop loop;
  run::ExcludeSetState exclude;
  // The main window's plots, bound by the main window.
  run::UpwardHooks upward;

private:
  run::ReportFileCopy reportCopy_{report};
  run::RunHooksBinding runHooks_{*this};
};

} // namespace tesmar
