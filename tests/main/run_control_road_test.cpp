// The Run menu and the action wrapper around it: without confirmed options the pages are shown and the menu
// waits for OK; with them the data road starts and the options are saved; a step that fails keeps the old
// init file, and an init file that cannot be written is reported by Error70.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "main/session/run_control.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

namespace fs = std::filesystem;

class RunRoad : public ProgramTest {
protected:
  void clickRun() {
    platform.user([&] { f.Run1.Click(); });
  }
};

TEST_F(RunRoad, RunAsksForTheOptionsFirstThenStartsTheDataRoadAndSavesThem) {
  firstStart();
  fs::remove(initPath());
  ctx.mainWindow.optionsSelected = false;
  platform.dialogs().expectExact(DlgType::Plain,
                                 "Check all options, and click \"OK\" to confirm and click \"Run\" again");
  clickRun();
  EXPECT_TRUE(f.PageControl1.Visible());
  EXPECT_TRUE(f.PageControl2.Visible());
  EXPECT_FALSE(f.Button12.Visible());
  EXPECT_TRUE(f.Run1.Enabled());
  EXPECT_FALSE(ctx.Form2.Visible());
  EXPECT_FALSE(fs::exists(initPath()));

  platform.user([&] { f.Button1.Click(); });
  ASSERT_TRUE(ctx.mainWindow.optionsSelected);
  f.CheckBox36.setChecked(true);
  f.Edit29.setText("25");
  clickRun();
  EXPECT_FALSE(f.Run1.Enabled());
  EXPECT_TRUE(ctx.Form2.Visible());
  EXPECT_TRUE(f.GroupBox1.Visible());
  EXPECT_EQ(f.PageControl2.ActivePageIndex(), 1);
  for (const Control* c :
       std::initializer_list<const Control*>{&f.RadioGroup2, &f.GroupBox6, &f.CheckBox36, &f.Edit29})
    EXPECT_FALSE(c->Enabled()) << c->name();
  EXPECT_EQ(f.Label123.Caption(), "Data reading will be broken at 25\r\nclick the \"" + f.Button22.Caption() +
                                      "\" button to change it!");
  for (int k = 1; k <= engine::cathVariables; ++k)
    EXPECT_TRUE(ctx.registry.cathSet(k).none()) << k;
  // The step ran to its end: the options are saved.
  EXPECT_TRUE(fs::exists(initPath()));
}

TEST_F(RunRoad, AFailedStepKeepsTheInitFileAndGivesTheControlsBack) {
  firstStart();
  writeInitFile("old options\r\n");
  f.Button12.setEnabled(false);
  f.Button16.setEnabled(true);
  platform.dialogs().expectExact(DlgType::Error, "the disk went away");
  Action(
      ctx, [](std::string_view) -> bool { throw InOutError("the disk went away"); }, ">test");
  EXPECT_EQ(initFileText(), "old options\r\n");
  EXPECT_TRUE(f.Button12.Enabled());
  EXPECT_FALSE(f.Button16.Enabled());
  EXPECT_TRUE(f.Parameters1.Enabled());

  // A step that ends early without a failure saves nothing either.
  Action(
      ctx, [](std::string_view) { return false; }, ">test");
  EXPECT_EQ(initFileText(), "old options\r\n");
}

TEST_F(RunRoad, AnInitFileThatCannotBeWrittenIsReportedByError70) {
  firstStart();
  platform.user([&] { f.Button1.Click(); });
  ASSERT_TRUE(ctx.mainWindow.optionsSelected);
  // A folder in the init file's place: it cannot be written.
  fs::remove(initPath());
  fs::create_directory(initPath());
  platform.dialogs().expect(DlgType::Plain, "Program tried to save last options to \"");
  clickRun();
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_TRUE(ctx.Form2.Visible());
  EXPECT_TRUE(fs::is_directory(initPath()));
}

} // namespace
} // namespace tesmar::mainwin::testing
