#pragma once
// A window's canvas as a back buffer: everything the program draws goes into a QImage, which an overlay
// widget above the window's controls paints. Untouched pixels are transparent, so the controls show through,
// and read back as the window's colour. Drawing follows the window library: a line excludes its end point,
// a rectangle covers left..right-1 and top..bottom-1, text has an opaque background of the brush colour.
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/canvas.hpp"

namespace tesmar::qt {

class ImageSurface : public CanvasSurface {
public:
  explicit ImageSurface(QSize size = {});

  void line(Point from, Point to, const TPen& pen) override;
  void rectangle(Rect r, const TPen& pen, const TBrush& brush) override;
  void text(Point at, std::string_view text, const TFont& font, TColor background) override;
  Size textExtent(std::string_view text, const TFont& font) override;
  TColor pixel(Point p) override;

  // Grows the buffer (never shrinks it, so nothing drawn is lost when the window becomes smaller).
  void ensureSize(QSize size);
  const QImage& image() const { return image_; }
  void setBackground(TColor color) { background_ = color; }
  // Told of every area drawn, so that the overlay repaints it.
  void setOnDrawn(std::function<void(const QRect&)> onDrawn) { onDrawn_ = std::move(onDrawn); }

private:
  void drawn(const QRect& area);
  QImage image_;
  TColor background_ = 0;
  std::function<void(const QRect&)> onDrawn_;
};

// Paints a surface's image above its siblings; the mouse passes through it to the controls below.
class CanvasOverlay : public QWidget {
public:
  CanvasOverlay(ImageSurface& surface, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  ImageSurface& surface_;
};

} // namespace tesmar::qt
