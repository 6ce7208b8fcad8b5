/*
 * Keeps what the program draws in one QImage, which a widget then paints to the screen. Each
 * drawing call paints under the caller's clip and passes the touched area to drawn(), whose
 * callback lets the owner repaint just that part. Nothing here enlarges the image on demand:
 * ensureSize() has to run before drawing, since text wholly outside the image is dropped and
 * pixel() answers invalidColor there.
 */
#include "image_surface.hpp"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "qt_text.hpp"

namespace tesmar::qt {

ImageSurface::ImageSurface(QSize size) : image_(size, QImage::Format_ARGB32_Premultiplied) {
  image_.fill(Qt::transparent);
}

void ImageSurface::ensureSize(QSize size) {
  // Takes the larger of each dimension separately: asking for 300x200 when the image is 200x400
  // gives 300x400.
  QSize grown = size.expandedTo(image_.size());
  if (grown == image_.size())
    return;
  QImage bigger(grown, QImage::Format_ARGB32_Premultiplied);
  bigger.fill(Qt::transparent);
  QPainter p(&bigger);
  p.drawImage(0, 0, image_);
  // The painter has to finish with the image before the image is moved from.
  p.end();
  image_ = std::move(bigger);
}

Rasterizer ImageSurface::rasterizer(const CanvasClip& clip) {
  return Rasterizer({image_.width(), image_.height()}, clip, [this](int y, int left, int right, TColor c) {
    // the colours are opaque: premultiplied or not, the pixel is the same
    QRgb colour = toQColor(c).rgb();
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    // The right end is exclusive: left 2 and right 5 fill pixels 2, 3 and 4.
    std::fill(row + left, row + right, colour);
  });
}

void ImageSurface::drawn(const Box& area) {
  if (onDrawn_ && !area.empty())
    onDrawn_(QRect(int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)));
}

void ImageSurface::line(Point from, Point to, const TPen& pen, const CanvasClip& clip) {
  Rasterizer r = rasterizer(clip);
  r.line(from, to, pen);
  drawn(r.painted());
}

void ImageSurface::rectangle(Rect rect, const TPen& pen, const TBrush& brush, const CanvasClip& clip) {
  Rasterizer r = rasterizer(clip);
  r.rectangle(rect, pen, brush);
  drawn(r.painted());
}

void ImageSurface::text(Point at, std::string_view text, const TFont& font, TColor background,
                        const CanvasClip& clip) {
  QString s = toQ(text);
  QFont f = toQFont(font);
  QFontMetrics m(f);
  // The sums are 64-bit because a position near the int limit plus the text's extent would
  // overflow an int.
  const Box box =
      intersect({at.x, at.y, std::int64_t(at.x) + m.horizontalAdvance(s), std::int64_t(at.y) + m.height()},
                {0, 0, image_.width(), image_.height()});
  if (box.empty())
    return;
  // the box meets the image, so the text's origin is within a text's extent of it: no coordinate overflows
  Rasterizer r = rasterizer(clip);
  r.box(box, background);
  QRegion shown(int(box.left), int(box.top), int(box.right - box.left), int(box.bottom - box.top));
  // QPainter knows nothing of the CanvasClip, so the covered rectangles are cut out of its region
  // by hand; otherwise the glyphs would be drawn where the rasterizer left the background out.
  const CanvasClip near = clip.within(box);
  for (const Rect& c : near.covered())
    shown -= QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
  QPainter p(&image_);
  p.setClipRegion(shown);
  p.setFont(f);
  p.setPen(toQColor(font.color));
  // drawText wants the baseline while at.y is the top of the text: top 10 with an ascent of 12
  // draws at 22.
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
  // Zero alpha marks a pixel that nothing has been drawn on, so the window's colour is the answer.
  if (qAlpha(c) == 0)
    return background_;
  return fromQColor(QColor::fromRgb(c));
}

CanvasWidget::CanvasWidget(ImageSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), surface_.image(), event->rect());
}

} // namespace tesmar::qt
