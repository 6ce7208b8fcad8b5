#include "raster_surface.hpp"

#include "platform/raster_line.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tesmar {

RasterSurface::RasterSurface(int width, int height, TColor background)
    : width_(std::max(0, width)), height_(std::max(0, height)), background_(background),
      pixels_(std::size_t(width_) * std::size_t(height_), background) {}

void RasterSurface::plot(int x, int y, TColor c, int penWidth) {
  int lo = penOffset(penWidth);
  for (int dy = lo; dy < lo + penWidth; ++dy)
    for (int dx = lo; dx < lo + penWidth; ++dx) {
      int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < width_ && py < height_)
        pixels_[std::size_t(py) * width_ + px] = c;
    }
}

void RasterSurface::fillRect(int left, int top, int right, int bottom, TColor c) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  for (int y = top; y < bottom; ++y)
    std::fill(pixels_.begin() + std::ptrdiff_t(y) * width_ + left, pixels_.begin() + std::ptrdiff_t(y) * width_ + right,
              c);
}

void RasterSurface::line(Point from, Point to, const TPen& pen) {
  ops_.push_back({DrawOp::Kind::Line, from, to, pen.color, 0, pen.width, {}, {}});
  linePixels(from, to, [&](int x, int y) { plot(x, y, pen.color, std::max(1, pen.width)); });
}

void RasterSurface::rectangle(Rect r, const TPen& pen, const TBrush& brush) {
  ops_.push_back({DrawOp::Kind::Rectangle, {r.left, r.top}, {r.right, r.bottom}, pen.color, brush.color, pen.width,
                  {}, {}});
  int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  if (right - left < 1 || bottom - top < 1)
    return;
  fillRect(left, top, right, bottom, pen.color);
  int w = std::max(1, pen.width);
  fillRect(left + w, top + w, right - w, bottom - w, brush.color);
}

void RasterSurface::text(Point at, std::string_view text, const TFont& font, TColor background) {
  ops_.push_back({DrawOp::Kind::Text, at, at, font.color, background, 1, std::string(text), font});
  Size s = textExtent(text, font);
  fillRect(at.x, at.y, at.x + s.width, at.y + s.height, background);
}

Size RasterSurface::textExtent(std::string_view text, const TFont& font) {
  int h = std::abs(font.height);
  return {int(std::lround(0.55 * h)) * int(text.size()), int(std::lround(1.2 * h))};
}

TColor RasterSurface::pixel(Point p) {
  if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_)
    return invalidColor;
  return pixels_[std::size_t(p.y) * width_ + p.x];
}

std::vector<std::string> RasterSurface::texts() const {
  std::vector<std::string> result;
  for (const auto& op : ops_)
    if (op.kind == DrawOp::Kind::Text)
      result.push_back(op.text);
  return result;
}

} // namespace tesmar
