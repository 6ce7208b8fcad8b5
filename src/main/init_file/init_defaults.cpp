// The built-in values of every stored option, set with their controls as the init file's reader sets them.
#include <filesystem>
#include <string>

#include "engine/memory/ram_resources.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "init_file.hpp"
#include "init_file_layout.hpp"
#include "linux_defaults.hpp"
#include "main/options/category_options.hpp"
#include "main/options/option_checks.hpp"
#include "main/options/option_edits.hpp"
#include "main/state/program_context.hpp"
#include "option_display.hpp"
#include "platform/text1250.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view placeholder = "XXXXXX";
constexpr std::int32_t defaultBreakReadingPoint = 0x7FFFFFFE;

void degressiveAndSummaryTwins(ProgramContext& ctx) {
  degressiveTwins(ctx);
  summaryCathTwins(ctx);
}

struct DefaultControl {
  StoredControl row;
  int value;
};

// In the order they are set; "Lea&f sets", "Ce&ntroids", "&Leaf  table" and "&tree:" keep their states.
constexpr DefaultControl defaultControls[] = {
    {{"RadioGroup2", true, nullptr, radio2Visited}, 4},
    {{"RadioGroup3", false, "RadioGroup10"}, 0},
    {{"RadioGroup4"}, 1},
    {{"RadioGroup5", false, nullptr, streamTwin}, 1},
    {{"RadioGroup12", true}, 0},
    {{"RadioGroup17", true}, 1},
    {{"RadioGroup18", true}, 1},
    {{"RadioGroup22", true}, 0},
    {{"RadioGroup23", true}, 0},
    {{"RadioGroup24", true}, 0},
    {{"RadioGroup25", true}, 0},
    {{"CheckBox1", true}, 0},
    {{"CheckBox2", true}, 1},
    {{"CheckBox3", true}, 1},
    {{"CheckBox4", true}, 1},
    {{"CheckBox28", true}, 1},
    {{"CheckBox5", true}, 0},
    {{"CheckBox16", false, nullptr, enabledWhenChecked}, 0},
    {{"CheckBox18"}, 0},
    {{"CheckBox24"}, 0},
    {{"CheckBox39"}, 0},
    {{"CheckBox22", true}, 1},
    {{"CheckBox23", true}, 1},
    {{"CheckBox29", true}, 0},
    {{"CheckBox30", true, "CheckBox31"}, 0},
    {{"CheckBox36", true}, 0},
    {{"CheckBox42", true}, 0},
    {{"CheckBox45", true, nullptr, degressiveAndSummaryTwins}, 0},
    {{"CheckBox54"}, 0},
};

// {0..7}: the one byte with every bit set.
sets::TarrSet firstByteSet() {
  sets::TarrSet set;
  set.bytes()[0] = 0xFF;
  return set;
}

void optionsToDefaults(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  ctx.input.inpFileDir = defaultInputPattern(ctx.platform);
  // The folder's text once: a path joined to another copies every component of both.
  const std::string results = resultsFolderText();
  ctx.initial.treeFileDir = results + "tree.vqt";
  ctx.session.prevTreeFileDir = ctx.initial.treeFileDir;
  ctx.report.reportFileDir = results + "report.txt";
  ctx.collection.Table2CollectionFileDir = results + "Table2Collectionfile.txt";
  ctx.store.nc = 15;
  ctx.session.CentroidsNb_glob = 255;
  ctx.search.rareEventNbr1 = 0;
  ctx.exclude.rareEventNbr2 = 0;
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathNbr(k) = 0;
  ctx.store.vectorsSize = 255;
  f.Edit35.setText("255");
  ctx.sets.featureMegaSet = firstByteSet();
  ctx.sets.featMegaSetInclude = firstByteSet();
  f.Label112.setCaption("[0..7]");
  f.Edit4.setText("[0..7]");
  f.Edit28.setText("");
  showStoredCounts(ctx);
  f.ComboBox1.setItemIndex(0);
  f.ComboBox2.setItemIndex(0);
  for (const DefaultControl& d : defaultControls)
    restore(ctx, d.row, d.value);
  radioGroupsAfterRestore(ctx);
  f.RadioGroup34.setColor(f.RadioGroup18.Color());
}

void textsToDefaults(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Edit4.setText("0..255");
  f.Edit28.setText("");
  ctx.sets.featureMegaSet = ctx.sets.featMegaSetInclude;
  for (Label* label : {&f.Label112, &f.Label172, &f.Label117})
    label->setCaption(featureSetTextUpToNc(ctx));
  ctx.input.BreakReadingPoint = defaultBreakReadingPoint;
  f.Edit29.setText(f.CheckBox36.Checked() ? std::to_string(ctx.input.BreakReadingPoint)
                                          : std::string(placeholder));
  for (int k = 1; k <= engine::cathVariables; ++k) {
    ctx.registry.YName(k) = "Y" + std::to_string(k);
    showName(ctx, k);
    CathControls c = cathControls(f, k);
    c.summary.setCaption(c.box.Caption());
  }
  showThresholds(ctx);
  restoreInsertSet(ctx, "");
  restoreFissionSet(ctx, "");
  ctx.prep.NbrOfFrames = 13;
  ctx.prep.FrameStep = 1.0;
  ctx.featureHeader.rate = 16000;
  ctx.initial.multStdDev = 1.0f;
  ctx.prep.AveragingTime = static_cast<float>(ctx.prep.NbrOfFrames * ctx.prep.FrameStep);
  showAveraging(ctx, ctx.input.extension == ".spc");
}

} // namespace

void initDefaults(ProgramContext& ctx) {
  ctx.form1.Edit6.setText(programFileText(ctx.platform));
  // The default outputs go to a folder of the user's that the program makes on its first start.
  std::error_code ec;
  std::filesystem::create_directories(resultsDir(), ec);
  {
    // Sized once for the built-in options, not for each mixture of them and the options before that their
    // handlers would see on the way.
    const engine::RunArraysHeld held(ctx);
    for (void (*block)(ProgramContext&) : {optionsToDefaults, textsToDefaults}) {
      try {
        block(ctx);
      } catch (const std::exception&) {
        errors::error60(ctx, textOf(errors::TesmarinitDir(ctx.platform)), "InitDefault");
      }
    }
  }
  reserveRunArrays(ctx, ">InitDefault");
  ctx.form1.Label26.setCaption("Default settings");
  ctx.form1.Label26.setFontColor(colors::clTeal);
}

} // namespace tesmar::mainwin
