// Every stored option changed from its built-in value, saved, and read back by another program over the same
// folder: the options are the same, and so is the file the second program writes, over several cycles.
#include <algorithm>
#include <utility>

#include <sys/stat.h>

#include "main/options/method_handlers.hpp"
#include "main/options/option_edits.hpp"
#include "main_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Every option the init file stores, by name, as text.
Options storedOptions(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  Options o{
      {"inpFileDir", ctx.input.inpFileDir},
      {"treeFileDir", ctx.initial.treeFileDir},
      {"reportFileDir", ctx.report.reportFileDir},
      {"prevTreeFileDir", ctx.session.prevTreeFileDir},
      {"Table2CollectionFileDir", ctx.collection.Table2CollectionFileDir},
      {"vectorsSize", std::to_string(ctx.store.vectorsSize)},
      {"nc", std::to_string(ctx.store.nc)},
      {"CentroidsNb_glob", std::to_string(ctx.session.CentroidsNb_glob)},
      {"rareEventNbr1", std::to_string(ctx.search.rareEventNbr1)},
      {"rareEventNbr2", std::to_string(ctx.exclude.rareEventNbr2)},
      {"BreakReadingPoint", std::to_string(ctx.input.BreakReadingPoint)},
      {"AveragingTime", std::to_string(ctx.prep.AveragingTime)},
      {"NbrOfFrames", std::to_string(ctx.prep.NbrOfFrames)},
      {"FrameStep", std::to_string(ctx.prep.FrameStep)},
      {"rate", std::to_string(ctx.featureHeader.rate)},
      {"multStdDev", std::to_string(ctx.initial.multStdDev)},
      {"InsertMegaSet", sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet)},
      {"fissionMegaSet", sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet)},
      {"featMegaSetInclude", sets::MegaSetConstructorReconstruction(ctx.sets.featMegaSetInclude)},
      {"featMegaSetExclude", sets::MegaSetConstructorReconstruction(ctx.sets.featMegaSetExclude)},
      {"ComboBox1", std::to_string(f.ComboBox1.ItemIndex())},
  };
  for (int k = 1; k <= engine::cathVariables; ++k) {
    o.emplace_back("cath" + std::to_string(k) + "Nbr", std::to_string(ctx.registry.cathNbr(k)));
    o.emplace_back("Y" + std::to_string(k) + "Name", ctx.registry.YName(k));
  }
  for (const char* r :
       {"RadioGroup2", "RadioGroup3", "RadioGroup4", "RadioGroup5", "RadioGroup12", "RadioGroup17",
        "RadioGroup18", "RadioGroup22", "RadioGroup23", "RadioGroup24", "RadioGroup25"})
    o.emplace_back(r, std::to_string(f.get<RadioGroup>(r).ItemIndex()));
  for (const char* c : {"CheckBox1",  "CheckBox2",  "CheckBox3",  "CheckBox4",  "CheckBox28", "CheckBox5",
                        "CheckBox6",  "CheckBox26", "CheckBox7",  "CheckBox8",  "CheckBox16", "CheckBox18",
                        "CheckBox22", "CheckBox23", "CheckBox24", "CheckBox29", "CheckBox30", "CheckBox36",
                        "CheckBox39", "CheckBox42", "CheckBox45", "CheckBox54"})
    o.emplace_back(c, f.get<CheckBox>(c).Checked() ? "1" : "0");
  return o;
}

// The paths, the sizes and the preprocessing values, which later parts of the program set, are set directly.
void changeValues(ProgramContext& ctx) {
  ctx.input.inpFileDir = "/data/in/events.spc";
  ctx.initial.treeFileDir = "/data/out/t1.vqt";
  ctx.report.reportFileDir = "/data/out/r1.txt";
  ctx.session.prevTreeFileDir = "/data/out/prev.vqt";
  ctx.collection.Table2CollectionFileDir = "/data/out/coll.txt";
  ctx.store.vectorsSize = 63;
  const std::uint8_t counts[] = {5, 2, 9, 1};
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathNbr(k) = counts[k - 1];
  ctx.input.BreakReadingPoint = 1000;
  ctx.prep.AveragingTime = 25.0f;
  ctx.prep.NbrOfFrames = 5;
  ctx.prep.FrameStep = 5.0;
  ctx.featureHeader.rate = 22050;
  ctx.initial.multStdDev = 2.5f;
  std::string steps = "2..4, 9";
  ctx.sets.InsertMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), steps);
  std::string nodes = "1, 3";
  ctx.sets.fissionMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), nodes);
}

