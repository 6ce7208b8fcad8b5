// The shared rasterizer: the line walk cut to an area gives exactly the pixels of the plain step-by-step walk
// that fall inside it, and the clip leaves out what the windowed controls cover.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/raster.hpp"

namespace tesmar {
namespace {

// The step-by-step walk, end point left out: the reference the cut walk must reproduce.
std::vector<Point> plainWalk(Point from, Point to) {
  // Both axes share one error term: dx is positive and dy negative, so one sum tells which axis is
  // due. From (0,0) to (3,1) err starts at 2 and the pixels are (0,0), (1,0), (2,1).
  std::vector<Point> pixels;
  int x = from.x, y = from.y;
  int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
  int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
  int err = dx + dy;
  while (x != to.x || y != to.y) {
    pixels.push_back({x, y});
    // Taken once, before either step changes err, so both tests judge the same pixel and a
    // diagonal step can move x and y together.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return pixels;
}

std::vector<Point> cutWalk(Point from, Point to, const Box& area) {
  std::vector<Point> pixels;
  // Pixels are kept in the order they are reported, so the comparison with the plain walk checks
  // the direction as well.
  linePixels(from, to, area, [&](int x, int y) { pixels.push_back({x, y}); });
  return pixels;
}

TEST(LineWalk, CutToAnAreaItIsThePlainWalksPixelsInsideIt) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> coordinate(-60, 60);
  for (int i = 0; i < 20000; ++i) {
    Point from{coordinate(random), coordinate(random)}, to{coordinate(random), coordinate(random)};
    Box area{coordinate(random), coordinate(random), 0, 0};
    // Right and bottom are exclusive; a draw of 0 gives an empty area, where no pixel may be
    // reported.
    area.right = area.left + std::abs(coordinate(random));
    area.bottom = area.top + std::abs(coordinate(random));
    std::vector<Point> expected;
    for (Point p : plainWalk(from, to))
      if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom)
        expected.push_back(p);
    ASSERT_EQ(cutWalk(from, to, area), expected)
        << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ") in " << area.left << ","
        << area.top << " .. " << area.right << "," << area.bottom;
  }
}

TEST(LineWalk, LinesAcrossTheWholeIntegerRangeWalkOnlyTheirPixelsInTheArea) {
  // The counts and ends are written out here, since the plain walk's int differences would
  // overflow on such lines. The falling diagonal keeps x equal to y, so it enters at (79,79), the
  // last row of 80.
  const Box area{0, 0, 100, 80};
  struct Case {
    Point from, to;
    std::size_t pixels;
    Point first, last;
  } cases[] = {
      {{INT_MIN, 30}, {INT_MAX, 30}, 100, {0, 30}, {99, 30}},
      {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, 80, {79, 79}, {0, 0}},
      // the shorter axis steps once, half way along: at y = 0
      {{50, INT_MIN}, {51, INT_MAX}, 80, {51, 0}, {51, 79}},
      {{INT_MIN, INT_MIN}, {INT_MIN + 1, INT_MAX}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    auto pixels = cutWalk(c.from, c.to, area);
    ASSERT_EQ(pixels.size(), c.pixels);
    // The line that misses the area has no first or last pixel to compare.
    if (!pixels.empty()) {
      EXPECT_EQ(pixels.front(), c.first);
      EXPECT_EQ(pixels.back(), c.last);
    }
  }
}

TEST(CanvasClipRuns, ARowIsCutAroundTheCoveredRectangles) {
  // In row 2 the first two rectangles overlap and cover 10 to 30 together; row 3 is already below
  // the second, so only 10 to 20 is covered. The third reaches past the right edge at 45, so no
  // run follows 40.
  CanvasClip clip({{10, 0, 20, 5}, {15, 2, 30, 3}, {40, 0, 50, 10}});
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> runs;
  clip.forEachRun({0, 2, 45, 4},
                  [&](std::int64_t y, std::int64_t l, std::int64_t r) { runs.emplace_back(y, l, r); });
  using Run = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  EXPECT_EQ(runs, (std::vector<Run>{{2, 0, 10}, {2, 30, 40}, {3, 0, 10}, {3, 20, 40}}));
  EXPECT_TRUE(clip.covers(29, 2));
  EXPECT_FALSE(clip.covers(29, 3));
  // Only the third rectangle reaches below row 6.
  EXPECT_EQ(clip.within({0, 6, 100, 100}).covered().size(), 1u);
}

} // namespace
} // namespace tesmar
