// The Data Reader window: its creation with the screen check, what it shows before and after a file's
// header, and the handlers of its buttons and check boxes outside a reading.
#include <functional>

#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "reader/feature_reading.hpp"
#include "reader/reader_plots.hpp"

namespace tesmar::reader {
namespace {

using testing::DataReaderTest;

// FormCreate runs twice against the same small screen: the answer Ignore lets it return, and Abort
// ends it with ProgramHalt. Each answer is scripted before its call because the dialog is answered
// inside FormCreate.
TEST_F(DataReaderTest, TheScreenCheckComparesWithThePlatformsScreen) {
  // The size must be set before FormCreate, because the expected text quotes it as 1280x1024.
  platform.setScreenSize({1280, 1024});
  const std::string text =
      "The interface of the program was prepared for the 1920x1080 screen resolution!\r\nYour screen "
      "parameters "
      "are: 1280x1024.\r\nTry to change your graphic card parameters to these values.\r\nChange the "
      "\"vertScrollBar.Range\" and the \"HorzScrollBar.Range\" to adapt the scrolling ranges to other "
      "resolution\r\nCommand \"Repaint frames\" in the step mode can help if you can't to do this and graphs "
      "are "
      "going out of their frames.";
  platform.dialogs().expectExact(DlgType::Information, text, Btn::Ignore);
  FormCreate(dr);
  EXPECT_EQ(platform.dialogs().shown().back().buttons, (Buttons{Btn::Abort, Btn::Ignore}));
  platform.dialogs().expectExact(DlgType::Information, text, Btn::Abort);
  EXPECT_THROW(FormCreate(dr), ProgramHalt);
}

// There is no FormCreate call here: the window is checked as the fixture hands it over.
TEST_F(DataReaderTest, AfterItsCreationTheWindowShowsOnlyStartAndTheTitle) {
  TForm2& f = ctx.Form2;
  // The comparison works both ways: a control wrongly left visible fails just as a hidden Button3
  // or Label1 does.
  for (const auto& c : f.controls())
    EXPECT_EQ(c->Visible(), c.get() == &f.Button3 || c.get() == &f.Label1) << c->name();
  EXPECT_EQ(f.windowState(), WindowState::Maximized);
  EXPECT_EQ(f.VertScrollBar().range, 900);
  EXPECT_EQ(f.HorzScrollBar().range, 1600);
  EXPECT_EQ(f.Label1.Caption(), "Data reader");
  EXPECT_EQ((Point{f.Label1.Left(), f.Label1.Top()}), (Point{300, 340}));
  EXPECT_EQ(f.Label1.Font().Size(), 32);
  // The first index runs along the headings 1 to 255 and the second down the named rows; index 0
  // holds the headings in both directions.
  EXPECT_EQ(f.StringGrid1.Cell(1, 0), "1");
  EXPECT_EQ(f.StringGrid1.Cell(255, 0), "255");
  EXPECT_EQ(f.StringGrid1.Cell(0, 1), "h. Phon");
  EXPECT_EQ(f.StringGrid1.Cell(0, 8), "d. Age");
  EXPECT_TRUE(f.CheckBox3.Checked() && f.CheckBox7.Checked());
  EXPECT_FALSE(f.RadioGroup1.Enabled() || f.RadioGroup3.Enabled() || f.Button1.Enabled());
  EXPECT_EQ(f.Panel9.Left(), f.Panel1.Left() + 10);
}

// "Sa&ve record" and "Go to" have no function: disabled, and nothing happens when they are clicked.
TEST_F(DataReaderTest, SaveRecordAndGoToStayInert) {
  TForm2& f = ctx.Form2;
  for (Button* b : {&f.Button4, &f.Button5}) {
    EXPECT_FALSE(b->Enabled()) << b->Caption();
    EXPECT_FALSE(bool(b->OnClick)) << b->Caption();
  }
}

TEST_F(DataReaderTest, AfterTheHeaderEveryControlButTheBreakNoteIsShown) {
  writeFour(2);
  dr.rs.inpFile.open(spcPath());
  // The header has to be read before ShowControls, since the captions, check marks and colours
  // tested below belong to the streams of the file.
  ASSERT_EQ(readHeader(ctx, dr.rs), HeaderRead::Read);
  platform.user([&] { ShowControls(dr); });
  TForm2& f = ctx.Form2;
  for (const auto& c : f.controls()) {
    const bool hidden =
        c.get() == &f.Label44 || c.get() == &f.Panel1 || c.get() == &f.Edit13 || c.get() == &f.Label5;
    EXPECT_EQ(c->Visible(), !hidden) << c->name();
  }
  EXPECT_EQ(f.Label1.Caption(), "");
  // The boxes are addressed by stream number, not by position in the file: 7 is the fourth stream
  // of this file, at index 3 of the header's arrays.
  EXPECT_EQ(plotBox(f, 7).Caption(), "7. $Power Cepstrum (PC)");
  EXPECT_TRUE(plotBox(f, 7).Checked() && plotBox(f, 7).Enabled() && outputBox(f, 7).Enabled());
  // StreamCheckArr is indexed by stream number too: true stands at 0, 1, 3 and 7, the four streams
  // of the file. The list gives eight values, and the remaining four of the twelve are false by
  // aggregate initialization.
  EXPECT_EQ(dr.table.StreamCheckArr,
            (std::array<bool, 12>{true, true, false, true, false, false, false, true}));
  // each plot box underlined and outlined in its colour
  const auto& ops = platform.surface(f).ops();
  const Rect r = plotBox(f, 7).windowRect();
  // The underline starts at the box's left edge, one pixel below it. 0x0080FF keeps red in its low
  // byte, so it is orange, the same colour as the curve of stream 7.
  const bool underlined = std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Line && op.a == Point{r.left, r.bottom + 1} && op.color == 0x0080FF;
  });
  EXPECT_TRUE(underlined);
  click(f.Button8); // "&Repaint frames" outlines the boxes again
  const bool outlined = std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Rectangle && op.a == Point{r.left - 1, r.top - 1} && op.color == 0x0080FF;
  });
  EXPECT_TRUE(outlined);
  // a box with the window's colour is outlined in sky blue
  const Rect lock = f.CheckBox29.windowRect();
  EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Rectangle && op.a == Point{lock.left - 1, lock.top - 1} &&
           op.color == rgb(166, 202, 240);
  }));
}

