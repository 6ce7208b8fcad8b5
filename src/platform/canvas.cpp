/*
 * Sends drawing calls to a surface together with the pen, brush or font and the areas to leave
 * out. The surface may be absent: drawing then does nothing, and the measuring calls return
 * fallback values. Box arithmetic is done in 64 bits, so results are clamped where they return to
 * int.
 */
#include "canvas.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "form.hpp"

namespace tesmar {
namespace {

int saturated(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// A negative height is the character height in pixels at 96 per inch, and a point is 1/72 inch.
// Size 10 gives 13.33, stored as -13, which reads back as 9.75, rounded to 10.
int TFont::Size() const { return int(std::lround(-height * 72.0 / 96.0)); }

void TFont::setSize(int points) { height = -int(std::lround(points * 96.0 / 72.0)); }

// Boxes without overlap give a default Box, not one with crossed edges.
Box intersect(const Box& a, const Box& b) {
  Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
  return r.empty() ? Box{} : r;
}

Box boxOf(Rect r) {
  return {std::min<std::int64_t>(r.left, r.right), std::min<std::int64_t>(r.top, r.bottom),
          std::max<std::int64_t>(r.left, r.right), std::max<std::int64_t>(r.top, r.bottom)};
}

// Left and top edges belong to a rectangle, right and bottom do not: from 0 to 10 it covers 0 to
// 9.
bool CanvasClip::covers(std::int64_t x, std::int64_t y) const {
  for (const Rect& r : covered_)
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom)
      return true;
  return false;
}

// Keeps whole every rectangle that touches the area, without trimming it to the area.
CanvasClip CanvasClip::within(const Box& area) const {
  std::vector<Rect> near;
  for (const Rect& r : covered_)
    if (!intersect(boxOf(r), area).empty())
      near.push_back(r);
  return CanvasClip(std::move(near));
}

const CanvasClip& Canvas::clip() const {
  return owner_ ? owner_->canvasClip() : unclipped_;
}

void Canvas::LineTo(int x, int y) {
  if (surface_)
    surface_->line(penPos_, {x, y}, Pen, clip());
  // The pen moves even without a surface, so the next line starts from the right point.
  penPos_ = {x, y};
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (surface_)
    surface_->rectangle({left, top, right, bottom}, Pen, Brush, clip());
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (surface_) {
    surface_->text({x, y}, text, Font, Brush.color, clip());
    // The pen ends up behind the text on the same y; the sum is taken in 64 bits and clamped, so a
    // far right x cannot overflow.
    penPos_ = {saturated(std::int64_t(x) + surface_->textExtent(text, Font).width), y};
  }
}

int Canvas::TextWidth(std::string_view text) {
  return surface_ ? surface_->textExtent(text, Font).width : 0;
}

int Canvas::TextHeight(std::string_view text) {
  return surface_ ? surface_->textExtent(text, Font).height : std::abs(Font.height);
}

TColor Canvas::Pixel(int x, int y) {
  if (!surface_ || clip().covers(x, y))
    return invalidColor;
  return surface_->pixel({x, y});
}

} // namespace tesmar
