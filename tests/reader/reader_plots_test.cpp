// The Data Reader's plots on the recorded canvas: the frames of a four-stream file and the curves of one of
// its records, then files whose ranges or values no frame or curve can take.
#include <cmath>

#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "reader/feature_reading.hpp"
#include "reader/reader_plots.hpp"

namespace tesmar::reader {
namespace {

using testing::DataReaderTest;

class ReaderPlotsTest : public DataReaderTest {
public:
  // The header of a file read and its first record read; the canvas's record starts empty.
  void open(const gen::SpcFile& f, std::uint32_t event = 0) {
    writeSpc(f);
    dr.rs.inpFile.open(spcPath());
    ASSERT_EQ(readHeader(ctx, dr.rs), HeaderRead::Read);
    seekEvent(ctx.featureHeader, dr.rs, event);
    ASSERT_TRUE(inputRecordFromFile(ctx, dr.rs));
    surface().clearOps();
  }
  RasterSurface& surface() { return platform.surface(ctx.Form2); }
  const std::vector<DrawOp>& ops() { return surface().ops(); }
  std::vector<DrawOp> lines(TColor color) {
    std::vector<DrawOp> v;
    for (const DrawOp& op : ops())
      if (op.kind == DrawOp::Kind::Line && op.color == color)
        v.push_back(op);
    return v;
  }
  void drawStream(std::uint32_t s) {
    const TinPutRecord& rec = dr.rs.inPutRecord;
    showGraph(dr, s, dr.plots.scc[header(dr).StreamsNbrs[s] % maxStreamNbr], rec.IstreamArray(s), rec.IF0);
  }
  // The first voiced event of a file.
  static std::uint32_t voiced(const gen::SpcFile& f) {
    for (std::uint32_t e = 0; e < f.events.size(); ++e)
      if (f.events[e].F0 > 0)
        return e;
    return 0;
  }
  static gen::SpcFile four(std::uint32_t events = 12) {
    gen::SpeechFileOptions o = gen::fourStreamProfile();
    o.events = events;
    return gen::speechFeatureFile(o);
  }
  void drawAll() {
    dr.plots.scc.fill(1.0f);
    setClearFlags(dr);
    for (std::uint32_t s = 0; s < header(dr).nbrOfStreams; ++s)
      drawStream(s);
  }
};

// Streams 0 (wave), 1 and 3 (spectra) and 7 (cepstra) of a 64-sample window: the T0 strip (half and read
// downward, 4 ms) and three areas framed by the first stream drawn in each.
TEST_F(ReaderPlotsTest, TheFramesOfAFourStreamFile) {
  open(four());
  DataFrames(dr);
  const PlotState& p = dr.plots;
  EXPECT_EQ(p.scaled, (std::array<bool, 6>{false, true, true, true, true, false}));
  EXPECT_EQ(p.centr[1], 63);
  EXPECT_DOUBLE_EQ(p.wspy[1], 55.0 / 4);
  EXPECT_DOUBLE_EQ(p.wspx[1], 1481.0 / 500);
  EXPECT_EQ(p.centr[2], 175);
  EXPECT_DOUBLE_EQ(p.wspy[2], 79.0 / 32767);
  EXPECT_DOUBLE_EQ(p.wspx[2], 530.0 / 64);
  EXPECT_EQ(p.centr[3], 443);
  EXPECT_DOUBLE_EQ(p.wspy[3], 158.0 / 140);
  EXPECT_DOUBLE_EQ(p.wspx[3], 530.0 / 32);
  EXPECT_EQ(p.centr[4], 739);
  EXPECT_DOUBLE_EQ(p.wspy[4], 39.5);

  const std::vector<std::string> spectraTicks{"     16", "     31", "     47", "     62", "     78",
                                              "     93", "    109", "    124", "    140"};
  const std::vector<std::string> points32{"0", "3", "6", "10", "13", "16", "19", "22", "26", "29", "32"};
  std::vector<std::string> expected{"    1.3",     "    2.7", "    4.0", "     Time points",
                                    "   7282",     "  14563", "  21845", "  29126",
                                    "  -7282",     " -14563", " -21845", " -29126",
                                    "Time points", "0",       "6",       "13",
                                    "19",          "26",      "32",      "38",
                                    "45",          "51",      "58",      "64"};
  expected.insert(expected.end(), spectraTicks.begin(), spectraTicks.end());
  expected.push_back("Frequency FFT points");
  expected.insert(expected.end(), points32.begin(), points32.end());
  for (const char* t : {"    0.4", "    0.9", "    1.3", "    1.8", "   -0.4", "   -0.9", "   -1.3",
                        "   -1.8", "FFT time points"})
    expected.push_back(t);
  expected.insert(expected.end(), points32.begin(), points32.end());
  EXPECT_EQ(surface().texts(), expected);

  // the spectra's frame: its outline, its area, its zero line on the bottom, its first tick and number
  const auto& o = ops();
  auto at = [&](Point a) {
    return std::find_if(o.begin(), o.end(), [&](const DrawOp& op) { return op.a == a; });
  };
  auto outline = at({9, 280});
  ASSERT_NE(outline, o.end());
  EXPECT_EQ(outline->kind, DrawOp::Kind::Rectangle);
  EXPECT_EQ(outline->b, (Point{595, 462}));
  EXPECT_EQ(outline->color, colors::clBlack);
  EXPECT_EQ(outline->fill, colors::clBtnShadow) << "the form's brush fills the frames";
  const DrawOp& area = outline[1];
  EXPECT_EQ(area.a, (Point{60, 285}));
  EXPECT_EQ(area.b, (Point{590, 445}));
  EXPECT_EQ(area.color, colors::clWhite);
  EXPECT_EQ(outline[2].a, (Point{60, 443}));
  EXPECT_EQ(outline[2].b, (Point{590, 443}));
  EXPECT_EQ(outline[3].a, (Point{57, 425}));
  EXPECT_EQ(outline[4].a, (Point{18, 416}));
  EXPECT_EQ(outline[4].text, "     16");
  // the x axis: 21 ticks down from the area's bottom, the last at its right edge
  std::vector<DrawOp> ticks;
  for (const DrawOp& op : o)
    if (op.kind == DrawOp::Kind::Line && op.a.y == 443 && op.b.x == op.a.x && op.b.y > 443)
      ticks.push_back(op);
  ASSERT_EQ(ticks.size(), 21u);
  EXPECT_EQ(ticks.front().a.x, 60);
  EXPECT_EQ(ticks.back().a.x, 590);
  EXPECT_EQ(ticks[1].b.y, 449);
  EXPECT_EQ(ticks[2].b.y, 451);
}

// One record: the wave of 64 samples as 32 pairs, two spectra over one erasing, the cepstrum with its two
// markers, and the event's T0 point with its category value.
TEST_F(ReaderPlotsTest, TheCurvesOfOneRecord) {
  const gen::SpcFile f = four(40);
  const std::uint32_t e = voiced(f);
  ASSERT_GT(f.events[e].F0, 0);
  open(f, e);
  DataFrames(dr);
  dr.plots.scc.fill(1.0f);
  setClearFlags(dr);
  int erasings = 0;
  auto erased = [&] {
    for (const DrawOp& op : ops())
      erasings += op.kind == DrawOp::Kind::Rectangle && op.color == colors::clWhite;
    EXPECT_EQ(lines(0x008080).size(), erasings > 0 ? 1u : 0u) << "the olive right edge of an erasing";
  };

  surface().clearOps();
  drawStream(0);
  erased();
  const std::vector<DrawOp> wave = lines(0x008000);
  ASSERT_EQ(wave.size(), 64u);
  EXPECT_EQ(wave[0].a, wave[0].b) << "the first line has length 0";
  auto waveY = [&](int k) {
    return std::clamp(int(std::nearbyint(175 - f.events[e].signal[std::size_t(k)] * (79.0 / 32767))), 96,
                      254);
  };
  EXPECT_EQ(wave.back().b, (Point{int(std::nearbyint(63 * 530.0 / 64 + 60)), waveY(63)}));
  EXPECT_EQ(wave[10].b, (Point{int(std::nearbyint(10 * 530.0 / 64 + 60)), waveY(10)}));
  EXPECT_FALSE(ctx.Form2.Panel2.Visible());

  // two spectra in one area: the first erases it, the second is drawn over
  surface().clearOps();
  drawStream(1);
  erased();
  drawStream(2);
  EXPECT_EQ(erasings, 2);
  EXPECT_EQ(lines(0x0000FF).size(), 32u);
  EXPECT_EQ(lines(0x800080).size(), 32u);

  surface().clearOps();
  drawStream(3);
  erased();
  EXPECT_EQ(erasings, 3);
  EXPECT_EQ(lines(0x0080FF).size(), 32u);
  const int pitch = int(std::nearbyint(16000.0 / f.events[e].F0));
  const std::vector<DrawOp> markers = lines(0x008000);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].a, (Point{int(std::nearbyint(pitch * 530.0 / 32 + 60)), 660}));
  EXPECT_EQ(markers[0].b, (Point{markers[0].a.x, 818}));
  EXPECT_EQ(lines(colors::clWhite).back().a, (Point{590, 660})) << "the cepstral point 32 at the right edge";

