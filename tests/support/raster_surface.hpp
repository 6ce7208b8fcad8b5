#pragma once
// The headless canvas surface: a display list of everything drawn, and the platform's rasterizer for lines
// and rectangles so that tests can read pixels back. Texts fill their box with the background colour; their
// glyphs are not drawn. Character metrics are fixed (FixedTextMetrics), the same for the canvas and for the
// labels of the headless windows.
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/raster.hpp"
#include "platform/text_metrics.hpp"

namespace tesmar {

// A character is round(0.55 x |font height|) wide and a line round(1.2 x |font height|) high; a text of
// several lines is as wide as its widest line.
class FixedTextMetrics : public TextMetrics {
public:
  Size textExtent(std::string_view text, const TFont& font) const override;
};

struct DrawOp {
  enum class Kind { Line, Rectangle, Text } kind;
  Point a;
  Point b;
  TColor color = 0; // pen colour, or font colour for a text
  TColor fill = 0;  // brush colour, or text background
  int width = 1;    // pen width
  std::string text;
  TFont font;
};

class RasterSurface : public CanvasSurface {
public:
  RasterSurface(int width, int height, TColor background);

  void line(Point from, Point to, const TPen& pen, const CanvasClip& clip) override;
  void rectangle(Rect r, const TPen& pen, const TBrush& brush, const CanvasClip& clip) override;
  void text(Point at, std::string_view text, const TFont& font, TColor background,
            const CanvasClip& clip) override;
  Size textExtent(std::string_view text, const TFont& font) override;
  TColor pixel(Point p) override;

  const std::vector<DrawOp>& ops() const { return ops_; }
  void clearOps() { ops_.clear(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The texts drawn, in order.
  std::vector<std::string> texts() const;

private:
  Rasterizer::Fill filler();
  int width_;
  int height_;
  std::vector<TColor> pixels_;
  std::vector<DrawOp> ops_;
  FixedTextMetrics metrics_;
};

} // namespace tesmar
