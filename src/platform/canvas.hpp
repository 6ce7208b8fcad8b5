#pragma once
// A window's canvas: the drawing state of the window library (pen, brush, font, pen position) over a
// surface that a backend provides (a back buffer the Qt window paints, or the headless display list).
// Drawing follows the window library: a line excludes its end point, a rectangle covers left..right-1 and
// top..bottom-1 with its outline in the pen colour and its inside in the brush colour, and text is written
// on an opaque background of the brush colour.
//
// The canvas is the window's own surface, beneath its windowed controls: drawing is clipped by every control
// of the window that has a window of its own and is shown (edits, memos, group boxes, page controls,
// panels...), so a stroke that leaves a plot's frame goes beneath them. Labels and bevels are painted on the
// window itself and do not clip. A pixel read where such a control covers the canvas, or outside the
// surface, gives invalidColor.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.hpp"

namespace tesmar {

class Form;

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

// What a pixel read outside the canvas gives, as the window library does.
constexpr TColor invalidColor = 0xFFFFFFFF;

// A box of pixels, half-open (left..right-1, top..bottom-1), in 64-bit coordinates: any coordinate a caller
// passes, and any sum or difference of two, fits without overflow.
struct Box {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Box&, const Box&) = default;
};

Box intersect(const Box& a, const Box& b);
// A rectangle as a box, its corners in either order.
Box boxOf(Rect r);

// The parts of a window's client area that its canvas cannot draw on: the rectangles of its shown windowed
// controls.
class CanvasClip {
public:
  CanvasClip() = default;
  explicit CanvasClip(std::vector<Rect> covered) : covered_(std::move(covered)) {}
  const std::vector<Rect>& covered() const { return covered_; }
  bool covers(std::int64_t x, std::int64_t y) const;
  // Only the rectangles that meet `area`: a shape inside it then tests fewer of them.
  CanvasClip within(const Box& area) const;
  // Calls fn(y, left, right) for every horizontal run of the box's pixels that no rectangle covers. It tests
  // every rectangle on every row: give it the clip narrowed to the shape drawn.
  template <class Fn> void forEachRun(const Box& box, Fn fn) const;

private:
  std::vector<Rect> covered_;
};

class CanvasSurface {
public:
  virtual ~CanvasSurface() = default;
  virtual void line(Point from, Point to, const TPen& pen, const CanvasClip& clip) = 0;
  virtual void rectangle(Rect r, const TPen& pen, const TBrush& brush, const CanvasClip& clip) = 0;
  virtual void text(Point at, std::string_view text, const TFont& font, TColor background,
                    const CanvasClip& clip) = 0;
  virtual Size textExtent(std::string_view text, const TFont& font) = 0;
  virtual TColor pixel(Point p) = 0;
};

class Canvas {
public:
  // The canvas of `owner` (nothing clips the canvas of no window).
  explicit Canvas(const Form* owner = nullptr) : owner_(owner) {}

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
  const CanvasClip& clip() const;
  const Form* owner_;
  CanvasClip unclipped_;
  CanvasSurface* surface_ = nullptr; // none until a backend shows the window: drawing is then lost
  Point penPos_;
};

template <class Fn> void CanvasClip::forEachRun(const Box& box, Fn fn) const {
  if (box.empty())
    return;
  if (covered_.empty()) {
    for (std::int64_t y = box.top; y < box.bottom; ++y)
      fn(y, box.left, box.right);
    return;
  }
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    std::int64_t x = box.left;
    while (x < box.right) {
      // past every rectangle that covers x, then up to the next one that begins
      for (bool moved = true; moved;) {
        moved = false;
        for (const Rect& r : covered_)
          if (r.top <= y && y < r.bottom && r.left <= x && x < r.right) {
            x = r.right;
            moved = true;
          }
      }
      if (x >= box.right)
        break;
      std::int64_t next = box.right;
      for (const Rect& r : covered_)
        if (r.top <= y && y < r.bottom && r.left > x)
          next = std::min<std::int64_t>(next, r.left);
      fn(y, x, next);
      x = next;
    }
  }
}

} // namespace tesmar
