#include "reported_run.hpp"

#include "engine/events/category_registry.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "run/check_states_block.hpp"
#include "run/distribution_tables.hpp"
#include "run/distributions.hpp"
#include "run/plot_frames.hpp"
#include "run/report_file.hpp"
#include "run/report_table1.hpp"

namespace tesmar::run::testing {
namespace {

constexpr std::string_view chain = ">test";

void setOptions(RunContext& ctx, const ReportedRunOptions& o) {
  engine::testing::setOptions(ctx, o.divisions);
  Tform1& f = ctx.form1;
  for (int k = 1; k <= engine::cathVariables; ++k)
    engine::cathCheckBox(f, k).setChecked(o.categories[engine::cathIndex(k)]);
  f.RadioGroup17.setItemIndex(o.tableForm);
  f.RadioGroup18.setItemIndex(o.allCategories ? 1 : 0);
  f.CheckBox55.setChecked(o.lastDistributionControl);
  f.CheckBox25.setChecked(true);
  ctx.session.CentroidsNb_glob = o.K;
}

// Step 0: the root's distributions and leaf totals, then its Table 1 row; the run's step number is 1 while
// the root is measured.
void stepZero(RunContext& ctx, std::uint32_t events) {
  engine::TreeStore& tree = ctx.tree;
  tree.step = 1;
  if (ctx.form1.RadioGroup18.ItemIndex() == 1) {
    tree.props(1).cardinal = 0;
    tree.props(2).cardinal = 0;
    ZeroDistrSum(ctx);
    MakeDistortionNodeDistributions(ctx, 0, std::string(chain) + "0");
    engine::resetLeafTotals(ctx.totals);
    engine::LeafSummer(ctx, 0, 0, chain);
    saveStepDistributions(ctx, 0);
  }
  RowsToReportStep0(ctx, events);
  tree.step = 0;
  ctx.curves.prevX = ctx.form1.Panel3.Left();
}

bool step(RunContext& ctx, std::uint32_t events) {
  engine::testing::StepHooks hooks;
  hooks.atStart = [&ctx] { ZeroDistrSum(ctx); };
  hooks.divided = [&ctx](std::uint32_t s) {
    if (ctx.form1.RadioGroup18.ItemIndex() != 1)
      return;
    const auto son = std::uint32_t(ctx.tree.node(s).son);
    MakeDistortionNodeDistributions(ctx, son, std::string(chain) + "s");
    MakeDistortionNodeDistributions(ctx, std::uint32_t(ctx.tree.node(son).brother), std::string(chain) + "b");
  };
  if (!engine::testing::runStep(ctx, hooks))
    return false;
  const std::uint16_t s = ctx.tree.step;
  if (ctx.form1.CheckBox55.Checked())
    lastDistribControl(ctx, s, ctx.totals.distortion, chain);
  RowsToReport(ctx, s, events, ctx.tree.distMaxNodeAddr);
  saveStepDistributions(ctx, s);
  return true;
}

} // namespace

void nameFiles(RunContext& ctx) {
  ctx.report.reportFileDir = "report.txt";
  ctx.input.inpFileDir = "input.txt";
  ctx.collection.Table2CollectionFileDir = "collection.txt";
}

void reportedRun(RunContext& ctx, const gen::EventSample& sample, const ReportedRunOptions& o) {
  engine::testing::loadSample(ctx, sample);
  setOptions(ctx, o);
  nameFiles(ctx);
  OpenReportFile(ctx, chain);
  bindTableForm(ctx);
  OutNormCheckBoxesStates(ctx, 0, 0);

  engine::testing::startRun(ctx, o.K);
  DistributionsRAMresources(ctx, ctx.runSizes.nodeHeapTop, chain);
  const std::uint32_t events = ctx.store.trueEventNbr;
  outputGraphDataPrepare(ctx, events, chain);
  callBound(ctx, ctx.report.RowsToReportTableCaption, "RowsToReportTableCaption");
  stepZero(ctx, events);
  while (ctx.tree.step < o.K && step(ctx, events)) {
  }
  distributionTablesToReport(ctx, ctx.tree.step);
  closeReport(ctx);
}

} // namespace tesmar::run::testing
