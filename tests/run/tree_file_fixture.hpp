#pragma once
// The run's program state on the headless platform for the tree file's tests: the engine's fake report and
// hooks, a main window that records its break requests, handlers on every control a restore sets that
// record their calls, and a small tree grown by the engine from a generated sample.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "division_driver.hpp"
#include "engine_fixture.hpp"
#include "golden.hpp"
#include "run/state/run_context.hpp"
#include "sets/set_text.hpp"
#include "support/headless_test.hpp"

namespace tesmar::run::testing {

using engine::testing::FakeReport;

class RecordingMainWindow : public errors::MainWindowHooks {
public:
  void button16_Click(std::string_view) override { ++breaks; }
  void initDefaults() override {}
  int breaks = 0;
};

// The controls a restore sets that have click or change handlers, by name.
inline std::vector<Control*> restoredControls(Tform1& f) {
  return {&f.RadioGroup12, &f.Edit2,        &f.Edit1,        &f.RadioGroup11, &f.RadioGroup33,
          &f.CheckBox1,    &f.CheckBox2,    &f.CheckBox3,    &f.CheckBox4,    &f.CheckBox28,
          &f.CheckBox19,   &f.CheckBox48,   &f.CheckBox50,   &f.CheckBox51,   &f.CheckBox52,
          &f.CheckBox53,   &f.CheckBox30,   &f.CheckBox39,   &f.RadioGroup4,  &f.RadioGroup22,
          &f.RadioGroup23, &f.RadioGroup24, &f.RadioGroup25, &f.RadioGroup26, &f.RadioGroup15,
          &f.RadioGroup27, &f.CheckBox42,   &f.RadioGroup3};
}

// A tree of K groups grown by the engine from 40 events of 3 components, with the run's options for the
// method, and an exclude set of the events 17 and 38 (5 % of the events).
inline void growTree(RunContext& ctx, int method, std::uint16_t K = 3) {
  gen::SampleOptions o;
  o.count = 40;
  o.size = 3;
  o.seed = 7;
  engine::testing::loadSample(ctx, gen::randomSample(o));
  // The events of a text events file, whose rows hold vectorsSize components.
  ctx.store.vectorsSize = o.size;
  engine::testing::setOptions(ctx, {.method = method, .setCriterion = method == 0 ? 1 : 0});
  engine::testing::growTree(ctx, K);
  ctx.session.CentroidsNb_glob = K;
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet((ctx.store.readEventNbr + 1) / 8 + 1);
  for (std::uint32_t e : {17u, 38u})
    sets::includeRange(ctx.exclude.excludeEventsMegaSet, e, e);
  ctx.exclude.excludeSetCard = 2;
  ctx.featureHeader.WaveFileDir = "/home/user/Oakum/results/*.wav";
  ctx.store.FFTwindowsWidth = 5;
}

// Every setting a tree file's header restores, changed away from what the tree was grown with.
inline void scrambleRestoredSettings(RunContext& ctx) {
  Tform1& f = ctx.form1;
  ctx.featureHeader.WaveFileDir = "elsewhere";
  ctx.store.wholeEventNbr = 1;
  ctx.tree.heapTop = 1;
  ctx.session.CentroidsNb_glob = 1;
  ctx.treeFile.lifterTreshold = 9;
  ctx.store.nc = 0;
  ctx.store.FFTwindowsWidth = 1;
  ctx.featureHeader.paramRec = {.pWinShape = 2, .pF0WinShape = 5};
  ctx.featureHeader.F0Count = 9;
  for (int k = 1; k <= 4; ++k)
    ctx.registry.cathSet(k).reset();
  ctx.sets.featureMegaSet = sets::TarrSet();
  for (CheckBox* b : {&f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox28, &f.CheckBox19,
                      &f.CheckBox30, &f.CheckBox39, &f.CheckBox42})
    b->setChecked(!b->Checked());
  f.ComboBox1.setItemIndex(-1);
  ctx.prep.AveragingTime = 1;
  ctx.prep.NbrOfFrames = 1;
  ctx.prep.FrameStep = 7;
  ctx.featureHeader.rate = 8000;
  ctx.search.rareEventNbr1 = 99;
  ctx.exclude.rareEventNbr2 = 99;
  for (RadioGroup* g : {&f.RadioGroup4, &f.RadioGroup12, &f.RadioGroup22, &f.RadioGroup23, &f.RadioGroup24,
                        &f.RadioGroup25, &f.RadioGroup26, &f.RadioGroup27})
    g->setItemIndex(g->ItemIndex() == 1 ? 0 : 1);
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet();
  ctx.exclude.excludeSetCard = 0;
}

inline std::string stateOf(const Control& c) {
  if (auto b = dynamic_cast<const CheckBox*>(&c))
    return std::to_string(b->Checked());
  if (auto i = dynamic_cast<const ItemsControl*>(&c))
    return std::to_string(i->ItemIndex());
  if (auto e = dynamic_cast<const Edit*>(&c))
    return e->Text();
  return c.Caption();
}

// Everything a restore and the exclude set's reading may change, as one text: equal texts, equal states.
inline std::string restoredState(RunContext& ctx) {
  Tform1& f = ctx.form1;
  TForm2& g = ctx.Form2;
  std::ostringstream s;
  s << ctx.featureHeader.WaveFileDir << '|' << ctx.store.wholeEventNbr << '|' << ctx.tree.heapTop << '|'
    << ctx.session.CentroidsNb_glob << '|' << ctx.treeFile.lifterTreshold << '|' << ctx.store.nc << '|'
    << ctx.store.FFTwindowsWidth << '|' << int(ctx.featureHeader.paramRec.pWinShape) << '|'
    << ctx.featureHeader.F0Count << '|' << int(ctx.featureHeader.paramRec.pF0WinShape) << '|'
    << ctx.prep.AveragingTime << '|' << ctx.prep.NbrOfFrames << '|' << ctx.prep.FrameStep << '|'
    << ctx.featureHeader.rate << '|' << ctx.search.rareEventNbr1 << '|' << ctx.exclude.rareEventNbr2 << '|'
    << ctx.report.reportFileDir << '|' << ctx.exclude.excludeSetCard << "|set";
  for (std::uint8_t b : ctx.exclude.excludeEventsMegaSet.bytes())
    s << ' ' << int(b);
  s << "|features " << sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet);
  for (int k = 1; k <= 4; ++k)
    s << "|cath" << k << ' ' << ctx.registry.cathSet(k).to_string();
  for (const Control* c : restoredControls(f))
    s << '|' << c->name() << '=' << stateOf(*c);
  for (const Control* c : std::initializer_list<const Control*>{
           &f.Label144, &f.Label86, &f.Edit8, &f.Label112, &f.Label172, &f.Label117, &f.Label165,
           &f.ComboBox1, &f.Label49, &f.Label167, &f.Label6, &g.RadioGroup1, &g.RadioGroup3, &g.Label24})
    s << '|' << c->name() << '=' << stateOf(*c);
  return s.str();
}

