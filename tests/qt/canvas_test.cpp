// The canvas of a window: drawing into its back buffer by the window library's rules, reading pixels back,
// and the overlay that shows it above the window's controls.
#include <QFontMetrics>

#include "qt/image_surface.hpp"
#include "qt/qt_text.hpp"
#include "qt_test.hpp"
#include "sample_form.hpp"
#include "support/drawing_cases.hpp"

namespace tesmar {
namespace {

// Two fixtures share this background. The Surface tests draw directly into an ImageSurface of 100
// by 80 pixels which SetUp fills with it, so a pixel that reads back as the background was left
// alone. The WindowCanvas tests go through a form attached to the platform: they draw with the pen
// and brush of its canvas, let the events run and then compare two readings of a point, one from
// the canvas and one from a picture of the window.
constexpr TColor background = colors::clBtnFace;

class Surface : public ::testing::Test {
protected:
  qt::ImageSurface surface{QSize(100, 80)};
  void SetUp() override { surface.setBackground(background); }
  TColor at(int x, int y) { return surface.pixel({x, y}); }
};

TEST_F(Surface, ALineLeavesItsEndPointAsItWas) {
  struct Case {
    Point from, to;
    std::vector<Point> drawn;
    Point notDrawn;
  };
  // The three cases run right, upwards and diagonally. The pixel left out is the one the line ends
  // on, not the one with the greater coordinate: from y 40 up to 30 the line takes 40 to 31 and
  // spares 30.
  const Case cases[] = {
      {{10, 10}, {20, 10}, {{10, 10}, {15, 10}, {19, 10}}, {20, 10}},
      {{30, 40}, {30, 30}, {{30, 40}, {30, 31}}, {30, 30}},
      {{50, 50}, {55, 55}, {{50, 50}, {54, 54}}, {55, 55}},
  };
  for (const auto& c : cases) {
    surface.line(c.from, c.to, {colors::clRed, 1}, {});
    for (Point p : c.drawn)
      EXPECT_EQ(at(p.x, p.y), colors::clRed) << p.x << "," << p.y;
    // The cases draw on one surface without clearing it, so a new case must not cross the end
    // point of another.
    EXPECT_EQ(at(c.notDrawn.x, c.notDrawn.y), background) << c.notDrawn.x << "," << c.notDrawn.y;
  }
  // a line of no length draws nothing
  surface.line({70, 70}, {70, 70}, {colors::clRed, 1}, {});
  EXPECT_EQ(at(70, 70), background);
}

TEST_F(Surface, ARectangleCoversLeftToRightLessOneWithItsOutlineInThePenColour) {
  // The right and bottom edges are exclusive: the shape takes x 5 to 14 and y 5 to 11, which
  // leaves x 6 to 13 and y 6 to 10 for the brush.
  surface.rectangle({5, 5, 15, 12}, {colors::clBlue, 1}, {colors::clYellow}, {});
  EXPECT_EQ(at(5, 5), colors::clBlue);
  EXPECT_EQ(at(14, 11), colors::clBlue);
  EXPECT_EQ(at(14, 8), colors::clBlue);
  EXPECT_EQ(at(6, 6), colors::clYellow);
  EXPECT_EQ(at(13, 10), colors::clYellow);
  EXPECT_EQ(at(15, 12), background);
  EXPECT_EQ(at(15, 8), background);
  EXPECT_EQ(at(10, 12), background);

  // A wider pen grows into the rectangle: 41 is still outline and 42 already brush, while on the
  // far side the outline has begun at 48.
  surface.rectangle({40, 40, 50, 50}, {colors::clGreen, 2}, {colors::clWhite}, {});
  EXPECT_EQ(at(41, 41), colors::clGreen);
  EXPECT_EQ(at(42, 42), colors::clWhite);
  EXPECT_EQ(at(48, 48), colors::clGreen);
}

TEST_F(Surface, TextIsWrittenOnTheBrushColourAndMeasuredInItsFont) {
  TFont font;
  font.height = -12;
  font.color = colors::clBlack;
  Size extent = surface.textExtent("Step 12", font);
  // The expected size is measured with the same font through Qt, so the test holds whatever font
  // the machine supplies.
  QFontMetrics metrics(qt::toQFont(font));
  EXPECT_EQ(extent.width, metrics.horizontalAdvance("Step 12"));
  EXPECT_EQ(extent.height, metrics.height());
  surface.text({10, 20}, "Step 12", font, colors::clAqua, {});
  // the box corners are background; somewhere inside a glyph is drawn
  EXPECT_EQ(at(10, 20), colors::clAqua);
  // The box ends at x 10 + width - 1, and the next column must still be background.
  EXPECT_EQ(at(10 + extent.width - 1, 20 + extent.height - 1), colors::clAqua);
  EXPECT_EQ(at(10 + extent.width, 20), background);
  // Which pixels a glyph covers depends on the font, so one pixel that differs from the brush
  // colour is enough.
  bool glyph = false;
  for (int y = 20; y < 20 + extent.height; ++y)
    for (int x = 10; x < 10 + extent.width; ++x)
      glyph = glyph || at(x, y) != colors::clAqua;
  EXPECT_TRUE(glyph);
}

TEST_F(Surface, PixelsOutsideTheBufferAreInvalidAndUntouchedOnesAreTheWindowsColour) {
  // Valid x runs from 0 to 99 and y from 0 to 79; these three points are the first ones outside.
  EXPECT_EQ(at(-1, 0), invalidColor);
  EXPECT_EQ(at(100, 0), invalidColor);
  EXPECT_EQ(at(0, 80), invalidColor);
  EXPECT_EQ(at(0, 0), background);
  // Width and height grow separately: 100 by 80 asked for 200 by 50 becomes 200 by 80.
  surface.ensureSize(QSize(200, 50));
  EXPECT_EQ(surface.image().size(), QSize(200, 80)) << "a buffer grows and never shrinks";
}

class WindowCanvas : public testing::QtTest {
protected:
  testing::SampleForm form;
  void SetUp() override { platform.attach(form); }
};

TEST_F(WindowCanvas, APlotInAHiddenPanelsFrameShowsAndStrokesLeavingItGoBeneathTheControls) {
  qt::FormWindow& w = showActive(form);
  Canvas& canvas = form.canvas();
  ASSERT_NE(canvas.surface(), nullptr);
  // The panel itself is hidden, so its rectangle in window coordinates marks a free area where
  // nothing covers the plot.
  Rect frame = form.get<Panel>("Panel1").windowRect();
  canvas.Pen.color = colors::clBlack;
  canvas.Brush.color = colors::clWhite;
  canvas.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
  canvas.Pen.color = colors::clRed;
  canvas.MoveTo(frame.left + 10, frame.top + 50);
  canvas.LineTo(frame.right - 10, frame.top + 50);
  // a rectangle reaching into the group box, and a line across the memo
  canvas.Brush.color = colors::clLime;
  canvas.Rectangle(240, 40, 300, 60);
  canvas.MoveTo(460, 50);
  canvas.LineTo(640, 50);
  canvas.Brush.color = colors::clAqua;
  canvas.TextOut(455, 70, "          "); // its background runs into the memo
  settle();

  QImage shown = w.content()->grab().toImage();
  std::string path = testing::artifactPath("canvas_sample.png");
  shown.save(QString::fromStdString(path));
  std::cout << "window picture: " << path << "\n";
  auto onScreen = [&](int x, int y) { return qt::fromQColor(shown.pixelColor(x, y)); };
  struct Probe {
    int x, y;
    TColor read;  // by the canvas
    // False only skips the screen check in the loop; the points beneath controls are checked on
    // the screen after it.
    bool visible; // the same colour on the screen
  } probes[] = {
      {frame.left + 20, frame.top + 50, colors::clRed, true}, // inside the hidden panel's frame
      {frame.left + 20, frame.top + 20, colors::clWhite, true},
      {245, 50, colors::clLime, true}, // left of the group box
      {280, 50, invalidColor, false},  // beneath the group box
      {465, 50, colors::clRed, true},  // left of the memo
      {500, 50, invalidColor, false},  // beneath the memo
      {630, 50, colors::clRed, true},  // right of it
      {5, 470, form.Color(), true},    // never drawn
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(canvas.Pixel(p.x, p.y), p.read);
    if (p.visible) {
      EXPECT_EQ(onScreen(p.x, p.y), p.read);
    }
  }
  // The group box's own colour is not fixed here, only that the lime does not show through.
  EXPECT_NE(onScreen(280, 50), colors::clLime);
  EXPECT_EQ(onScreen(500, 50), colors::clWhite) << "the memo's own white, not the stroke";
  EXPECT_EQ(onScreen(480, 72), colors::clWhite);
}

TEST_F(WindowCanvas, ShapesAtTheEdgesAndFarBeyondTheSurfaceLeaveOnlyTheirPixelsOnIt) {
  // A form without controls keeps covered points, which read as invalidColor, out of the edge
  // checks.
  Form blank("Blank");
  blank.setClientSize(100, 80);
  platform.attach(blank);
  showActive(blank);
  testing::checkEdgeDrawing(blank.canvas(), blank.Color());
}

} // namespace
} // namespace tesmar
