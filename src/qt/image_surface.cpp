#include "image_surface.hpp"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/raster_line.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {

ImageSurface::ImageSurface(QSize size) : image_(size, QImage::Format_ARGB32_Premultiplied) {
  image_.fill(Qt::transparent);
}

void ImageSurface::ensureSize(QSize size) {
  QSize grown = size.expandedTo(image_.size());
  if (grown == image_.size())
    return;
  QImage bigger(grown, QImage::Format_ARGB32_Premultiplied);
  bigger.fill(Qt::transparent);
  QPainter p(&bigger);
  p.drawImage(0, 0, image_);
  p.end();
  image_ = std::move(bigger);
}

void ImageSurface::drawn(const QRect& area) {
  if (onDrawn_ && !area.isEmpty())
    onDrawn_(area);
}

void ImageSurface::line(Point from, Point to, const TPen& pen) {
  int width = std::max(1, pen.width);
  int lo = penOffset(width);
  QRgb colour = toQColor(pen.color).rgb();
  QRect bounds = image_.rect();
  linePixels(from, to, [&](int x, int y) {
    for (int py = y + lo; py < y + lo + width; ++py)
      for (int px = x + lo; px < x + lo + width; ++px)
        if (bounds.contains(px, py))
          image_.setPixel(px, py, colour);
  });
  drawn(QRect(QPoint(from.x, from.y), QPoint(to.x, to.y))
            .normalized()
            .adjusted(lo, lo, lo + width, lo + width));
}

void ImageSurface::rectangle(Rect r, const TPen& pen, const TBrush& brush) {
  int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  if (right - left < 1 || bottom - top < 1)
    return;
  int w = std::max(1, pen.width);
  QPainter p(&image_);
  p.fillRect(QRect(left, top, right - left, bottom - top), toQColor(pen.color));
  if (right - left > 2 * w && bottom - top > 2 * w)
    p.fillRect(QRect(left + w, top + w, right - left - 2 * w, bottom - top - 2 * w), toQColor(brush.color));
  p.end();
  drawn(QRect(left, top, right - left, bottom - top));
}

void ImageSurface::text(Point at, std::string_view text, const TFont& font, TColor background) {
  QString s = toQ(text);
  QFont f = toQFont(font);
  QFontMetrics m(f);
  QRect box(at.x, at.y, m.horizontalAdvance(s), m.height());
  QPainter p(&image_);
  p.fillRect(box, toQColor(background));
  p.setFont(f);
  p.setPen(toQColor(font.color));
  p.drawText(at.x, at.y + m.ascent(), s);
  p.end();
  drawn(box);
}

Size ImageSurface::textExtent(std::string_view text, const TFont& font) {
  QFontMetrics m(toQFont(font));
  return {m.horizontalAdvance(toQ(text)), m.height()};
}

TColor ImageSurface::pixel(Point p) {
  if (!image_.rect().contains(p.x, p.y))
    return invalidColor;
  QRgb c = image_.pixel(p.x, p.y);
  if (qAlpha(c) == 0)
    return background_;
  return fromQColor(QColor::fromRgb(c));
}

CanvasOverlay::CanvasOverlay(ImageSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void CanvasOverlay::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), surface_.image(), event->rect());
}

} // namespace tesmar::qt
