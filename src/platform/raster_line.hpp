#pragma once
// The pixels of a line as the window library draws it: Bresenham's walk from the start point, the end point
// left out; a pen wider than one pixel covers a square of its width around each of them. Every canvas surface
// draws lines this way, so that a plot reads back the same pixels on each.
#include <cstdlib>

#include "geometry.hpp"

namespace tesmar {

template <class Plot> void linePixels(Point from, Point to, Plot plot) {
  int x = from.x, y = from.y;
  int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
  int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
  int err = dx + dy;
  while (x != to.x || y != to.y) {
    plot(x, y);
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
}

// The offset of a pen's square from the pixel it is drawn at (the square spans the pen's width from there).
constexpr int penOffset(int penWidth) {
  return -(penWidth - 1) / 2;
}

} // namespace tesmar
