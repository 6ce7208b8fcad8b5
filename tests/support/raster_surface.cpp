/*
 * Each drawing call first appends an entry to ops_, then has a Rasterizer made for that call write
 * pixels_ through filler(). The display list therefore records a call whatever the clip leaves of
 * it.
 */
#include "raster_surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/raster.hpp"

namespace tesmar {

Size FixedTextMetrics::textExtent(std::string_view text, const TFont& font) const {
  const long h = std::labs(long(font.height));
  std::size_t widest = 0, lines = 1, line = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      line = 0;
    } else {
      // Counts bytes, so a multi-byte UTF-8 character widens the line by each of its bytes.
      widest = std::max(widest, ++line);
    }
  }
  // Rounding comes before multiplying: height -11 gives 6 by 13 per character, so "ab\nc" measures
  // 12 by 26. Empty text is 0 wide but one line high.
  return {int(std::lround(0.55 * double(h)) * long(widest)), int(std::lround(1.2 * double(h)) * long(lines))};
}

// pixels_ is sized from the clamped members, which must stay declared before it.
RasterSurface::RasterSurface(int width, int height, TColor background)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), background) {}

Rasterizer::Fill RasterSurface::filler() {
  // Fills from left up to but excluding right, without a bounds check, so spans must lie inside
  // the surface.
  return [this](int y, int left, int right, TColor c) {
    auto row = pixels_.begin() + std::ptrdiff_t(y) * width_;
    std::fill(row + left, row + right, c);
  };
}

void RasterSurface::line(Point from, Point to, const TPen& pen, const CanvasClip& clip) {
  ops_.push_back({DrawOp::Kind::Line, from, to, pen.color, 0, pen.width, {}, {}});
  Rasterizer({width_, height_}, clip, filler()).line(from, to, pen);
}

void RasterSurface::rectangle(Rect r, const TPen& pen, const TBrush& brush, const CanvasClip& clip) {
  ops_.push_back({DrawOp::Kind::Rectangle, {r.left, r.top}, {r.right, r.bottom}, pen.color, brush.color, pen.width,
                  {}, {}});
  Rasterizer({width_, height_}, clip, filler()).rectangle(r, pen, brush);
}

void RasterSurface::text(Point at, std::string_view text, const TFont& font, TColor background,
                         const CanvasClip& clip) {
  ops_.push_back({DrawOp::Kind::Text, at, at, font.color, background, 1, std::string(text), font});
  Size s = textExtent(text, font);
  // The far corner is added in 64 bits so that it cannot overflow int.
  Rasterizer({width_, height_}, clip, filler())
      .box({at.x, at.y, std::int64_t(at.x) + s.width, std::int64_t(at.y) + s.height}, background);
}

Size RasterSurface::textExtent(std::string_view text, const TFont& font) {
  return metrics_.textExtent(text, font);
}

TColor RasterSurface::pixel(Point p) {
  if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_)
    return invalidColor;
  // Rows are stored one after another: at width 10, point (3, 2) is index 23.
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
