// The reading box's own controls in a session: the break point set with "Break data reading at" and its
// field, the options button of the box, and the isolation threshold proposed for a reading when the
// degressive threshold is off.
#include <gtest/gtest.h>

#include "session_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

using ReadingControlsRoad = SessionTest;

TEST_F(ReadingControlsRoad, ABreakPointLeftInItsFieldStopsTheReadingAndThresholdIsProposed) {
  startWithOptions(3);
  handOver();
  // The options button of the reading box: the page of the reading settings, the break point enabled.
  platform.user([&] { f.Button22.Click(); });
  EXPECT_TRUE(f.PageControl1.Visible());
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 5);
  EXPECT_FALSE(f.Button12.Visible());
  ASSERT_TRUE(f.CheckBox36.Enabled());
  ASSERT_TRUE(f.Edit29.Enabled());

  // Checked, the box shows the present point; a number typed and the field left sets the point.
  platform.user([&] { f.CheckBox36.setChecked(true); });
  EXPECT_EQ(f.Edit29.Text(), std::to_string(ctx.input.BreakReadingPoint));
  platform.user([&] {
    f.focus(&f.Edit29);
    f.Edit29.setText("25");
    f.focus(nullptr);
  });
  EXPECT_EQ(ctx.input.BreakReadingPoint, 25);
  EXPECT_NE(f.Label123.Caption().find("25"), std::string::npos) << f.Label123.Caption();
  // A text that is no number keeps the point, with a message.
  platform.dialogs().expect(DlgType::Plain, "abc is not an integer (");
  platform.user([&] {
    f.focus(&f.Edit29);
    f.Edit29.setText("abc");
    f.focus(nullptr);
  });
  EXPECT_EQ(ctx.input.BreakReadingPoint, 25);
  platform.user([&] {
    f.focus(&f.Edit29);
    f.Edit29.setText("25");
    f.focus(nullptr);
  });

  // Without the degressive threshold the reading proposes, from the 40 events of the file, 40 / (8 x 3) + 0.5
  // rounded: 2.
  platform.user([&] { f.CheckBox19.setChecked(false); });
  readData();
  EXPECT_EQ(ctx.store.readEventNbr, 25u); // events 0..24
  EXPECT_EQ(f.Edit7.Text(), "2");
  EXPECT_EQ(f.Label160.Caption(), "2");

  // Unchecked, the field is emptied and the note gone.
  platform.user([&] { f.CheckBox36.setChecked(false); });
  EXPECT_EQ(f.Edit29.Text(), "XXXXXX");
  EXPECT_FALSE(f.Edit29.Enabled());
  EXPECT_EQ(f.Label123.Caption(), "");
}

// "Back to Data Reader" brings the minimized Data Reader back and hides itself.
TEST_F(ReadingControlsRoad, BackToTheDataReaderRestoresItsWindow) {
  firstStart();
  ctx.Form2.setWindowState(WindowState::Minimized);
  f.Button25.setVisible(true);
  platform.user([&] { f.Button25.Click(); });
  EXPECT_EQ(ctx.Form2.windowState(), WindowState::Maximized);
  EXPECT_FALSE(f.Button25.Visible());
}

} // namespace
} // namespace tesmar::mainwin::testing
