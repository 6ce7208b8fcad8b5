#include "reported_run.hpp"

#include "engine/events/category_registry.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "run/check_states_block.hpp"
#include "run/distribution_tables.hpp"
#include "run/distributions.hpp"
#include "run/leaf_tables.hpp"
#include "run/plot_frames.hpp"
#include "run/report_file.hpp"
#include "run/report_table1.hpp"
#include "run/space_tables.hpp"
#include "sets/set_text.hpp"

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
  f.CheckBox6.setChecked(o.leafTable);
  f.RadioGroup5.setItemIndex(o.stDevMultipliers);
  f.CheckBox5.setChecked(!o.fissions.empty());
  if (!o.fissions.empty()) {
    std::string text = o.fissions;
    ctx.sets.fissionMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
    f.Label136.setCaption(o.fissions);
  }
  ctx.session.CentroidsNb_glob = o.K;
}

// The extremes of the components, as the reading takes them.
void extremes(RunContext& ctx) {
  engine::EventStore& st = ctx.store;
  ctx.prep.MinMax.resize(std::size_t(st.vectorsSize) + 1);
  engine::minMaxReset(ctx);
  for (std::uint32_t e = 0; e < st.readEventNbr; ++e) {
    const std::span<const float> row = std::as_const(st.vectList).row(e);
    st.dataRecord.vect.assign(row.begin(), row.end());
    engine::minMaxDetermination(ctx, st.dataRecord, e);
  }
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
  StepCalls hooks;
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
  extremes(ctx);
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
  std::uint16_t nodeNbr = 0;
  while (ctx.tree.step < o.K && step(ctx, events))
    nodeNbr += 2;
  const std::uint16_t last = ctx.tree.step;
  distributionTablesToReport(ctx, last);
  TextWriter& out = report(ctx);
  out.writeLine(std::string(98, '-'));
  out.writeLine();
  out.writeLine("NOTE, Centroids_number=step+1");
  FinalIRToreport(ctx, "", events, last, chain);

  const Tform1& f = ctx.form1;
  ShowSpaceQuantization(ctx, std::uint16_t(ctx.store.nc), 2 * std::int32_t(o.K) - 2);
  if (f.RadioGroup5.ItemIndex() > 0)
    standardDeviationRatio(ctx);
  if (f.CheckBox5.Checked())
    showNodeFission(ctx, nodeNbr);
  LeavesSetsCountsToReport(ctx, chain);
  closeReport(ctx);
}

} // namespace tesmar::run::testing
