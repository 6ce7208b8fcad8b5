/*
 * Turns lines, rectangles and boxes into horizontal runs of one colour for the fill callback. Each
 * shape narrows the clip to the area it can reach on the surface, then paints through the private
 * fill, which cuts to the surface and skips clipped pixels; one-pixel lines do this themselves.
 * Each run handed out also widens painted_.
 */
#include "raster.hpp"

#include <algorithm>

namespace tesmar {

// A negative size counts as an empty surface. The clip is held by reference, so it must outlive
// the rasterizer.
Rasterizer::Rasterizer(Size surface, const CanvasClip& clip, Fill fill)
    : surface_{0, 0, std::max(0, surface.width), std::max(0, surface.height)}, clip_(clip),
      fill_(std::move(fill)), painted_{} {}

void Rasterizer::fill(const Box& b, TColor colour, const CanvasClip& clip) {
  Box on = intersect(b, surface_);
  clip.forEachRun(on, [&](std::int64_t y, std::int64_t left, std::int64_t right) {
    fill_(int(y), int(left), int(right), colour);
    grow({left, y, right, y + 1});
  });
}

void Rasterizer::grow(const Box& run) {
  // The first run replaces the empty box, whose own corners must not enter the union.
  painted_ = painted_.empty()
                 ? run
                 : Box{std::min(painted_.left, run.left), std::min(painted_.top, run.top),
                       std::max(painted_.right, run.right), std::max(painted_.bottom, run.bottom)};
}

void Rasterizer::line(Point from, Point to, const TPen& pen) {
  const int width = std::max(1, pen.width);
  // Zero or negative: widths 3 and 4 both give -1, so a pen of 4 covers x-1..x+2.
  const std::int64_t lo = penOffset(width);
  // the walk's pixels whose square meets the surface, and the part of the clip the line can meet
  const Box reach{surface_.left - lo - width + 1, surface_.top - lo - width + 1, surface_.right - lo,
                  surface_.bottom - lo};
  Box span = boxOf({from.x, from.y, to.x, to.y});
  ++span.right; // the walk may start at the larger coordinate
  ++span.bottom;
  const CanvasClip near = clip_.within(intersect(
      {span.left + lo, span.top + lo, span.right + lo + width, span.bottom + lo + width}, surface_));
  if (width == 1) {
    // the common pen: one pixel, inside the surface by the walk's cut
    linePixels(from, to, reach, [&](int x, int y) {
      if (!near.covers(x, y)) {
        fill_(y, x, x + 1, pen.color);
        grow({x, y, std::int64_t(x) + 1, std::int64_t(y) + 1});
      }
    });
    return;
  }
  linePixels(from, to, reach, [&](int x, int y) {
    fill({x + lo, y + lo, x + lo + width, y + lo + width}, pen.color, near);
  });
}

void Rasterizer::rectangle(Rect r, const TPen& pen, const TBrush& brush) {
  const Box outer = boxOf(r);
  if (outer.empty())
    return;
  const int width = std::max(1, pen.width);
  const CanvasClip near = clip_.within(intersect(outer, surface_));
  fill(outer, pen.color, near);
  // A 10-pixel side with a pen of 3 leaves 4 pixels for the brush; a side of 6 or less leaves
  // none, and the pen colour stays everywhere.
  const Box inner{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width};
  if (!inner.empty())
    fill(inner, brush.color, near);
}

void Rasterizer::box(const Box& b, TColor colour) {
  fill(b, colour, clip_.within(intersect(b, surface_)));
}

} // namespace tesmar
