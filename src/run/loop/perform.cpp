#include "perform.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/events/category_registry.hpp"
#include "engine/memory/ram_resources.hpp"
#include "engine/tree/histograms.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "root_set.hpp"
#include "run/report/check_states_block.hpp"
#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"
#include "run/tables/distributions.hpp"
#include "run/tables/leaf_tables.hpp"
#include "run/tables/plot_frames.hpp"
#include "run/tables/space_tables.hpp"
#include "run/tables/tree_tables.hpp"
#include "run/tree_file/exclude_set.hpp"
#include "run/tree_file/threshold_edit.hpp"
#include "run/tree_file/tree_file_read.hpp"
#include "run/tree_file/tree_file_save.hpp"
#include "run_loop.hpp"
#include "session_control.hpp"

namespace tesmar::run {
namespace {

using errors::Q;

// The heading of the run in the report and the iteration history.
constexpr std::string_view performance =
    "\r\nFirst performance\r\nNow are detected rare events, which you can exclude from the quantizing "
    "process\r\nat the next performance (if you judge it for necessary).\r\n";

// Node numbers are 16-bit signed links.
constexpr std::uint32_t maxNodeNumber = 32767;

bool cartMethod(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 0;
}

// The controls that could change the run while it goes on, and the per-category labels of the run.
void prepareControls(RunContext& ctx) {
  Tform1& f = ctx.form1;
  for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    box->setEnabled(false);
  for (int k = 1; k <= engine::cathVariables; ++k)
    engine::cathControl(k, f.Label138, f.Label139, f.Label140, f.Label152)
        .setCaption(engine::cathCheckBox(f, k).Checked() ? "Not reached" : "XXXXXX");
  if (!f.CheckBox10.Checked())
    ctx.leafSummary.onceShowed = false;
}

// The run's own bindings and the coverage of the category values from the start.
void startValues(RunContext& ctx) {
  engine::bindEuclidDist(ctx);
  ctx.twoMeans.alloc = 'b';
  ctx.tree.step = 0;
  for (int k = 1; k <= engine::cathVariables; ++k) {
    engine::CathStatistics& c = ctx.stats.cath(k);
    c.all = true;
    c.CheckSet = ctx.registry.cathSet(k);
  }
  Tform1& f = ctx.form1;
  if (!f.CheckBox10.Checked() || !ctx.plots.singleClass)
    for (Label* label :
         {&f.Label75, &f.Label76, &f.Label77, &f.Label150, &f.Label45, &f.Label46, &f.Label108, &f.Label151})
      label->setCaption("XXXXXX");
}

void askShowHistory(RunContext& ctx) {
  CheckBox& history = ctx.form1.CheckBox11;
  history.setChecked(true);
  const Btn answer = ctx.platform.dialogs().messageBox(
      "Turn off " + Q(history.Caption()) + " to save memory!", "Warning", {Btn::Yes, Btn::No});
  history.setChecked(answer != Btn::Yes);
}

// A run ends before its steps: what the report says, and the report closed.
PerformEnd notMade(RunContext& ctx, std::string_view line) {
  if (!line.empty())
    report(ctx).writeLine(line);
  closeReport(ctx);
  return PerformEnd::NotMade;
}

// "Read from an earlier obtained quantization tree": the settings and the exclude set of the run that wrote
// the chosen tree file. False when no run may take place: no file was chosen, the file was refused, or its
// set holds every event read (the report then says so and is closed).
bool earlierExcludeSet(RunContext& ctx, std::string_view chain) {
  std::string& path = ctx.session.prevTreeFileDir;
  ctx.platform.dialogs().message(std::string(chain) +
                                 "\r\nChoose a tree file, from which an exclude set should be read");
  if (!openTreeFile(ctx, path, chain) || readExcludeSet(ctx, path, chain) == ExcludeSetRead::Refused) {
    notMade(ctx, "");
    return false;
  }
  const ExcludeSetState& x = ctx.exclude;
  const std::uint32_t events = ctx.store.readEventNbr;
  // The members the set holds count as well as the recorded count: a set whose recorded count fell short of
  // its members (its fault reported on reading) would otherwise reach the root set with every event excluded,
  // which ends the program.
  const std::uint32_t card = std::max(x.excludeSetCard, sets::cardMegaSet(x.excludeEventsMegaSet));
  if (card < events) {
    report(ctx).writeLine(Q("third") + " performance. Elements from sets contained less then or aequal " +
                          std::to_string(x.rareEventNbr2) +
                          " members will not be taken into account during centroids computations");
    return true;
  }
  errors::error69(ctx, card, events, narrow<std::uint32_t>(std::max(x.rareEventNbr2, 0)), chain);
  const RadioGroup& mode = ctx.form1.RadioGroup3;
  notMade(ctx, Q("third") + " performance, i.e. " + Q(mode.Caption() + "/" + at(mode.Items(), 1)) +
                   " was rejected");
  return false;
}

// The number of groups fits the node links of the chosen method's heap (a heap of at least three nodes).
bool groupsFit(RunContext& ctx, std::uint16_t K) {
  const std::uint32_t top = engine::runArraySizes(ctx, K).nodeHeapTop;
  if (top == 0 || top - 1 <= maxNodeNumber)
    return true;
  const Tform1& f = ctx.form1;
  const std::string text = errors::delAmpers(
      "The number of groups " + std::to_string(K) +
      " is too large for the chosen dividing method: its tree " + "would number its nodes up to " +
      std::to_string(top - 1) + ", while node numbers end at " + std::to_string(maxNodeNumber) +
      ".\r\nLower " + Q(errors::optionPath(f, f.Label5)) + " and start the quantization again.");
  ctx.platform.dialogs().message(text);
  notMade(ctx, text);
  return false;
}

// The run arrays for K groups, the run's own arrays beside them, and the tree of the run cleared.
void runArrays(RunContext& ctx, std::uint16_t K, std::string_view chain) {
  engine::RAMresources(ctx, K, chain);
  DistributionsRAMresources(ctx, ctx.runSizes.nodeHeapTop, chain);
  ctx.exclude.excludeEventsMegaSet.setLength(std::size_t(ctx.runSizes.excludeSetBytes));
  clearRunTree(ctx);
  CartHistReset(ctx);
}

// The isolation threshold from "Edit7" when it is constant. The proposal divides by one without groups.
void isolationThreshold(RunContext& ctx, std::uint16_t K) {
  Tform1& f = ctx.form1;
  const long double groups = std::max<long double>(K, 1);
  ctx.search.rareEventNbr1 = thresholdOf(ctx, f.Edit7, f.Label160, " is not correct integer number!",
                                         ctx.store.trueEventNbr / (8 * groups) + 0.5L);
}

// Tables 6 to 9.
void spaceTables(RunContext& ctx, std::uint16_t K, std::string_view chain) {
  const Tform1& f = ctx.form1;
  ShowSpaceQuantization(ctx, narrow<std::uint16_t>(ctx.store.nc), 2 * std::int32_t(K) - 2);
  if (f.RadioGroup5.ItemIndex() > 0)
    standardDeviationRatio(ctx);
  if (f.CheckBox5.Checked())
    showNodeFission(ctx, ctx.loop.nodeNbr);
  LeavesSetsCountsToReport(ctx, chain);
}

// "Hibernate when finished?": the system's refusal is not reported; a failure of the call is.
void hibernate(RunContext& ctx) {
  const Tform1& f = ctx.form1;
  if (!f.CheckBox33.Checked() && !f.CheckBox35.Checked())
    return;
  try {
    ctx.platform.hibernate();
  } catch (const std::exception&) {
    errors::error80(ctx);
  }
}

// The results named, then the next session's report and tree file names; the options that a run locks are
// given back.
void endOfSession(RunContext& ctx) {
  RunSession& session = ctx.session;
  Tform1& f = ctx.form1;
  std::string& reportFileDir = ctx.report.reportFileDir;
  std::string& treeFileDir = ctx.initial.treeFileDir;
  checkedInc(session.sessionCounter);
  const std::string nextReport = AddSessionCounter(reportFileDir, "Report", "txt", session.sessionCounter);
  const std::string nextTree = AddSessionCounter(treeFileDir, "Tree", "vqt", session.sessionCounter);
  std::string text = "Program finished.\r\nSee results:\r\nreport file at " + Q(reportFileDir) +
                     ",\r\ntree file at " + Q(treeFileDir) + "\r\nTable2 Collection file at " +
                     Q(ctx.collection.Table2CollectionFileDir) + ".";
  if (!session.oncePerformed)
    text += "\r\n\r\nIn next sessions the report and tree directories will be supplied with a session "
            "counters, e.g.\r\n" +
            Q(nextReport) + "\r\n and \r\n" + Q(nextTree) + "\r\nadequately.";
  ctx.platform.dialogs().message(text);
  reportFileDir = nextReport;
  f.Edit17.setText(reportFileDir);
  session.prevTreeFileDir = treeFileDir;
  treeFileDir = nextTree;
  f.Edit18.setText(treeFileDir);
  for (Control* c : std::initializer_list<Control*>{&f.Edit2, &f.CheckBox37, &f.Edit17, &f.Edit18,
                                                    &f.Button17, &f.Button18})
    c->setEnabled(true);
  f.Edit39.setEnabled(false);
  f.Button10.setEnabled(false);
  f.Edit1.setColor(0x00FFFF);
}

PerformEnd performRun(RunContext& ctx, std::string_view chain) {
  Tform1& f = ctx.form1;
  prepareControls(ctx);
  startValues(ctx);
  askShowHistory(ctx);
  if (f.RadioGroup3.ItemIndex() == 1 && !earlierExcludeSet(ctx, chain))
    return PerformEnd::NotMade;
  // A number of groups beyond the run's 16-bit steps fails here rather than being cut.
  const auto K = narrow<std::uint16_t>(ctx.session.CentroidsNb_glob);
  if (!groupsFit(ctx, K))
    return PerformEnd::NotMade;

  runArrays(ctx, K, chain);
  if (f.RadioGroup3.ItemIndex() == 0)
    sets::emptyMegaSet(ctx.exclude.excludeEventsMegaSet);
  S0(ctx, chain);
  label66ColorCaption(ctx);
  f.Button12.setVisible(false);
  ctx.platform.pump();
  // A text events file has no header, so both its codes are 0.
  const engine::FeatureHeader& header = ctx.featureHeader;
  OutNormCheckBoxesStates(ctx, ctx.input.spc_txt ? header.allNormChecksStatesCode : 0,
                          ctx.input.spc_txt ? header.allOutChecksStatesCode : 0);
  ctx.curves.currX = f.Panel3.Left();
  const std::uint32_t events = ctx.store.trueEventNbr;
  // The histograms go into the report in the table form this run chose.
  bindTableForm(ctx);
  if (!f.CheckBox1.Checked())
    engine::MakeH0Hist(ctx, events, ctx.exclude.excludeEventsMegaSet, chain);
  outputGraphDataPrepare(ctx, events, chain);
  for (engine::CathStatistics& c : ctx.stats.caths)
    c.all = false;
  if (!f.CheckBox19.Checked())
    isolationThreshold(ctx, K);

  RUN(ctx, K, performance, chain);

  f.Button3.setEnabled(true);
  f.Button3.setVisible(!f.GroupBox1.Visible());
  treeToreport(ctx);
  ToRemoveSet(ctx, events, chain);
  if (cartMethod(f))
    featuresUsageHistToReport(ctx);
  if (f.CheckBox54.Checked())
    excludeSetToreport(ctx);
  saveTree(ctx, K, narrow<std::uint16_t>(ctx.store.nc), ctx.initial.treeFileDir, chain);
  spaceTables(ctx, K, chain);
  closeReport(ctx);
  hibernate(ctx);
  endOfSession(ctx);
  return PerformEnd::Completed;
}

} // namespace

void CartHistReset(RunContext& ctx) {
  RunLoop& loop = ctx.loop;
  if (!cartMethod(ctx.form1)) {
    loop.featureUseHist.clear();
    loop.featureUseCounter.clear();
    return;
  }
  const std::size_t components = std::size_t(std::max(ctx.store.nc, -1) + 1);
  loop.featureUseCounter.assign(components, 0);
  loop.featureUseHist.assign(
      components,
      std::vector<std::uint16_t>(std::size_t(narrow<std::uint16_t>(ctx.session.CentroidsNb_glob)) + 1));
}

PerformEnd Perform(RunContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "perform");
  bool& interrupt = ctx.session.interrupt;
  interrupt = false;
  struct ClearAtTheEnd {
    bool& interrupt;
    ~ClearAtTheEnd() { interrupt = false; }
  } clear{interrupt};
  return performRun(ctx, chain);
}

} // namespace tesmar::run
