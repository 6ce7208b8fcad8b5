/*
 * Makes a whole run without a user: a generated sample goes into the context, the options go into
 * the main form's controls, the report is opened and performAction does the rest. reportedRun
 * fixes the order of these steps, and the helpers can also be called alone by tests that need only
 * a part. They all work on the one RunContext, which tests can examine afterwards. Dialogs are
 * scripted before the run starts and can be listed after it in short form.
 */
#include "reported_run.hpp"

#include <algorithm>
#include <span>

#include "engine/events/category_registry.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "run/report/report_file.hpp"
#include "sets/set_text.hpp"

namespace tesmar::run::testing {
namespace {

constexpr std::string_view chain = ">test";

// The extremes of the components, as the reading takes them.
void extremes(RunContext& ctx) {
  engine::EventStore& st = ctx.store;
  ctx.prep.MinMax.resize(std::size_t(st.vectorsSize) + 1);
  // The reset comes before the loop because the extremes build up from event to event.
  engine::minMaxReset(ctx);
  for (std::uint32_t e = 0; e < st.readEventNbr; ++e) {
    const std::span<const float> row = std::as_const(st.vectList).row(e);
    st.dataRecord.vect.assign(row.begin(), row.end());
    engine::minMaxDetermination(ctx, st.dataRecord, e);
  }
}

} // namespace

// K counts dividing steps: K = 2 gives the rows 0, 1 and 2 and ends with three leaves.
ReportedRunOptions centroidsRun(std::uint16_t K) {
  ReportedRunOptions o;
  o.divisions = {.method = engine::testing::items::centroids,
                 .setCriterion = engine::testing::items::distortion};
  o.K = K;
  o.categories = {true, false, false, false};
  return o;
}

void nameFiles(RunContext& ctx) {
  ctx.report.reportFileDir = "report.txt";
  ctx.input.inpFileDir = "input.txt";
  ctx.collection.Table2CollectionFileDir = "collection.txt";
  // The collection file is opened with the report only until the first run has ended: the runs of these
  // tests come after it, so their report opens alone.
  ctx.collection.perfCounter = 2;
  ctx.initial.treeFileDir = "tree.vqt";
}

void loadRead(RunContext& ctx, const gen::EventSample& sample) {
  engine::testing::loadSample(ctx, sample);
  // A text events file, whose rows hold vectorsSize components.
  ctx.input.spc_txt = false;
  // Has to be set before extremes(), which sizes MinMax from it: 3 components give 4 entries.
  ctx.store.vectorsSize = std::uint16_t(sample.size);
  extremes(ctx);
  engine::resizeWorkLists(ctx.tree, ctx.store.readEventNbr);
}

void setOptions(RunContext& ctx, const ReportedRunOptions& o) {
  engine::testing::setOptions(ctx, o.divisions);
  Tform1& f = ctx.form1;
  // The feature set's echoes, as the option checks show it.
  const std::string features = sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet);
  for (Label* l : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    l->setCaption(features);
  for (int k = 1; k <= engine::cathVariables; ++k)
    engine::cathCheckBox(f, k).setChecked(o.categories[engine::cathIndex(k)]);
  f.RadioGroup17.setItemIndex(o.tableForm);
  f.RadioGroup18.setItemIndex(o.allCategories ? 1 : 0);
  f.CheckBox55.setChecked(o.lastDistributionControl);
  f.CheckBox25.setChecked(true);
  f.CheckBox6.setChecked(o.leafTable);
  f.RadioGroup5.setItemIndex(o.stDevMultipliers);
  f.CheckBox5.setChecked(!o.fissions.empty());
  // With an empty text only the box is turned off; the set and the label keep what they had.
  if (!o.fissions.empty()) {
    std::string text = o.fissions;
    ctx.sets.fissionMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
    f.Label136.setCaption(o.fissions);
  }
  f.CheckBox26.setChecked(o.tree);
  f.CheckBox8.setChecked(o.centroids);
  f.CheckBox7.setChecked(o.leafSets);
  f.CheckBox54.setChecked(o.excludeList);
  f.Edit13.setText(o.elimination);
  f.Edit7.setText(std::to_string(o.divisions.rareEventNbr1));
  // The tree file is written over without a question, after every step when asked.
  f.CheckBox17.setChecked(true);
  f.CheckBox18.setChecked(o.saveEveryStep);
  ctx.session.CentroidsNb_glob = o.K;
}

void expectRunDialogs(RunContext& ctx, const std::function<void(ScriptedDialogs&)>& during) {
  // The cast to a reference throws std::bad_cast on any platform but the headless one.
  ScriptedDialogs& dialogs = dynamic_cast<HeadlessPlatform&>(ctx.platform).dialogs();
  dialogs.expect(DlgType::Box, "Turn off \"Show history\" to save memory!", Btn::Yes);
  // Called right here, not during the run, so that its expectations are queued between the first
  // and the last dialog.
  if (during)
    during(dialogs);
  dialogs.expect(DlgType::Plain, "Program finished.\r\nSee results:\r\n");
}

std::vector<std::string> dialogTrail(const ScriptedDialogs& dialogs, std::size_t from) {
  std::vector<std::string> trail;
  // The start is clamped because subspan must not begin past the end; a from beyond the last
  // dialog gives an empty trail. A text without a line break is kept whole.
  for (const DialogRequest& d : std::span(dialogs.shown()).subspan(std::min(from, dialogs.shown().size())))
    trail.push_back(std::string(dlgTypeName(d.type)) + " " + d.text.substr(0, d.text.find("\r\n")));
  return trail;
}

RunEnd reportedRun(RunContext& ctx, const gen::EventSample& sample, const ReportedRunOptions& o) {
  loadRead(ctx, sample);
  setOptions(ctx, o);
  // The names must be set before the report is opened under one of them.
  nameFiles(ctx);
  OpenReportFile(ctx, chain);
  expectRunDialogs(ctx, o.during);
  return performAction(ctx, chain);
}

} // namespace tesmar::run::testing
