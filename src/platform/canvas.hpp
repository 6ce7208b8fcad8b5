#pragma once
// A window's canvas: the drawing state of the window library (pen, brush, font, pen position) over a
// surface that a backend provides (a back buffer the Qt window paints, or the headless display list).
// Drawing follows the window library: a line excludes its end point, a rectangle covers left..right-1 and
// top..bottom-1 with its outline in the pen colour and its inside in the brush colour, and text is written
// on an opaque background of the brush colour.
#include <string>
#include <string_view>

#include "geometry.hpp"

namespace tesmar {

struct TFont {
  std::string name = "Tahoma";
  int height = -11; // negative: the character height in pixels, as the window library stores it
  TColor color = colors::clWindowText;
  bool bold = false;

  // Size in points at 96 pixels per inch.
  int Size() const;
  void setSize(int points);
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TPen {
  TColor color = colors::clBlack;
  int width = 1;
};

struct TBrush {
  TColor color = colors::clWhite;
};

// What a pixel read outside the surface gives, as the window library does.
constexpr TColor invalidColor = 0xFFFFFFFF;

class CanvasSurface {
public:
  virtual ~CanvasSurface() = default;
  virtual void line(Point from, Point to, const TPen& pen) = 0;
  virtual void rectangle(Rect r, const TPen& pen, const TBrush& brush) = 0;
  virtual void text(Point at, std::string_view text, const TFont& font, TColor background) = 0;
  virtual Size textExtent(std::string_view text, const TFont& font) = 0;
  virtual TColor pixel(Point p) = 0;
};

class Canvas {
public:
  TPen Pen;
  TBrush Brush;
  TFont Font;

  void setSurface(CanvasSurface* surface) { surface_ = surface; }
  CanvasSurface* surface() const { return surface_; }

  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);
  void Rectangle(int left, int top, int right, int bottom);
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TColor Pixel(int x, int y);
  Point PenPos() const { return penPos_; }
  void setPenPos(Point p) { penPos_ = p; }

private:
  CanvasSurface* surface_ = nullptr; // none until a backend shows the window: drawing is then lost
  Point penPos_;
};

} // namespace tesmar