// The buttons and boxes that steer a reading leave their command for it.
TEST_F(DataReaderTest, SteeringHandlersOutsideAReading) {
  TForm2& f = ctx.Form2;
  click(f.Button1);
  EXPECT_EQ(dr.run.manager, cmd::back);
  click(f.Button7);
  EXPECT_EQ(dr.run.manager, cmd::repeat);
  click(f.Button8);
  EXPECT_EQ(dr.run.manager, cmd::repaint);
  // The click on Button8 has already left cmd::repaint, so without this reset the scroll check
  // would pass even if OnScroll did nothing.
  dr.run.manager = cmd::none;
  platform.user([&] { f.OnScroll(true); });
  EXPECT_EQ(dr.run.manager, cmd::repaint);
  // the clip and repaint boxes, and a magnification field clicked or left, ask for a repaint too
  Edit& magnification = magnificationEdit(f, 1);
  const std::pair<const char*, std::function<void()>> repainters[] = {
      {"CheckBox4", [&] { toggle(f.CheckBox4); }},
      {"CheckBox5", [&] { toggle(f.CheckBox5); }},
      {"CheckBox6", [&] { toggle(f.CheckBox6); }},
      {"magnification click", [&] { platform.user([&] { magnification.OnClick(); }); }},
      {"magnification exit", [&] { platform.user([&] { magnification.OnExit(); }); }},
  };
  for (const auto& [what, action] : repainters) {
    // Each action starts from cmd::none, so a repaint left by the one before cannot count for it.
    dr.run.manager = cmd::none;
    action();
    EXPECT_EQ(dr.run.manager, cmd::repaint) << what;
  }

  // Button3 is disabled first so that finding it enabled afterwards proves that the click on
  // Button2 did it.
  f.Button3.setEnabled(false);
  click(f.Button2);
  EXPECT_EQ(dr.run.manager, cmd::next);
  EXPECT_TRUE(dr.run.nextPortion);
  EXPECT_TRUE(f.Button3.Enabled());
  EXPECT_TRUE(f.Button1.Enabled()) << "Back follows step mode";

  // No is tried before Yes, while breakDataReading is still false; after a Yes the flag would
  // already be set and the refusal would prove nothing.
  platform.dialogs().expectExact(DlgType::Box,
                                 "Break data reading?\r\nNOTE, You should use the \"Sievel\" program "
                                 "from the \"Oakum\" package to prepare smaller teaching sample when "
                                 "you like to keep proportional contribution\r\n of all cathegories in "
                                 "the whole sample.",
                                 Btn::No);
  click(f.Button9);
  EXPECT_FALSE(dr.run.breakDataReading);
  EXPECT_EQ(platform.dialogs().shown().back().caption, "Finish?");
  // The opening words are enough for expect; the whole text was compared by expectExact above.
  platform.dialogs().expect(DlgType::Box, "Break data reading?", Btn::Yes);
  click(f.Button9);
  EXPECT_TRUE(dr.run.breakDataReading);

  // Show graphics takes step mode and the T0 plot with it
  platform.dialogs().expect(DlgType::Plain, "You have not pointed any stream for processing");
  // Switching the graphics off also tries to leave step mode. With no stream chosen that is
  // refused with the message scripted above, so CheckBox2 stays checked while CheckBox3 is
  // cleared.
  toggle(f.CheckBox1);
  EXPECT_FALSE(f.CheckBox3.Checked());
  EXPECT_TRUE(f.CheckBox2.Checked()) << "step mode cannot be left without a stream chosen";
  EXPECT_FALSE(f.Button3.Enabled());
  // A value other than 0 is planted so that the clearing done by the CheckBox3 handler can be
  // seen.
  dr.plots.zn1 = 'x';
  toggle(f.CheckBox3);
  EXPECT_EQ(dr.plots.zn1, 0);
}

