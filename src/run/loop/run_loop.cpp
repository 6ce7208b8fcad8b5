#include "run_loop.hpp"

#include <algorithm>
#include <string>

#include "division_step.hpp"
#include "engine/division/division_context.hpp"
#include "engine/events/category_registry.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "run/report/analysis_settings.hpp"
#include "run/report/report_file.hpp"
#include "run/report/report_table1.hpp"
#include "run/state/run_context.hpp"
#include "run/tables/distribution_tables.hpp"
#include "run/tables/distributions.hpp"
#include "run/tables/leaf_tables.hpp"
#include "run/tree_file/tree_file_save.hpp"

namespace tesmar::run {
namespace {

constexpr int methodsPage = 3; // "&Set-picking && processing methods"
const std::string rule(98, '-');

bool cartMethod(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 0;
}

bool allCategories(const Tform1& f) {
  return f.RadioGroup18.ItemIndex() == 1;
}

// What the run binds and resets before its steps.
void initialSettings(RunContext& ctx) {
  Tform1& f = ctx.form1;
  f.GroupBox3.setEnabled(false);
  ctx.treeFile.treeSaved = false;
  ctx.tree.fissionCounter = 0;
  if (f.CheckBox19.Checked()) {
    // The degressive threshold starts at half the events, so that the root qualifies at the first step.
    ctx.search.rareEventNbr1 = std::int32_t(ctx.store.trueEventNbr / 2);
    f.Edit7.setText("XXXXXX");
    f.Label160.setCaption(f.Edit7.Text());
  }
  bindTableForm(ctx);
  ctx.initial.TIC = engine::TakeInitialCentroidsSTD;
}

// The category histograms of a node, and CART's histograms of the halves of a cut, for the largest value
// count of the categories.
void nodeHistCreate(RunContext& ctx) {
  std::uint32_t m = 0;
  for (int k = 1; k <= engine::cathVariables; ++k)
    m = std::max<std::uint32_t>(m, ctx.registry.cathNbr(k));
  ++m;
  engine::CartSearch& cart = ctx.cart;
  cart.NodeHist_glob.assign(m, 0xFFFFFFFF);
  if (cartMethod(ctx.form1)) {
    cart.tempHist1.assign(m, 0);
    cart.tempHist2.assign(m, 0);
  }
}

// The root's distributions and leaf totals (with "For all cathegories") and its row of Table 1. The step
// number is 1 while the root is measured, as the distributions and the coverage count steps from 1.
void stepZero(RunContext& ctx, std::string_view chain) {
  engine::TreeStore& tree = ctx.tree;
  engine::LeafTotals& totals = ctx.totals;
  tree.step = 1;
  totals.cathIrGlobs.fill(0);
  totals.cathRecErrSums.fill(0);
  if (cartMethod(ctx.form1))
    sets::emptyMegaSet(ctx.cart.leafNodeSet);
  totals.distortion = double(static_cast<long double>(tree.props(0).cardinal) * tree.props(0).meanDistance);
  if (allCategories(ctx.form1)) {
    tree.props(1).cardinal = 0;
    tree.props(2).cardinal = 0;
    ZeroDistrSum(ctx);
    MakeDistortionNodeDistributions(ctx, 0, std::string(chain) + "0");
    ctx.loop.prevDist = totals.distortion;
    engine::resetLeafTotals(totals);
    engine::LeafSummer(ctx, 0, 0, chain);
    saveStepDistributions(ctx, 0);
  }
  RowsToReportStep0(ctx, ctx.store.trueEventNbr);
  tree.step = 0;
  ctx.curves.prevX = ctx.form1.Panel3.Left();
  ctx.plots.NodePrevX = ctx.curves.prevX;
}

// Tables 2 and 3 of the tree as it stands.
void leavesParametersSave(RunContext& ctx, std::string_view performance, std::uint32_t EventNbr,
                          std::string_view chain) {
  FinalIRToreport(ctx, performance, EventNbr, ctx.tree.step, chain);
}

// What the loop does after a division: the step's row and labels, the per-step save, the balance of leaves
// and steps, the inserted leaf tables. False when the user asked for a break during the step.
bool afterDivision(RunContext& ctx, std::uint32_t n, std::string_view performance, std::string_view chain) {
  Tform1& f = ctx.form1;
  const std::uint16_t step = ctx.tree.step;
  const std::uint32_t events = ctx.store.trueEventNbr;
  const engine::LeafTotals& totals = ctx.totals;
  if (f.CheckBox55.Checked())
    lastDistribControl(ctx, step, totals.distortion, chain);
  RowsToReport(ctx, step, events, n);
  saveStepDistributions(ctx, step);
  const NumLocale& loc = ctx.platform.locale();
  f.Label91.setCaption(floatToStrF(totals.distortion / events, FloatFormat::Fixed, 10, 3, loc));
  f.Label92.setCaption(
      floatToStrF((totals.distortion - ctx.loop.prevDist) / events, FloatFormat::Fixed, 10, 3, loc));
  ctx.platform.pump();
  if (f.CheckBox18.Checked()) {
    // The tree as it stands goes to the run's tree file; the name the run ends with stays the same.
    std::string treeFileDir = ctx.initial.treeFileDir;
    saveTree(ctx, checkedAdd(step, std::uint16_t(1)), narrow<std::uint16_t>(ctx.store.nc), treeFileDir,
             chain);
  }
  if (step != totals.leafNodeNbr - 1)
    errors::error28(ctx, totals.leafNodeNbr, chain, step);
  if (f.CheckBox29.Checked() && sets::inMegaSet(step, ctx.sets.InsertMegaSet)) {
    TextWriter& out = report(ctx);
    out.writeLine(rule);
    out.writeLine("Table 1 will be continued!!");
    out.writeLine(rule);
    out.writeLine();
    leavesParametersSave(ctx, performance, events, chain);
    out.writeLine(rule);
    out.writeLine("Now table 1 is continued");
    out.writeLine(rule);
    out.writeLine();
  }
  // Every line of the step is on the disk before the next step starts.
  report(ctx).flush();
  // The break request is read here only, once the step is complete.
  if (!ctx.session.interrupt)
    return true;
  ctx.session.interrupt = false;
  const std::string done = std::to_string(step - 1);
  report(ctx).writeLine("Interrupted at the current step=" + done + " on user request");
  report(ctx).flush();
  f.Label67.setVisible(true);
  f.Label67.setCaption("Analysis broken at " + done + ". step.");
  return false;
}

// The division steps; the step number after the last one (the one that found no leaf included).
void divisionSteps(RunContext& ctx, std::uint16_t K, std::string_view performance, std::string_view chain) {
  Tform1& f = ctx.form1;
  engine::TreeStore& tree = ctx.tree;
  RunLoop& loop = ctx.loop;
  StepCalls calls;
  calls.atStart = [&ctx] {
    if (allCategories(ctx.form1))
      ZeroDistrSum(ctx);
  };
  calls.divided = [&ctx, &loop, chain](std::uint32_t n) {
    loop.nodeNbr = checkedAdd(loop.nodeNbr, std::uint16_t(2));
    if (cartMethod(ctx.form1)) {
      const std::uint16_t c = ctx.cart.globComponentNbr;
      std::uint16_t& used = at(loop.featureUseCounter, c);
      at(at(loop.featureUseHist, c), used) = ctx.tree.step;
      checkedInc(used);
    }
    if (allCategories(ctx.form1)) {
      const auto son = narrow<std::uint32_t>(ctx.tree.node(n).son);
      const auto brother = narrow<std::uint32_t>(ctx.tree.node(son).brother);
      MakeSonsDistributions(ctx, son, brother, std::string(chain) + "s", std::string(chain) + "b");
    }
    loop.prevDist = ctx.totals.distortion;
  };
  while (tree.step < K) {
    switch (divisionStep(ctx, calls, chain)) {
    case StepEnd::NoLeaf:
      errors::error13(ctx, ctx.store.trueEventNbr, loop.nodeNbr, K, ctx.totals.leafNodeNbr, chain, tree.step);
      f.Edit1.setColor(0x00FF00);
      return;
    case StepEnd::TooSmall:
      errors::error14(ctx, chain, tree.step);
      --tree.step;
      return;
    case StepEnd::Divided:
      if (!afterDivision(ctx, tree.distMaxNodeAddr, performance, chain))
        return;
      break;
    }
  }
}

} // namespace

void inspectTreeSettings(RunContext& ctx, const RadioGroup& radio) {
  const Tform1& f = ctx.form1;
  const int method = f.RadioGroup12.ItemIndex();
  if (method != 0 && method != 1)
    errors::error35(ctx, errors::delAmpers(
                             "Program error, in the procedure RUN, " + errors::Q(f.RadioGroup12.Caption()) +
                             ". No method identified as nr " + std::to_string(method) + " exists!\r\nCheck " +
                             errors::Q(errors::joinPath(
                                 {errors::optionsMenuCaption(f), errors::pageCaption(f, methodsPage)})) +
                             ".\r\nTurn to the author..."));
  if (const engine::TInspectTree strategy = engine::inspectTreeFor(
          method, f.CheckBox42.Checked(), f.RadioGroup22.ItemIndex(), radio.ItemIndex()))
    ctx.search.InspectTree = strategy;
}

void RUN(RunContext& ctx, std::uint16_t centroidsNb, std::string_view performance,
         std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "Run");
  Tform1& f = ctx.form1;
  engine::TreeStore& tree = ctx.tree;
  const std::uint16_t K = centroidsNb;
  f.Label26.setVisible(true);
  initialSettings(ctx);
  ctx.twoMeans.totalIterNbr = 0;
  f.Label133.setCaption(f.Edit19.Text().empty() ? "No!" : f.Edit19.Text());
  report(ctx).writeLine(performance);
  AnalysisSettingsToreport(ctx);
  // The heading's lines, each a line of the memo.
  for (std::size_t from = 0, to = 0; to != std::string_view::npos; from = to + 2) {
    to = performance.find("\r\n", from);
    f.Memo1.addLine(performance.substr(from, to == std::string_view::npos ? to : to - from));
  }
  f.Label52.setCaption(std::to_string(std::int32_t(K) - 1));
  ctx.loop.nodeNbr = 0;
  tree.heapTop = 0;
  tree.step = 0;
  tree.distMaxNodeAddr = 0;
  inspectTreeSettings(ctx, f.RadioGroup24);
  nodeHistCreate(ctx);
  callBound(ctx, ctx.report.RowsToReportTableCaption, "RowsToReportTableCaption");
  f.RadioGroup17.setEnabled(false);
  f.RadioGroup18.setEnabled(false);
  ctx.curves.prevX = f.Panel3.Left();
  ctx.plots.NodePrevX = ctx.curves.prevX;
  stepZero(ctx, chain);

  divisionSteps(ctx, K, performance, chain);

  const std::uint16_t step = tree.step;
  distributionTablesToReport(ctx, step);
  TextWriter& out = report(ctx);
  out.writeLine(rule);
  out.writeLine();
  out.writeLine("NOTE, Centroids_number=step+1");
  leavesParametersSave(ctx, performance, ctx.store.trueEventNbr, chain);
  const std::uint16_t leaves = ctx.totals.leafNodeNbr;
  if (leaves - 1 != step && ctx.search.nodeFound)
    errors::error15(ctx, leaves, chain, step);
  f.RadioGroup17.setEnabled(true);
  f.RadioGroup18.setEnabled(true);
  f.GroupBox3.setEnabled(true);
}

} // namespace tesmar::run
