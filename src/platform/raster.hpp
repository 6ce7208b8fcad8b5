#pragma once
// The pixels of the window library's shapes, the same for every canvas surface, so that a plot reads back
// the same pixels on each. A line is Bresenham's walk from its start point, the end point left out; a pen
// wider than one pixel covers a square of its width around each pixel of the walk. A rectangle covers
// left..right-1 and top..bottom-1 with the pen colour and, a pen's width inside, with the brush colour.
//
// Every shape is cut to the surface first, in 64-bit arithmetic: nothing is written outside the surface, no
// coordinate a caller may pass overflows, and the time a shape takes is that of its pixels on the surface,
// however far beyond it the shape reaches. The pixels land as horizontal runs of one colour, each inside the
// surface and outside the canvas clip.
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "canvas.hpp"

namespace tesmar {

class Rasterizer {
public:
  // fill(y, left, right, colour) paints the pixels left..right-1 of row y.
  using Fill = std::function<void(int y, int left, int right, TColor colour)>;
  Rasterizer(Size surface, const CanvasClip& clip, Fill fill);

  void line(Point from, Point to, const TPen& pen);
  void rectangle(Rect r, const TPen& pen, const TBrush& brush);
  // A filled box of one colour (a text's background).
  void box(const Box& b, TColor colour);
  // The bounding box of every pixel painted so far; empty when none was.
  const Box& painted() const { return painted_; }

private:
  void fill(const Box& b, TColor colour, const CanvasClip& clip);
  void grow(const Box& run);
  Box surface_;
  const CanvasClip& clip_;
  Fill fill_;
  Box painted_;
};

// The offset of a pen's square from the pixel it is drawn at (the square spans the pen's width from there).
constexpr std::int64_t penOffset(int penWidth) {
  return -(std::int64_t(penWidth) - 1) / 2;
}

// Calls plot(x, y) for the pixels of the line's walk that lie inside `area`, in the order of the walk, and
// for no others: the walk starts where the line enters the area. Pixel k of the walk (k = 0 .. n-1, n the
// longer of the two spans) is k steps along the longer axis and floor((2mk + n) / 2n) steps along the
// shorter one (m its span), which is exactly where the step-by-step walk puts it.
template <class Plot> void linePixels(Point from, Point to, const Box& area, Plot plot) {
  using I = std::int64_t;
  using Wide = __int128; // 2 x span x offset needs 66 bits for the widest lines
  const I a = std::llabs(I(to.x) - from.x), b = std::llabs(I(to.y) - from.y);
  const I n = std::max(a, b);
  if (n == 0 || area.empty())
    return;
  const bool xMajor = a >= b;
  const I m = xMajor ? b : a;
  const I major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const I majorStep = (xMajor ? to.x > from.x : to.y > from.y) ? 1 : -1;
  const I minorStep = (xMajor ? to.y > from.y : to.x > from.x) ? 1 : -1;
  // the offsets t (origin + step x t inside lo..hi-1), half-open
  auto offsets = [](I origin, I step, I lo, I hi) {
    return step > 0 ? std::pair<I, I>{lo - origin, hi - origin}
                    : std::pair<I, I>{origin - hi + 1, origin - lo + 1};
  };
  auto ceilDiv = [](Wide p, Wide q) { // q > 0
    Wide d = p / q;
    return d * q != p && p > 0 ? d + 1 : d;
  };
  auto [kLo, kHi] =
      offsets(major0, majorStep, xMajor ? area.left : area.top, xMajor ? area.right : area.bottom);
  kLo = std::max<I>(kLo, 0);
  kHi = std::min<I>(kHi, n);
  auto [fLo, fHi] =
      offsets(minor0, minorStep, xMajor ? area.top : area.left, xMajor ? area.bottom : area.right);
  if (m == 0) {
    if (fLo > 0 || fHi <= 0)
      return;
  } else {
    // f(k) >= fLo exactly when k >= ceil((2n fLo - n) / 2m); f(k) < fHi exactly when k < ceil((2n fHi - n) /
    // 2m)
    kLo = I(std::max<Wide>(kLo, ceilDiv(Wide(2) * n * fLo - n, Wide(2) * m)));
    kHi = I(std::min<Wide>(kHi, ceilDiv(Wide(2) * n * fHi - n, Wide(2) * m)));
  }
  if (kLo >= kHi)
    return;
  const Wide start = Wide(2) * m * kLo + n;
  I f = I(start / (Wide(2) * n));
  I rest = I(start % (Wide(2) * n));
  for (I k = kLo; k < kHi; ++k) {
    I major = major0 + majorStep * k, minor = minor0 + minorStep * f;
    if (xMajor)
      plot(int(major), int(minor));
    else
      plot(int(minor), int(major));
    rest += 2 * m;
    if (rest >= 2 * n) {
      rest -= 2 * n;
      ++f;
    }
  }
}

} // namespace tesmar
