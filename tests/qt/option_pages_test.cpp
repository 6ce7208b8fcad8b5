// The option pages through the real widgets: the first click after typing into a field, the Options menu
// that brings the pages back for a second run, and the report folder chosen with "..." or typed.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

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
  void type(const Edit& edit, const char* text) {
    auto* line = qobject_cast<QLineEdit*>(window().widgetOf(edit));
    ASSERT_NE(line, nullptr) << edit.name();
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, text);
  }
};

TEST_F(OptionPagesWidgets, TheFirstClickAfterTypingIntoAFieldRunsTheFieldsExitThenTheClick) {
  Tform1& f = ctx.form1;
  ASSERT_TRUE(f.PageControl1.Visible());
  type(f.Edit2, "9");
  // The release of the click is already waiting when the press moves the focus, as it is for a quick
  // click; the field's exit handler lets the window's messages run.
  auto* ok = qobject_cast<QPushButton*>(window().widgetOf(f.Button1));
  ASSERT_NE(ok, nullptr);
  const QPoint at = ok->rect().center();
  QCoreApplication::postEvent(ok, new QMouseEvent(QEvent::MouseButtonRelease, at, ok->mapToGlobal(at),
                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QTest::mousePress(ok, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 9);
  EXPECT_TRUE(ctx.mainWindow.optionsSelected) << "OK ran on the first click";
  EXPECT_FALSE(f.PageControl1.Visible());
}

} // namespace
} // namespace tesmar
