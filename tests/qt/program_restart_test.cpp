// The real program started twice over one program folder, as main() starts it, on the Qt widgets: options
// that the user changes in the first run, and confirms with an OK button, are there in the second.
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>

#include "main/state/program_context.hpp"
#include "main/program_start.hpp"
#include "session_widgets.hpp"

namespace tesmar {
namespace {

using testing::FolderPlatform;

// One run of the program: its state and windows, started as main() starts them.
struct ProgramRun {
  // Messages shown during the start are already recorded in `dialogs` when the constructor
  // returns, so a test can check them at once.
  ProgramRun(const std::filesystem::path& dir) : platform(&dialogs, dir), ctx(platform) {
    mainwin::startProgram(ctx);
    window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
  }
  // Leaving the scope ends the program, so a test that starts a second run must close the first
  // run's block before it.
  ~ProgramRun() { mainwin::endProgram(ctx); }

  qt::FormWindow& window() { return *platform.window(ctx.form1); }
  template <class W = QWidget> W* widget(const Control& c) {
    auto* w = qobject_cast<W*>(window().widgetOf(c));
    EXPECT_NE(w, nullptr) << c.name();
    return w;
  }
  void selectPage(int page) {
    QTabBar* tabs = widget<QTabWidget>(ctx.form1.PageControl1)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  }
  // Ctrl+A selects the old text, so the typed keys replace it instead of being added to it.
  void type(const Edit& edit, const char* text) {
    auto* line = widget<QLineEdit>(edit);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, text);
  }

  // The order of these members matters: the platform holds a pointer to the dialogs and the
  // context is built on the platform. They are built from top to bottom and destroyed in reverse,
  // so neither outlives what it uses.
  testing::RecordingDialogs dialogs;
  FolderPlatform platform;
  ProgramContext ctx;
};

// Derives from the plain test class, not QtTest, because each ProgramRun brings its own platform
// and dialogs.
class ProgramRestart : public ::testing::Test {
protected:
  void SetUp() override {
    // The seed and the fixture's address keep the folders of different test runs apart. HOME
    // points inside the folder too, so files looked up there are not the real user's and disappear
    // in TearDown.
    dir = std::filesystem::temp_directory_path() /
          ("tesmar_restart_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ProgramRestart, OptionsChangedInTheFirstRunAreThereInTheSecond) {
  {
    ProgramRun first(dir);
    Tform1& f = first.ctx.form1;
    // The folder is new, so the first start reports one missing file; the second start, over the
    // same folder, must report nothing.
    ASSERT_EQ(first.dialogs.shown.size(), 1u);
    EXPECT_NE(first.dialogs.shown[0].text.find(" does not exists."), std::string::npos);

    first.type(f.Edit2, "100");
    first.selectPage(3);
    // The button's id in the group equals the ItemIndex it sets: id 2 gives index 2, which the
    // second run finds again as DivisionEvaluation_IR.
    QTest::mouseClick(first.window().binding(f.RadioGroup22)->group->button(2), Qt::LeftButton);
    EXPECT_EQ(f.RadioGroup22.ItemIndex(), 2);
    first.selectPage(2);
    first.type(f.Edit30, "phone");
    // One OK confirms the fields of all the pages changed above, not only those of the page it is
    // on.
    QTest::mouseClick(first.widget<QPushButton>(f.Button6), Qt::LeftButton);
    EXPECT_EQ(first.ctx.registry.YName(1), "phone");
    EXPECT_EQ(first.ctx.session.CentroidsNb_glob, 100);
    EXPECT_TRUE(first.ctx.mainWindow.optionsSelected);
    EXPECT_FALSE(f.PageControl1.Visible()) << "the options were taken: the pages close";
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "TesmarInit.txt"));
  {
    ProgramRun second(dir);
    Tform1& f = second.ctx.form1;
    EXPECT_TRUE(second.dialogs.shown.empty()) << "the init file is read without a message";
    EXPECT_EQ(second.widget<QLineEdit>(f.Edit2)->text(), "100");
    EXPECT_EQ(second.ctx.session.CentroidsNb_glob, 100);
    EXPECT_TRUE(second.window().binding(f.RadioGroup22)->group->button(2)->isChecked());
    EXPECT_EQ(second.ctx.criteria.SetChoiceDivisionEvaluation, engine::DivisionEvaluation_IR);
    EXPECT_EQ(second.widget<QLineEdit>(f.Edit30)->text(), "phone");
    EXPECT_EQ(f.CheckBox2.Caption(), "phone");
    EXPECT_NE(f.Label26.Caption(), "Default settings");
  }
}

TEST_F(ProgramRestart, AMainWindowClosedDuringAnOperationEndsItAtTheNextPumpAndTheFilesAreClosed) {
  ProgramRun run(dir);
  const std::filesystem::path report = dir / "report.txt";
  run.ctx.report.reportFileDir = report.string();
  run.ctx.report.reportFile.rewrite(report);
  run.ctx.report.reportFile.writeLine("step 1");
  // The close waits for the first pump that runs events, so it arrives in the middle of the loop.
  // The bound of 1000 steps ends the test with a failure if no halt is ever thrown.
  QTimer::singleShot(0, [&run] { run.window().close(); });
  // a long operation lets the window's messages run between its steps
  EXPECT_THROW(for (int step = 0; step < 1000; ++step) run.platform.pump(), ProgramHalt);
  // The destructor of `run` calls endProgram again on the same context, so it has to bear a second
  // call.
  mainwin::endProgram(run.ctx);
  EXPECT_FALSE(run.ctx.report.reportFile.isOpen());
  // writeLine ends the line with CR LF, so the closed file must hold 6 + 2 = 8 bytes; fewer would
  // mean that buffered text was lost.
  EXPECT_EQ(std::filesystem::file_size(report), std::string("step 1\r\n").size());
}

} // namespace
} // namespace tesmar