// "Lea&f sets" and "Ce&ntroids" advise against themselves whenever they are checked, also when restored.
void expectPrintoutAdvice(ProgramContext& ctx) {
  auto& dialogs = static_cast<ScriptedDialogs&>(ctx.platform.dialogs());
  dialogs.expect(DlgType::Plain, "Rather do not print subsets represented by nodes")
      .expect(DlgType::Plain, "Rather do not print centroids represented by nodes");
}

void clickAll(std::initializer_list<CheckBox*> boxes) {
  for (CheckBox* box : boxes)
    box->userClick();
}

// Centroids under Information Radius on the third category, the other options away from their built-in
// values, as a user sets them on the option pages with the handlers that this runs.
void centroidsWithEveryOptionChanged(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  changeValues(ctx);
  f.Edit1.userEdit("20");
  f.Edit2.userEdit("100");
  Edit2Exit(ctx);
  f.Edit13.userEdit("3");
  f.RadioGroup2.userSelect(7);
  f.RadioGroup3.userSelect(1);
  f.RadioGroup4.userSelect(0);
  f.RadioGroup12.userSelect(1);
  f.RadioGroup5.userSelect(2);
  f.CheckBox42.userClick();
  f.RadioGroup17.userSelect(0);
  f.RadioGroup18.userSelect(0);
  f.RadioGroup22.userSelect(2);
  f.RadioGroup24.userSelect(2);
  expectPrintoutAdvice(ctx);
  clickAll({&f.CheckBox2, &f.CheckBox28, &f.CheckBox6, &f.CheckBox26, &f.CheckBox22, &f.CheckBox23,
            &f.CheckBox5, &f.CheckBox7, &f.CheckBox8, &f.CheckBox16, &f.CheckBox18, &f.CheckBox24,
            &f.CheckBox29, &f.CheckBox30, &f.CheckBox36, &f.CheckBox39, &f.CheckBox45, &f.CheckBox54});
  const char* names[] = {"phone", "speaker", "sex", "agegrp"};
  Edit* fields[] = {&f.Edit30, &f.Edit31, &f.Edit32, &f.Edit37};
  for (int k = 0; k < engine::cathVariables; ++k) {
    fields[k]->userEdit(names[k]);
    fields[k]->OnExit();
  }
  f.Edit4.userEdit("0..30");
  f.Edit4.OnExit();
  f.Edit28.userEdit("7, 9");
  f.Edit28.OnExit();
}

// CART with the features chosen by the recognition error of the second category.
void cartWithAFeatureClassifier(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  changeValues(ctx);
  f.RadioGroup23.userSelect(1);
  f.RadioGroup25.userSelect(1);
  f.CheckBox4.userClick();
}

// No classification: every category off.
void noClassification(ProgramContext& ctx) {
  changeValues(ctx);
  ctx.form1.CheckBox1.userClick();
}

struct Configuration {
  const char* name;
  void (*change)(ProgramContext& ctx);
  bool degressiveOff;  // the reader then says so at its end
  bool printoutAdvice; // leaf sets and centroids are printed
};

const Configuration configurations[] = {
    {"Centroids, every option changed", centroidsWithEveryOptionChanged, true, true},
    {"CART, a classifier of the features", cartWithAFeatureClassifier, false, false},
    {"no classification", noClassification, false, false},
};

using InitRoundTrip = ProgramTest;

