/*
 * Checks what Canvas leaves on a form's raster surface by drawing and then reading single pixels
 * back. One fixture attaches a bare white form to the headless platform; the other adds controls,
 * to see which areas drawing leaves out. Probes sit on both sides of an edge, so a shape one pixel
 * too long or too short fails. The last test ties font sizes to pixel heights and needs no form.
 */
#include "support/drawing_cases.hpp"
#include "support/headless_test.hpp"

namespace tesmar {
namespace {

using namespace colors;

// The form is white, so clWhite means not drawn on. form must stay declared before canvas, which
// is a reference obtained from it.
class CanvasDrawing : public testing::HeadlessTest {
protected:
  CanvasDrawing() {
    form.setColor(clWhite);
    form.setClientSize(100, 80);
    platform.attach(form);
  }
  Form form{"F"};
  Canvas& canvas = form.canvas();
  RasterSurface& surface() { return platform.surface(form); }
};

// Lines are half-open: from 10 to 20 the pixels 10 to 19 are drawn, yet the pen stops at 20, so
// the next line starts by filling that pixel.
TEST_F(CanvasDrawing, LinesExcludeTheirEndPointAndMoveThePen) {
  canvas.Pen.color = clRed;
  canvas.MoveTo(10, 10);
  canvas.LineTo(20, 10);
  EXPECT_EQ(canvas.PenPos(), (Point{20, 10}));
  EXPECT_EQ(canvas.Pixel(10, 10), clRed);
  EXPECT_EQ(canvas.Pixel(19, 10), clRed);
  EXPECT_EQ(canvas.Pixel(20, 10), clWhite);
  canvas.LineTo(20, 30); // continues from the pen position
  EXPECT_EQ(canvas.Pixel(20, 10), clRed);
  EXPECT_EQ(canvas.Pixel(20, 29), clRed);
  EXPECT_EQ(canvas.Pixel(20, 30), clWhite);
  canvas.Pen.width = 3;
  canvas.MoveTo(50, 50);
  canvas.LineTo(60, 50);
  EXPECT_EQ(canvas.Pixel(55, 49), clRed);
  EXPECT_EQ(canvas.Pixel(55, 51), clRed);
  EXPECT_EQ(canvas.Pixel(55, 52), clWhite);
}

// Right and bottom are exclusive: the outline runs over x 10 to 19 and y 10 to 14, leaving x 11 to
// 18 and y 11 to 13 to the brush.
TEST_F(CanvasDrawing, RectanglesHaveAPenOutlineAndABrushInside) {
  canvas.Pen.color = clBlue;
  canvas.Brush.color = clYellow;
  canvas.Rectangle(10, 10, 20, 15);
  struct Probe {
    int x, y;
    TColor c;
  } probes[] = {{10, 10, clBlue}, {19, 14, clBlue}, {20, 14, clWhite}, {19, 15, clWhite},
                {11, 11, clYellow}, {18, 13, clYellow}, {9, 10, clWhite}};
  for (auto p : probes)
    EXPECT_EQ(canvas.Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST_F(CanvasDrawing, TextIsWrittenOnAnOpaqueBrushBackground) {
  canvas.Pen.color = clBlack;
  canvas.MoveTo(0, 2);
  canvas.LineTo(100, 2);
  canvas.Brush.color = clSilver;
  canvas.Font.height = -10;
  canvas.Font.color = clGreen;
  // The text starts at x = 5 and is 18 wide, so its background covers x 5 to 22 and the pen ends
  // at 5 + 18 = 23.
  canvas.TextOut(5, 0, "abc");
  EXPECT_EQ(canvas.TextHeight("abc"), 12);
  EXPECT_EQ(canvas.TextWidth("abc"), 18);
  EXPECT_EQ(canvas.Pixel(6, 2), clSilver); // the line under the text is covered
  EXPECT_EQ(canvas.Pixel(30, 2), clBlack);
  EXPECT_EQ(canvas.PenPos(), (Point{23, 0}));
  ASSERT_EQ(surface().texts(), std::vector<std::string>{"abc"});
  EXPECT_EQ(surface().ops().back().color, clGreen);
}

TEST_F(CanvasDrawing, ShapesAtTheEdgesAndFarBeyondTheSurfaceLeaveOnlyTheirPixelsOnIt) {
  testing::checkEdgeDrawing(canvas, clWhite);
}

TEST_F(CanvasDrawing, PixelsOutsideTheSurfaceReadAsInvalid) {
  EXPECT_EQ(canvas.Pixel(-1, 0), invalidColor);
  EXPECT_EQ(canvas.Pixel(100, 0), invalidColor);
  canvas.MoveTo(-10, -10);
  canvas.LineTo(200, 200); // clipped, no failure
  EXPECT_EQ(canvas.Pixel(50, 50), clBlack);
}

// A window with a memo, a hidden plot frame and a label, as the main window has them.
const ControlDecl clippedTable[] = {
    {.kind = ControlKind::Memo, .name = "Memo", .left = 40, .top = 10, .width = 30, .height = 30},
    {.kind = ControlKind::Panel,
     .name = "Frame",
     .left = 10,
     .top = 50,
     .width = 30,
     .height = 20,
     .visible = false},
    {.kind = ControlKind::Label, .name = "Note", .caption = "abc", .left = 75, .top = 15},
};

// The memo covers x 40 to 69 and y 10 to 39, the hidden frame x 10 to 39 and y 50 to 69; the
// probes are placed around these edges.
class ClippedCanvas : public testing::HeadlessTest {
protected:
  ClippedCanvas() {
    form.build(clippedTable);
    form.setColor(clWhite);
    form.setClientSize(100, 80);
    platform.attach(form);
    canvas.Pen.color = clRed;
    canvas.Brush.color = clYellow;
  }
  Form form{"F"};
  Canvas& canvas = form.canvas();
  RasterSurface& surface() { return platform.surface(form); }
};

TEST_F(ClippedCanvas, StrokesGoBeneathTheWindowedControlsAndOverTheLabelsAndHiddenPanels) {
  canvas.MoveTo(0, 20);
  canvas.LineTo(100, 20);
  canvas.Rectangle(5, 45, 45, 75); // over the hidden frame, and under the memo's column
  struct Probe {
    int x, y;
    TColor pixel;   // as the canvas reads it
    TColor surface; // what lies on the window's own surface
  } probes[] = {
      {39, 20, clRed, clRed},
      {45, 20, invalidColor, clWhite}, // beneath the memo: nothing drawn, nothing to read
      {70, 20, clRed, clRed},
      {80, 20, clRed, clRed}, // over the label
      {20, 60, clYellow, clYellow},
      {5, 45, clRed, clRed},
  };
  // Both readings are needed: under a control the canvas reports invalidColor, and only the
  // surface can show that the white there was left alone.
  for (auto p : probes) {
    EXPECT_EQ(canvas.Pixel(p.x, p.y), p.pixel) << p.x << "," << p.y;
    EXPECT_EQ(surface().pixel({p.x, p.y}), p.surface) << p.x << "," << p.y;
  }
}

TEST_F(ClippedCanvas, TheClipFollowsTheControlsAsTheyAreShownMovedAndHidden) {
  auto& memo = form.control("Memo");
  auto& frame = form.control("Frame");
  frame.Show();
  // The memo now covers x 60 to 89, so x = 45 is open and x = 65 is covered.
  memo.setLeft(60);
  canvas.MoveTo(0, 20);
  canvas.LineTo(100, 20);
  canvas.MoveTo(0, 60);
  canvas.LineTo(100, 60);
  EXPECT_EQ(canvas.Pixel(45, 20), clRed);
  EXPECT_EQ(canvas.Pixel(65, 20), invalidColor);
  EXPECT_EQ(canvas.Pixel(20, 60), invalidColor);
  EXPECT_EQ(canvas.Pixel(50, 60), clRed);
  memo.Hide();
  EXPECT_EQ(canvas.Pixel(65, 20), clWhite) << "what the memo covered was never drawn";
  canvas.Brush.color = clSilver;
  canvas.TextOut(55, 15, "text"); // on the window where the memo stood
  EXPECT_EQ(canvas.Pixel(60, 16), clSilver);
}

TEST(FontSize, PointsAndPixelHeightsFollowEachOther) {
  TFont f;
  f.setSize(8);
  EXPECT_EQ(f.height, -11);
  f.height = -13;
  EXPECT_EQ(f.Size(), 10);
}

} // namespace
} // namespace tesmar