// The mouse wheel over the window draws the plot frames of the file's panels again.
TEST_F(DataReaderTest, TheMouseWheelDrawsTheFramesAgain) {
  writeFour(2);
  dr.rs.inpFile.open(spcPath());
  ASSERT_EQ(readHeader(ctx, dr.rs), HeaderRead::Read);
  RasterSurface& surface = platform.surface(ctx.Form2);
  surface.clearOps();
  // A direct call to DataFrames gives the number of drawing operations that the wheel must
  // reproduce.
  platform.user([&] { DataFrames(dr); });
  const std::size_t frames = surface.ops().size();
  // Without this check, a file that draws no frames would let the comparison below pass as 0 equal
  // to 0.
  ASSERT_GT(frames, 0u);
  // The count is already copied, so the record can be emptied; otherwise the wheel's operations
  // would be added to the first set.
  surface.clearOps();
  bool handled = false;
  platform.user([&] { ctx.Form2.OnMouseWheel(-120, {400, 300}, handled); });
  EXPECT_EQ(surface.ops().size(), frames);
}

TEST_F(DataReaderTest, ResizingStretchesTheT0StripAndMinimizingOffersTheWayBack) {
  TForm2& f = ctx.Form2;
  f.setBounds(0, 0, 1500, 900);
  platform.user([&] { f.userResize(1480, 860); });
  // The strip keeps a fixed 61 + 50 = 111 pixels less than the window: a window 1480 wide gives a
  // strip of 1369.
  EXPECT_EQ(f.Panel1.Width(), f.Width() - 61 - 50);
  EXPECT_EQ(dr.run.manager, cmd::repaint);
  EXPECT_FALSE(ctx.form1.Button25.Visible());
  // The state is set before the resize so that the resize handler finds the window already
  // minimized and shows Button25 on the other form.
  f.setWindowState(WindowState::Minimized);
  platform.user([&] { f.userResize(0, 0); });
  EXPECT_TRUE(ctx.form1.Button25.Visible());
}

} // namespace
} // namespace tesmar::reader
