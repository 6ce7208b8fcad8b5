#pragma once
// Shapes at the edges of a canvas and far beyond them, with the pixels each must leave, for both backends:
// rectangles 0 and 1 pixel wide or high, shapes partly or wholly off the surface, and coordinates at the
// ends of the integer range. Drawn on a canvas whose surface is at least 100 x 80, with a red pen and a blue
// brush over the background colour; each case starts from a canvas painted over with the background.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "platform/canvas.hpp"

namespace tesmar::testing {

struct DrawingCase {
  const char* what;
  std::function<void(Canvas&)> draw;
  std::vector<std::pair<Point, char>> probes; // 'W': the background, 'R': the pen, 'B': the brush
};

inline std::vector<DrawingCase> edgeDrawingCases() {
  return {
      {"a rectangle 0 wide draws nothing",
       [](Canvas& c) { c.Rectangle(10, 10, 10, 20); },
       {{{10, 10}, 'W'}, {{9, 15}, 'W'}}},
      {"a rectangle 1 wide is one column of the pen",
       [](Canvas& c) { c.Rectangle(10, 10, 11, 20); },
       {{{10, 10}, 'R'}, {{10, 19}, 'R'}, {{11, 15}, 'W'}, {{10, 20}, 'W'}, {{9, 15}, 'W'}}},
      {"a rectangle 1 high is one row of the pen",
       [](Canvas& c) { c.Rectangle(20, 5, 30, 6); },
       {{{20, 5}, 'R'}, {{29, 5}, 'R'}, {{25, 6}, 'W'}, {{30, 5}, 'W'}}},
      {"a rectangle 2 wide has no inside",
       [](Canvas& c) { c.Rectangle(40, 10, 42, 20); },
       {{{40, 15}, 'R'}, {{41, 15}, 'R'}, {{42, 15}, 'W'}}},
      {"a rectangle given right to left and bottom to top",
       [](Canvas& c) { c.Rectangle(60, 30, 50, 20); },
       {{{50, 20}, 'R'}, {{59, 29}, 'R'}, {{55, 25}, 'B'}, {{60, 25}, 'W'}}},
      {"a rectangle partly off the surface",
       [](Canvas& c) { c.Rectangle(-10, -10, 5, 5); },
       {{{0, 0}, 'B'}, {{3, 3}, 'B'}, {{4, 2}, 'R'}, {{2, 4}, 'R'}, {{5, 2}, 'W'}}},
      {"a rectangle over the whole integer range is all inside",
       [](Canvas& c) { c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       {{{0, 0}, 'B'}, {{99, 79}, 'B'}, {{50, 40}, 'B'}}},
      {"a rectangle wholly off the surface draws nothing",
       [](Canvas& c) { c.Rectangle(INT_MAX - 10, 5, INT_MAX, 20); },
       {{{99, 10}, 'W'}}},
      {"a line across the whole integer range",
       [](Canvas& c) {
         c.MoveTo(INT_MIN, 30);
         c.LineTo(INT_MAX, 30);
       },
       {{{0, 30}, 'R'}, {{99, 30}, 'R'}, {{50, 31}, 'W'}, {{50, 29}, 'W'}}},
      {"a diagonal from one end of the range to the other",
       [](Canvas& c) {
         c.MoveTo(INT_MAX, INT_MAX);
         c.LineTo(INT_MIN, INT_MIN);
       },
       {{{0, 0}, 'R'}, {{50, 50}, 'R'}, {{50, 51}, 'W'}, {{79, 79}, 'R'}}},
      {"a steep line whose one sideways step falls at y = 0",
       [](Canvas& c) {
         c.MoveTo(50, INT_MIN);
         c.LineTo(51, INT_MAX);
       },
       {{{51, 0}, 'R'}, {{51, 79}, 'R'}, {{50, 0}, 'W'}, {{50, 40}, 'W'}}},
      {"a line wholly off the surface draws nothing",
       [](Canvas& c) {
         c.MoveTo(-100, -100);
         c.LineTo(-50, 200);
       },
       {{{0, 0}, 'W'}, {{0, 79}, 'W'}}},
      {"a wide pen along the top edge covers the rows its square reaches",
       [](Canvas& c) {
         c.Pen.width = 5;
         c.MoveTo(-1000, 2);
         c.LineTo(1000, 2);
         c.Pen.width = 1;
       },
       {{{0, 0}, 'R'}, {{50, 4}, 'R'}, {{50, 5}, 'W'}}},
      {"text beyond the end of the range writes nothing",
       [](Canvas& c) { c.TextOut(INT_MAX - 2, INT_MAX - 2, "far away"); },
       {{{99, 79}, 'W'}}},
      {"text starting left of the surface shows its background on it",
       [](Canvas& c) { c.TextOut(-3, 10, "   "); },
       {{{0, 10}, 'B'}, {{0, 9}, 'W'}}},
  };
}

// Runs every case on `canvas`: paints it over with `background`, draws the case and checks its probes.
inline void checkEdgeDrawing(Canvas& canvas, TColor background) {
  for (const auto& c : edgeDrawingCases()) {
    SCOPED_TRACE(c.what);
    canvas.Pen = {background, 1};
    canvas.Brush.color = background;
    canvas.Rectangle(0, 0, 2000, 2000);
    canvas.Pen = {colors::clRed, 1};
    canvas.Brush.color = colors::clBlue;
    c.draw(canvas);
    for (const auto& [at, what] : c.probes) {
      TColor expected = what == 'R' ? colors::clRed : what == 'B' ? colors::clBlue : background;
      EXPECT_EQ(canvas.Pixel(at.x, at.y), expected) << "at " << at.x << "," << at.y;
    }
  }
}

} // namespace tesmar::testing
