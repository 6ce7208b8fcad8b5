/*
 * Turns a plot's scale into tick marks and numbers on the form's canvas. The routines take the
 * panel's edges and the pixels per unit (wspx, wspy) that the caller has worked out, so the scale
 * must be set before they run. They leave the pen white, except VertLine, which puts the earlier
 * colour back.
 */
#include "plot_axes.hpp"

#include <cmath>

#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "plot_draw.hpp"

namespace tesmar::mainwin::plots {

void HorizTic(ProgramContext& ctx, Panel& panel, Canvas& canvas, std::uint32_t xStretch, double wspx,
              std::uint32_t k) {
  const Edges e = edges(panel);
  // The last tick lies at 20/21 of the range, not at its end: for xStretch 210 the ticks fall at
  // 0, 10 to 200 and the numbers at 0, 20 to 200. Below 21 the rounded positions repeat, and ticks
  // are drawn over one another.
  const double d = xStretch / 21.0;
  canvas.Pen.color = colors::clWhite;
  for (int i = 0; i <= 20; ++i) {
    const double at = std::nearbyint(i * d);
    const double x = e.Left + std::nearbyint(at * wspx);
    line(canvas, x, e.Bottom - 1, x, e.Bottom - 3);
    ctx.platform.pump();
    if (i % 2 == 0) {
      line(canvas, x, e.Bottom + 2, x, e.Bottom - 4);
      plotText(canvas, x + 1, e.Bottom + 1, uintStr(std::uint64_t(k + at)));
      ctx.platform.pump();
    }
  }
}

std::string tickNumber(double v, const NumLocale& loc) {
  std::string s = floatToStrF(v, FloatFormat::Fixed, 8, 9, loc);
  // Only the fixed form has zeros to spare: those of an exponent are part of the number.
  const bool fixed = s.find_first_of("eE") == std::string::npos;
  // The loop ends once the separator is gone, so the zeros of a whole number survive: 20.000000000
  // becomes 20 and 0.500000000 becomes 0.5.
  while (fixed && s.find(loc.decimalSeparator) != std::string::npos) {
    const char last = s.back();
    if (last != '0' && last != loc.decimalSeparator)
      break;
    s.pop_back();
  }
  return padLeft(s, 5);
}

void VertTicker(ProgramContext& ctx, Panel& panel, Canvas& canvas, double stretch, double wspy, double centr,
                int dir, int sgn) {
  if (stretch == 0 || !std::isfinite(stretch) || !std::isfinite(wspy) || !std::isfinite(centr))
    return;
  double S = std::fabs(stretch);
  // Beyond these no power of ten brings S to 1000..10000 within a double.
  if (S < 1e-300 || S > 1e300)
    return;
  int a = 0;
  if (S < 1000)
    while (S < 1000) {
      S *= 10;
      ++a;
    }
  else
    while (S > 10000) {
      S /= 10;
      --a;
    }
  const double mult = std::pow(10.0, a);
  double step = 0;
  double tickSpace = 0;
  bool found = false;
  // Tries about i fiftieths of S, cut down to a multiple of 50, until ticks are at least 5 pixels
  // apart. For a stretch of 10 over 200 pixels, wspy is 20, S 1000 and mult 100; i = 3 gives step
  // 50, which is 0.5 in plot units or 10 pixels.
  for (int i = 1; i <= 255 && !found; ++i) {
    step = 50 * std::floor(std::nearbyint(i * S / 50) / 50);
    tickSpace = std::nearbyint(wspy * step / mult);
    found = tickSpace >= 5;
  }
  if (!found)
    return;
  step /= mult;

  const Edges e = edges(panel);
  const int H = fontH(canvas);
  const double spacing = 2.0 * std::abs(H);
  double d = 0;
  double y = e.Top + 1;
  canvas.Pen.color = colors::clWhite;
  // The first tick outside the panel is still drawn; ticks lie at least 5 pixels apart.
  for (int i = 0; e.Top <= y && y <= e.Bottom; ++i) {
    y = e.Top + std::nearbyint(centr - dir * i * step * wspy);
    line(canvas, e.Left, y, e.Left + 3, y);
    // Only ticks at least two font heights after the last numbered one get a number and a longer
    // mark. With H = -11 and ticks 10 pixels apart, that is every third tick.
    if (d >= spacing || d == 0) {
      plotText(canvas, e.Left - 22, y - H, tickNumber(dir * sgn * i * step, ctx.platform.locale()));
      line(canvas, e.Left - 1, y, e.Left + 5, y);
      d = 0;
      ctx.platform.pump();
    }
    d += tickSpace;
    ctx.platform.pump();
  }
}

void VertLine(Panel& panel, Canvas& canvas, TColor cl, double currX, double currY) {
  const Edges e = edges(panel);
  const TColor saved = canvas.Pen.color;
  canvas.Pen.color = cl;
  line(canvas, currX, e.Bottom, currX, e.Top);
  moveTo(canvas, currX, currY);
  canvas.Pen.color = saved;
}

} // namespace tesmar::mainwin::plots
