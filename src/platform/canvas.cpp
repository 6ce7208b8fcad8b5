#include "canvas.hpp"

#include <cmath>
#include <cstdlib>

namespace tesmar {

int TFont::Size() const { return int(std::lround(-height * 72.0 / 96.0)); }

void TFont::setSize(int points) { height = -int(std::lround(points * 96.0 / 72.0)); }

void Canvas::LineTo(int x, int y) {
  if (surface_)
    surface_->line(penPos_, {x, y}, Pen);
  penPos_ = {x, y};
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (surface_)
    surface_->rectangle({left, top, right, bottom}, Pen, Brush);
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (surface_) {
    surface_->text({x, y}, text, Font, Brush.color);
    penPos_ = {x + surface_->textExtent(text, Font).width, y};
  }
}

int Canvas::TextWidth(std::string_view text) {
  return surface_ ? surface_->textExtent(text, Font).width : 0;
}

int Canvas::TextHeight(std::string_view text) {
  return surface_ ? surface_->textExtent(text, Font).height : std::abs(Font.height);
}

TColor Canvas::Pixel(int x, int y) { return surface_ ? surface_->pixel({x, y}) : colors::clBlack; }

} // namespace tesmar
