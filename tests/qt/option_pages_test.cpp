// The option pages through the real widgets: the first click after typing into a field, the Options menu
// that brings the pages back for a second run, and the report folder chosen with "..." or typed.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "session_widgets.hpp"

namespace tesmar {
namespace {

class OptionPagesWidgets : public testing::WidgetSession {
protected:
  void SetUp() override {
    WidgetSession::SetUp();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  }
  template <class W> W* widgetOf(const Control& c) {
    auto* w = qobject_cast<W*>(window().widgetOf(c));
    EXPECT_NE(w, nullptr) << c.name();
    return w;
  }
  void type(const Edit& edit, const std::string& text) {
    auto* line = widgetOf<QLineEdit>(edit);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QString::fromStdString(text));
  }
  void selectPage(int page) {
    QTabBar* tabs = widgetOf<QTabWidget>(ctx.form1.PageControl1)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
  }
};

TEST_F(OptionPagesWidgets, TheFirstClickAfterTypingIntoAFieldRunsTheFieldsExitThenTheClick) {
  Tform1& f = ctx.form1;
  ASSERT_TRUE(f.PageControl1.Visible());
  type(f.Edit2, "9");
  // The release of the click is already waiting when the press moves the focus, as it is for a quick
  // click; the field's exit handler lets the window's messages run.
  auto* ok = widgetOf<QPushButton>(f.Button1);
  const QPoint at = ok->rect().center();
  QCoreApplication::postEvent(ok, new QMouseEvent(QEvent::MouseButtonRelease, at, ok->mapToGlobal(at),
                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QTest::mousePress(ok, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 9);
  EXPECT_TRUE(ctx.mainWindow.optionsSelected) << "OK ran on the first click";
  EXPECT_FALSE(f.PageControl1.Visible());
}

TEST_F(OptionPagesWidgets, TheOptionsMenuAfterARunLeadsToASecondCompleteReport) {
  Tform1& f = ctx.form1;
  handOver(60, 4);
  readData();
  run();
  ASSERT_TRUE(f.Parameters1.Enabled());
  // the end of a run names the next run's report
  const std::string secondReport = ctx.report.reportFileDir;

  clickMenu(f.Parameters1);
  ASSERT_TRUE(f.PageControl1.Visible()) << "the Options menu shows the pages again";
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  type(f.Edit2, "3");
  click(f.Button1);
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 3);
  run();
  EXPECT_EQ(ctx.session.sessionCounter, 2);
  mainwin::endProgram(ctx);

  EXPECT_NE(secondReport, (dir / "events_Report.txt").string());
  expectComplete(dir / "events_Report.txt", "| Total                    60 |");
  expectComplete(secondReport, "60 vectors of the 60 was read.");
}

TEST_F(OptionPagesWidgets, TheReportGoesToTheFolderChosenWithItsButton) {
  Tform1& f = ctx.form1;
  std::filesystem::create_directories(dir / "chosen");
  dialogs.report = (dir / "chosen" / "r.txt").string();
  selectPage(1);
  click(f.Button17);
  platform.pump(); // the field shows its text when the events next run
  EXPECT_EQ(widgetOf<QLineEdit>(f.Edit17)->text().toStdString(), dialogs.report);
  handOver(60, 4, true);
  readData();
  run();
  mainwin::endProgram(ctx);
  expectComplete(dir / "chosen" / "events_Report.txt", "| Total                    60 |");
}

TEST_F(OptionPagesWidgets, TheReportGoesToTheFolderTypedIntoItsField) {
  Tform1& f = ctx.form1;
  std::filesystem::create_directories(dir / "typed");
  selectPage(1);
  type(f.Edit17, (dir / "typed" / "r.txt").string());
  handOver(60, 4, true); // its OK leaves the field, whose exit takes the path and saves it
  EXPECT_EQ(ctx.report.reportFileDir, (dir / "typed" / "events_Report.txt").string());
  readData();
  run();
  mainwin::endProgram(ctx);
  expectComplete(dir / "typed" / "events_Report.txt", "| Total                    60 |");
  EXPECT_NE(testing::readFile(dir / "TesmarInit.txt").find((dir / "typed").string() + "/"), std::string::npos);
}

} // namespace
} // namespace tesmar
