/*
 * Passes coordinates computed in double on to the integer canvas. The wrappers test their points
 * with finitePoint and convert them with pixel, so plot code can hand over overflowed results
 * without checks of its own.
 */
#include "plot_draw.hpp"

#include <algorithm>
#include <cmath>

namespace tesmar::mainwin::plots {

namespace {
// Far beyond any window, yet well within int: a line towards a far point keeps its direction closely
// enough on the screen.
constexpr double reach = 1e7;
} // namespace

Edges edges(const Panel& panel) {
  const double left = panel.Left(), top = panel.Top(), width = panel.Width(), height = panel.Height();
  return {left, top, left + width, top + height, width, height};
}

int pixel(double v) {
  // The clamp must come before the cast, since converting a double outside int's range is
  // undefined. It lets NaN through, so callers test finitePoint first.
  return int(std::nearbyint(std::clamp(v, -reach, reach)));
}

bool finitePoint(double x, double y) {
  return std::isfinite(x) && std::isfinite(y);
}

void moveTo(Canvas& canvas, double x, double y) {
  if (finitePoint(x, y))
    canvas.MoveTo(pixel(x), pixel(y));
}

void lineTo(Canvas& canvas, double x, double y) {
  if (finitePoint(x, y))
    canvas.LineTo(pixel(x), pixel(y));
}

void line(Canvas& canvas, double x1, double y1, double x2, double y2) {
  // Both ends are tested before the pen moves; otherwise a bad second point would leave the pen at
  // the first.
  if (!finitePoint(x1, y1) || !finitePoint(x2, y2))
    return;
  moveTo(canvas, x1, y1);
  lineTo(canvas, x2, y2);
}

void rectangle(Canvas& canvas, double left, double top, double right, double bottom) {
  if (finitePoint(left, top) && finitePoint(right, bottom))
    canvas.Rectangle(pixel(left), pixel(top), pixel(right), pixel(bottom));
}

void textOut(Canvas& canvas, double x, double y, std::string_view text) {
  if (finitePoint(x, y))
    canvas.TextOut(pixel(x), pixel(y), text);
}

int fontH(const Canvas& canvas) {
  return canvas.Font.height;
}

void plotText(Canvas& canvas, double x, double y, std::string_view text) {
  const TColor font = canvas.Font.color;
  canvas.Font.color = colors::clWindowText;
  textOut(canvas, x, y, text);
  canvas.Font.color = font;
}

} // namespace tesmar::mainwin::plots
