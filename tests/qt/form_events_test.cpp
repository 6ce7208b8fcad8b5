// A window's own events: resizing, scrolling, the mouse wheel and moves, activation, closing, and the
// window's caption, visibility and state.
#include <QCloseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "qt_test.hpp"
#include "sample_form.hpp"

namespace tesmar {
namespace {

using testing::SampleForm;

class FormEvents : public testing::QtTest {
protected:
  SampleForm mainForm;   // the first window attached: the program's main window
  SampleForm readerForm; // a second window, scrolled as the Data Reader is

  // The reader form gets its scroll ranges before it is attached, so its window is built with
  // them. The main form gets none, which the test of a window without a scroll range relies on.
  void SetUp() override {
    platform.attach(mainForm);
    readerForm.setVertScroll(900, 0);
    readerForm.setHorzScroll(1600, 0);
    platform.attach(readerForm);
  }

  // Showing and resizing can themselves run the form's handlers, so a test that counts resizes
  // sets its counter back to zero after this call.
  qt::FormWindow& showNormal(Form& form, QSize size) {
    qt::FormWindow& w = showActive(form);
    w.resize(size);
    settle();
    return w;
  }
};

TEST_F(FormEvents, TheWindowShowsItsFormsCaptionVisibilityAndState) {
  qt::FormWindow& w = windowOf(mainForm);
  EXPECT_EQ(w.windowTitle(), "Sample window");
  EXPECT_FALSE(w.isVisible());
  // The state is set while the window is hidden and must take effect when the form is shown.
  mainForm.setWindowState(WindowState::Maximized);
  mainForm.Show();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.isMaximized());
  mainForm.setCaption("Tesmar will process x.spc");
  EXPECT_EQ(w.windowTitle(), "Tesmar will process x.spc");
  mainForm.Hide();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FormEvents, AUserResizeRunsTheResizeHandlerWithTheNewClientSize) {
  int resizes = 0;
  mainForm.OnResize = [&] { ++resizes; };
  qt::FormWindow& w = showNormal(mainForm, {600, 400});
  resizes = 0;
  w.resize(500, 300);
  settle();
  EXPECT_EQ(resizes, 1);
  QSize client = w.scrollArea()->viewport()->size();
  EXPECT_EQ(mainForm.ClientWidth(), client.width());
  EXPECT_EQ(mainForm.ClientHeight(), client.height());
  // The form's Width includes the window frame, while ClientWidth is only the viewport inside it.
  EXPECT_EQ(mainForm.Width(), w.frameGeometry().width());

  // the program sizes the client area: no resize handler of the user's
  resizes = 0;
  mainForm.setClientSize(720, 500);
  settle();
  EXPECT_EQ(w.scrollArea()->viewport()->size(), QSize(720, 500));
  EXPECT_EQ(resizes, 0);
}

TEST_F(FormEvents, TheFormsScrollRangeAndPositionAreTheScrollArea) {
  int scrolls = 0;
  bool lastVertical = false;
  readerForm.OnScroll = [&](bool vertical) {
    ++scrolls;
    lastVertical = vertical;
  };
  qt::FormWindow& w = showNormal(readerForm, {600, 400});
  QScrollBar* vertical = w.scrollArea()->verticalScrollBar();
  // The range of 900 is the height of the whole scrolled area, and the bar stops when its end
  // reaches the bottom of the viewport: a viewport 380 high would give a maximum of 520.
  EXPECT_EQ(vertical->maximum(), 900 - w.scrollArea()->viewport()->height());

  // the program scrolls: no scroll handler
  readerForm.setVertScroll(900, 50);
  EXPECT_EQ(vertical->value(), 50);
  EXPECT_EQ(scrolls, 0);

  // the user scrolls: the model follows, then the handler runs
  vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(readerForm.VertScrollBar().position, vertical->value());
  EXPECT_GT(readerForm.VertScrollBar().position, 50);
  EXPECT_EQ(scrolls, 1);
  EXPECT_TRUE(lastVertical);
}

// The scroll area still offers a range when the controls do not fit, but that movement belongs to
// the widgets alone: the model's position stays 0 and OnScroll is not run.
TEST_F(FormEvents, AWindowWithoutAScrollRangeScrollsOnlyToReachItsControls) {
  int scrolls = 0;
  mainForm.OnScroll = [&](bool) { ++scrolls; };
  qt::FormWindow& w = showNormal(mainForm, {300, 200});
  QScrollBar* vertical = w.scrollArea()->verticalScrollBar();
  ASSERT_GT(vertical->maximum(), 0) << "the design is larger than the window";
  vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_GT(vertical->value(), 0);
  EXPECT_EQ(mainForm.VertScrollBar().position, 0);
  EXPECT_EQ(scrolls, 0);
}

TEST_F(FormEvents, MouseMovesAndWheelTurnsComeInTheFormsCoordinates) {
  std::vector<Point> moves;
  std::vector<std::pair<int, Point>> wheels;
  bool takeWheel = true;
  readerForm.OnMouseMove = [&](Point p) { moves.push_back(p); };
  // The handler reads takeWheel by reference, so the same handler takes the first turn and
  // declines the second, which then scrolls the area past 40.
  readerForm.OnMouseWheel = [&](int delta, Point at, bool& handled) {
    wheels.emplace_back(delta, at);
    handled = takeWheel;
  };
  qt::FormWindow& w = showNormal(readerForm, {600, 400});
  readerForm.setVertScroll(900, 40);

  // over the hidden plot panel: the form's own area
  QTest::mouseMove(w.content(), QPoint(300, 200));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), (Point{300, 200}));

  QWidget* viewport = w.scrollArea()->viewport();
  auto turn = [&] {
    QPoint at(300, 160); // 40 pixels scrolled: the form's y is 200
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  };
  turn();
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(wheels[0].first, -120);
  EXPECT_EQ(wheels[0].second, (Point{300, 200}));
  EXPECT_EQ(w.scrollArea()->verticalScrollBar()->value(), 40)
      << "a wheel turn the handler took scrolls nothing";
  takeWheel = false;
  turn();
  EXPECT_GT(w.scrollArea()->verticalScrollBar()->value(), 40);
}

TEST_F(FormEvents, ActivatingAWindowRunsItsActivateHandler) {
  int activations = 0;
  readerForm.OnActivate = [&] { ++activations; };
  showActive(readerForm);
  settle();
  // Showing the form and then activating its window must count as one activation, not two.
  EXPECT_EQ(activations, 1);
}

// The reader window goes first because its close must leave no halt pending. Closing the main
// window only records a halt with code 0; the exception comes from the next pump, so settle cannot
// be used after that close.
TEST_F(FormEvents, ClosingTheMainWindowEndsTheProgramAndClosingAnotherHidesIt) {
  showActive(mainForm);
  showActive(readerForm);
  windowOf(readerForm).close();
  settle();
  EXPECT_FALSE(readerForm.Visible());
  EXPECT_FALSE(platform.pendingHalt());

  windowOf(mainForm).close();
  EXPECT_EQ(platform.pendingHalt(), 0);
  EXPECT_THROW(platform.pump(), ProgramHalt);
}

} // namespace
} // namespace tesmar