class TreeFileTest : public tesmar::testing::HeadlessTest {
public:
  TreeFileTest() {
    ctx.catalogue.report = &report;
    ctx.catalogue.mainWindow = &mainWindow;
    // The collection file is opened with the report only until the first run has ended: these tests begin
    // after it, so the report opens alone.
    ctx.collection.perfCounter = 2;
    ctx.hooks = {&hooks, &hooks};
    for (Control* c : restoredControls(ctx.form1)) {
      c->OnClick = [this, c] { handled.push_back(c->name() + (c->name() == "CheckBox1" ? tagNote() : "")); };
      c->OnChange = [this, c] { handled.push_back(c->name()); };
    }
    ctx.report.reportFileDir = path("report.txt");
    ctx.input.inpFileDir = path("events.txt");
    ctx.input.spc_txt = false;
  }

  // A path in the test's folder, as the program holds paths.
  std::string path(const std::string& name) const { return (platform.programDir() / name).string(); }

  void growTree(int method, std::uint16_t K = 3) {
    testing::growTree(ctx, method, K);
    handled.clear();
    hooks.calls.clear();
  }
  void scrambleRestoredSettings() {
    testing::scrambleRestoredSettings(ctx);
    handled.clear();
  }
  std::string restoredState() { return testing::restoredState(ctx); }

  // "&No"'s calls record the Tag its handler finds, and clear it as its handler does.
  std::string tagNote() {
    const std::string note = " Tag=" + std::to_string(ctx.form1.CheckBox1.Tag());
    ctx.form1.CheckBox1.setTag(0);
    return note;
  }

  RunContext ctx{platform};
  FakeReport report;
  RecordingMainWindow mainWindow;
  engine::testing::FakeHooks hooks;
  std::vector<std::string> handled; // the handlers run, in order
};

} // namespace tesmar::run::testing