TEST_F(InitRoundTrip, EveryStoredOptionComesBackUnchangedOverSeveralCycles) {
  firstStart();
  const Options defaults = storedOptions(ctx);
  std::vector<bool> changedSomewhere(defaults.size(), false);
  for (const Configuration& config : configurations) {
    SCOPED_TRACE(config.name);
    std::filesystem::remove(initPath());
    ProgramContext first(platform);
    platform.dialogs().expect(DlgType::Plain, " does not exists.");
    startProgram(first);
    config.change(first);
    const Options changed = storedOptions(first);
    ASSERT_EQ(changed.size(), defaults.size());
    for (std::size_t i = 0; i < changed.size(); ++i)
      if (changed[i].second != defaults[i].second)
        changedSomewhere[i] = true;
    initWrite(first, ">test");
    const std::string written = initFileText();
    for (int cycle = 0; cycle < 3; ++cycle) {
      SCOPED_TRACE("cycle " + std::to_string(cycle));
      ProgramContext next(platform);
      if (config.printoutAdvice)
        expectPrintoutAdvice(next);
      if (config.degressiveOff)
        platform.dialogs().expect(DlgType::Plain,
                                  "is not checked, check it if you want this function should to work");
      initRead(next, ">test");
      EXPECT_TRUE(next.mainWindow.initFileRead);
      EXPECT_EQ(storedOptions(next), changed);
      initWrite(next, ">test");
      EXPECT_EQ(initFileText(), written);
    }
  }
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    if (defaults[i].first == "ComboBox1") // its one item is the built-in one
      continue;
    EXPECT_TRUE(changedSomewhere[i]) << defaults[i].first << " is never away from its built-in value";
  }
}

// Paths and names come from outside the program (a file's name; a feature file's category names, any byte
// but zero) and may hold line ends. Each stays on its line, with "?" for a line end, so that every later line
// is read as the option it holds.
TEST_F(InitRoundTrip, PathsAndNamesWithLineEndsStayOnTheirLines) {
  firstStart();
  changeValues(ctx);
  ctx.input.inpFileDir = "/data/in/a\n1 2.spc";
  ctx.report.reportFileDir = "/data/out/r\n.txt";
  ctx.collection.Table2CollectionFileDir = "/data/out/c\n";
  ctx.registry.YName(2) = "a\n[3]";
  ctx.registry.YName(4) = "\n";
  Options expected = storedOptions(ctx);
  for (auto& option : expected)
    std::replace(option.second.begin(), option.second.end(), '\n', '?');
  initWrite(ctx, ">test");
  const std::string written = initFileText();
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 22);

  ProgramContext next(platform);
  initRead(next, ">test");
  EXPECT_TRUE(next.mainWindow.initFileRead);
  EXPECT_EQ(storedOptions(next), expected);
}

TEST_F(InitRoundTrip, TheLargestBreakPointThatCanBeStoredComesBack) {
  firstStart();
  ctx.input.BreakReadingPoint = 2147483646;
  initWrite(ctx, ">test");
  EXPECT_EQ(linesOf(initFileText()).at(11), "2147483647                  (break reading point)");
  ProgramContext next(platform);
  initRead(next, ">test");
  EXPECT_EQ(next.input.BreakReadingPoint, 2147483646);
}

TEST_F(InitRoundTrip, AWriteThatFailsLeavesTheOldFileWhole) {
  firstStart();
  initWrite(ctx, ">test");
  const std::string before = initFileText();
  ctx.input.BreakReadingPoint = 2147483647; // its stored form does not fit 32 bits
  ctx.registry.YName(1) = "changed";
  EXPECT_THROW(initWrite(ctx, ">test"), OverflowError);
  EXPECT_EQ(initFileText(), before);
  for (const auto& entry : std::filesystem::directory_iterator(platform.programDir()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file is left";
}

// The options are saved as many handlers end; the lines the file already holds are not written again, while
// a change, or a link in the file's place, still gives a new file of the lines.
TEST_F(InitRoundTrip, TheFileIsWrittenAgainOnlyWhenItsLinesChange) {
  const auto inode = [&] {
    struct stat about {};
    EXPECT_EQ(::lstat(initPath().c_str(), &about), 0);
    return about.st_ino;
  };
  firstStart();
  initWrite(ctx, ">test");
  const ino_t first = inode();
  const std::string before = initFileText();
  initWrite(ctx, ">test");
  EXPECT_EQ(inode(), first) << "the same lines written again";
  EXPECT_EQ(initFileText(), before);

  ctx.registry.YName(1) = "changed";
  initWrite(ctx, ">test");
  EXPECT_NE(inode(), first);
  const std::string changed = initFileText();
  EXPECT_EQ(linesOf(changed).at(12), "changed");

  const std::filesystem::path elsewhere = platform.programDir() / "elsewhere.txt";
  std::filesystem::rename(initPath(), elsewhere);
  std::filesystem::create_symlink(elsewhere, initPath());
  initWrite(ctx, ">test");
  EXPECT_FALSE(std::filesystem::is_symlink(initPath()));
  EXPECT_EQ(initFileText(), changed);
}

} // namespace
} // namespace tesmar::mainwin::testing