  surface().clearOps();
  T0plot(dr, 0, f.events[e].F0, f.events[e].cats[0]);
  const int y = int(std::nearbyint(1000.0 / f.events[e].F0 * (55.0 / 4) + 8));
  const std::vector<DrawOp> dash = lines(0x00FF00);
  ASSERT_FALSE(dash.empty());
  EXPECT_EQ(dash.back().a, (Point{62, y}));
  EXPECT_EQ(dash.back().b, (Point{66, y}));
  EXPECT_EQ(surface().texts().back(), std::string(1, char(f.events[e].cats[0])));
  EXPECT_EQ(lines(0x0000FF).size(), 1u) << "the red line that closes the page";
  EXPECT_EQ(ctx.Form2.Panel9.Left(), 66);
}

TEST_F(ReaderPlotsTest, NothingIsDrawnWithoutShowGraphics) {
  open(four());
  DataFrames(dr);
  ctx.Form2.CheckBox1.OnClick = nullptr;
  ctx.Form2.CheckBox1.setChecked(false);
  surface().clearOps();
  drawAll();
  EXPECT_TRUE(ops().empty());
}

// A file's ranges and values that no frame or curve can take: the frame is left out, the curve is drawn
// over the values the stream holds, values that are no number are passed over; nothing fails.
TEST_F(ReaderPlotsTest, RangesAndValuesNoPlotCanTake) {
  struct Case {
    const char* what;
    std::function<void(gen::SpcFile&)> change;
    std::function<void(ReaderPlotsTest&)> check;
  };
  const Case cases[] = {
      {"an x range beyond the stream: its values, no more",
       [](gen::SpcFile& f) {
         f.header.streams[0].drawing.xrange = 200;
         f.header.streams[1].drawing.xrange = 200;
       },
       [](ReaderPlotsTest& t) {
         EXPECT_EQ(t.lines(0x008000).size(), 66u);
         EXPECT_EQ(t.lines(0x0000FF).size(), 32u);
       }},
      {"a y range of 0: the next stream of the area frames it",
       [](gen::SpcFile& f) { f.header.streams[1].drawing.yrange = 0; },
       [](ReaderPlotsTest& t) {
         EXPECT_TRUE(t.dr.plots.scaled[3]);
         EXPECT_DOUBLE_EQ(t.dr.plots.wspy[3], 158.0 / 140);
         EXPECT_EQ(t.lines(0x800080).size(), 32u);
       }},
      {"no stream of an area with a range: no frame, no curve, the panel stays",
       [](gen::SpcFile& f) {
         f.header.streams[1].drawing.xrange = 0;
         f.header.streams[2].drawing.yrange = 0;
       },
       [](ReaderPlotsTest& t) {
         EXPECT_FALSE(t.dr.plots.scaled[3]);
         EXPECT_TRUE(t.lines(0x0000FF).empty());
         EXPECT_TRUE(t.lines(0x800080).empty());
         EXPECT_TRUE(t.ctx.Form2.Panel3.Visible());
       }},
      {"values that are no number",
       [](gen::SpcFile& f) {
         for (auto& ev : f.events) {
           ev.values[1][3] = std::nanf("");
           ev.values[1][4] = INFINITY;
         }
       },
       [](ReaderPlotsTest& t) {
         // the infinite value is held at the area's edge (clipped), the one that is no number left out
         EXPECT_EQ(t.lines(0x0000FF).size(), 31u);
       }},
      {"an infinite magnification", [](gen::SpcFile&) {},
       [](ReaderPlotsTest& t) {
         t.dr.plots.scc.fill(INFINITY);
         t.surface().clearOps();
         t.dr.plots.clear.fill(true);
         t.drawStream(1);
         EXPECT_FALSE(t.lines(0x0000FF).empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gen::SpcFile f = four();
    c.change(f);
    ctx.Form2.Panel3.Show();
    open(f);
    DataFrames(dr);
    surface().clearOps();
    EXPECT_NO_THROW(drawAll());
    c.check(*this);
  }
}

// An event without a pitch: no T0 dash and no cepstral markers, but its category value is written. A pitch
// period no marker can stand at (F0 almost 0) has no markers either.
TEST_F(ReaderPlotsTest, AnEventWithoutPitchHasNoDash) {
  open(four());
  DataFrames(dr);
  for (float F0 : {0.0f, -5.0f, std::nanf(""), 1e-9f}) {
    SCOPED_TRACE(F0);
    surface().clearOps();
    dr.plots.zn1 = 'x';
    T0plot(dr, 3, F0, 'a');
    if (!(F0 > 0)) {
      for (const DrawOp& op : lines(0x00FF00))
        EXPECT_NE(op.a.y, op.b.y) << "no horizontal dash";
    }
    EXPECT_EQ(surface().texts().back(), "a");

    surface().clearOps();
    dr.rs.inPutRecord.IF0 = F0;
    dr.plots.clear.fill(true);
    drawStream(3); // the cepstrum
    EXPECT_TRUE(lines(0x008000).empty());
  }
}

// "Check choice" draws the Output stream of the record shown once more, in white, over its area.
TEST_F(ReaderPlotsTest, CheckChoiceDrawsTheOutputStreamAgainInWhite) {
  open(four());
  DataFrames(dr);
  dr.plots.scc.fill(1.0f);
  dr.table.StreamIdx = 1; // the power spectrum
  ctx.Form2.CheckBox2.OnClick = nullptr;
  ctx.Form2.CheckBox2.setChecked(false);
  surface().clearOps();
  click(ctx.Form2.Button10);
  EXPECT_TRUE(ctx.Form2.CheckBox2.Checked());
  EXPECT_EQ(lines(colors::clWhite).size(), 32u + 1) << "the curve and the zero line, in white";
  EXPECT_TRUE(lines(0x0000FF).empty());
  EXPECT_EQ(header(dr).drawingsArr[1].chartColor, 0x0000FF) << "the stream keeps its colour";
}

} // namespace
} // namespace tesmar::reader
