#pragma once
// A window's canvas as a back buffer: everything the program draws goes into a QImage, which the window's
// client area paints as its own background, beneath its controls (CanvasWidget). Untouched pixels are
// transparent, so the window's colour shows, and read back as that colour. Drawing follows the window
// library through the platform's rasterizer: a line excludes its end point, a rectangle covers left..right-1
// and top..bottom-1, text has an opaque background of the brush colour, and the windowed controls clip it.
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/canvas.hpp"
#include "platform/raster.hpp"

namespace tesmar::qt {

class ImageSurface : public CanvasSurface {
public:
  explicit ImageSurface(QSize size = {});

  void line(Point from, Point to, const TPen& pen, const CanvasClip& clip) override;
  void rectangle(Rect r, const TPen& pen, const TBrush& brush, const CanvasClip& clip) override;
  void text(Point at, std::string_view text, const TFont& font, TColor background,
            const CanvasClip& clip) override;
  Size textExtent(std::string_view text, const TFont& font) override;
  TColor pixel(Point p) override;

  // Grows the buffer (never shrinks it, so nothing drawn is lost when the window becomes smaller).
  void ensureSize(QSize size);
  const QImage& image() const { return image_; }
  void setBackground(TColor color) { background_ = color; }
  // Told of every area drawn, so that the window repaints it.
  void setOnDrawn(std::function<void(const QRect&)> onDrawn) { onDrawn_ = std::move(onDrawn); }

private:
  Rasterizer rasterizer(const CanvasClip& clip);
  void drawn(const Box& area);
  QImage image_;
  TColor background_ = 0;
  std::function<void(const QRect&)> onDrawn_;
};

// The client area of a window: its background, then the canvas's picture, then its controls above both.
class CanvasWidget : public QWidget {
public:
  explicit CanvasWidget(ImageSurface& surface, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  ImageSurface& surface_;
};

} // namespace tesmar::qt
