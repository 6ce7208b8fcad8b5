// The cursor readout over the Data Reader's plots, as a table of positions in the window.
#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "reader/cursor_readout.hpp"

namespace tesmar::reader {
namespace {

using testing::DataReaderTest;

class CursorReadoutTest : public DataReaderTest {
public:
  CursorReadoutTest() {
    // Scales as the frames would set them, in round numbers.
    PlotState& p = dr.plots;
    p.scaled = {false, true, true, true, true, true};
    p.wspx = {0, 2.0, 1.0, 2.0, 2.0, 2.0};
    p.wspy = {0, 10.0, 0.5, 1.0, 0.05, 0.5};
    p.centr = {0, 63, 175, 443, 739, 551};
    FeatureHeader& h = header(dr);
    h.rate = 16000;
    h.d_count = 64;
    h.paramRec.pJump = 160;
  }
  Readout at(int x, int y) { return cursorReadout(ctx.Form2, dr.plots, header(dr), {x, y}, loc); }
  NumLocale loc;
};

TEST_F(CursorReadoutTest, TheReadoutOfEachArea) {
  struct Case {
    Point p;
    int area; // 0: hidden
    Point label;
    const char* text;
  };
  const Case cases[] = {
      // T0 strip (61, 8, 1481 x 55): event 50 is 50 jumps of 160 samples at 16 kHz in
      {{161, 28}, 1, {71, 47}, "50=0.50s, 2.000ms=500Hz"},
      {{161, 8}, 0, {}, ""}, // on its top edge: the strip starts below it
      // wave (60, 96, 530 x 158)
      {{92, 125}, 2, {70, 98}, "32,  2.00ms, 100"},
      // spectra (60, 285): beyond half the window the points count back from it
      {{100, 400}, 3, {70, 287}, "20,  5000Hz, 43.00"},
      {{140, 400}, 3, {70, 287}, "-24,  -6000Hz, 43.00"},
      {{590, 400}, 3, {70, 287}, "201,  50250Hz, 43.00"}, // the right edge belongs to the area
      {{59, 400}, 0, {}, ""},                             // left of the area
      {{591, 400}, 0, {}, ""},
      // cepstra (60, 660): point 0 has no frequency
      {{60, 700}, 4, {70, 662}, "0pt.,  0.00ms=INFHz.  Cepstr. ampl.=780"},
      {{140, 739}, 4, {70, 662}, "-24pt.,  -1.50ms=-666.67Hz.  Cepstr. ampl.=0"},
      // angles (60, 472)
      {{130, 501}, 5, {70, 472}, "-29,  -7250Hz, 100.00 rad"},
      {{1000, 700}, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
    const Readout r = at(c.p.x, c.p.y);
    EXPECT_EQ(r.shown, c.area != 0);
    EXPECT_EQ(r.area, c.area);
    if (c.area != 0) {
      EXPECT_EQ(r.at, c.label);
      EXPECT_EQ(r.text, c.text);
    }
  }
}

TEST_F(CursorReadoutTest, TheLocalesSeparatorAndAnAreaWithoutScales) {
  loc.decimalSeparator = ',';
  EXPECT_EQ(at(161, 28).text, "50=0,50s, 2,000ms=500Hz");
  dr.plots.scaled[3] = false;
  EXPECT_FALSE(at(100, 400).shown);
}

// The mouse handler: the screen position in its label, the readout label over the area in the colour of the
// canvas under the cursor.
TEST_F(CursorReadoutTest, MovingTheMouseShowsTheReadout) {
  TForm2& f = ctx.Form2;
  f.canvas().Pen.color = colors::clBlack;
  f.canvas().MoveTo(92, 125);
  f.canvas().LineTo(93, 125);
  platform.setCursorPos({1092, 1125});
  platform.user([&] { f.OnMouseMove({92, 125}); });
  EXPECT_EQ(f.Label6.Caption(), "(x, y)=(1092, 1125)");
  EXPECT_TRUE(f.Label7.Visible());
  EXPECT_EQ(f.Label7.Caption(), "32,  2.00ms, 100");
  EXPECT_EQ((Point{f.Label7.Left(), f.Label7.Top()}), (Point{70, 98}));
  EXPECT_EQ(f.Label7.Color(), colors::clBlack);
  EXPECT_EQ(f.Label7.Font().color, colors::clWhite);

  platform.user([&] { f.OnMouseMove({1000, 700}); });
  EXPECT_FALSE(f.Label7.Visible());
}

} // namespace
} // namespace tesmar::reader
