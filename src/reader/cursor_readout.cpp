/*
 * Finds which of five plot panels lies under a point and builds the text with the plot values
 * there, along with the position for it. Pixels become values through the scales kept for each
 * area: wspx is pixels per point across, wspy pixels per unit of height, counted from centr in
 * areas 2 to 5 and from the panel's top in area 1.
 */
#include "cursor_readout.hpp"

#include <array>
#include <cmath>

#include "platform/number_forms.hpp"

namespace tesmar::reader {
namespace {

std::string fixed(long double v, int decimals, const NumLocale& loc) {
  return floatToStrF(v, FloatFormat::Fixed, 15, decimals, loc);
}

// Round(v) as a text; a value no integer can hold is written as the formatting routines write it.
std::string roundedText(long double v, const NumLocale& loc) {
  // The limit lies just under 2^63, beyond which llround has no valid result. In the default
  // rounding mode nearbyint takes halves to the even neighbour, so 2.5 gives 2 where llround alone
  // would give 3.
  if (std::isfinite(v) && std::fabs(v) < 9.2e18L)
    return std::to_string(std::llround(std::nearbyint(v)));
  return floatToStr(v, loc);
}

const Control& areaPanel(const TForm2& Form2, int area) {
  // The null slot lets the area number serve as the index; area must be 1 to 5.
  const std::array<const Control*, 6> panels{nullptr,       &Form2.Panel1, &Form2.Panel2,
                                             &Form2.Panel3, &Form2.Panel4, &Form2.Panel5};
  return *panels[std::size_t(area)];
}

bool over(const Rect& r, Point p, bool belowTop) {
  const bool yIn = belowTop ? r.top < p.y : r.top <= p.y;
  return r.left <= p.x && p.x <= r.right && yIn && p.y <= r.bottom;
}

} // namespace

Readout cursorReadout(const TForm2& Form2, const PlotState& plots, const FeatureHeader& h, Point p,
                      const NumLocale& loc) {
  Readout out;
  for (int area = 1; area <= 5; ++area) {
    const Rect r = areaPanel(Form2, area).windowRect();
    // Area 1 leaves out its top pixel row because dy would be 0 there, and the frequency divides
    // by dy.
    if (!over(r, p, area == 1))
      continue;
    if (!plots.scaled[std::size_t(area)])
      return out;
    out.shown = true;
    out.area = area;
    const long double wspx = plots.wspx[std::size_t(area)];
    const long double wspy = plots.wspy[std::size_t(area)];
    const long double centr = plots.centr[std::size_t(area)];
    const long double rate = h.rate;
    const long double dCount = h.d_count;
    std::int64_t pt = std::llround(std::nearbyint((p.x - r.left) / wspx));
    const long double y = p.y;
    out.at = {r.left + 10, r.top + 2};
    switch (area) {
    case 1: {
      // the strip's x counts events: each is pJump samples after the one before
      const long double dy = y - r.top;
      out.at.y = r.bottom - 16;
      // With pJump 100 and rate 8000, event 40 lies at 0.50s; with wspy 10, a dy of 50 reads
      // 5.000ms=200Hz.
      out.text = std::to_string(pt) + "=" + fixed(pt * (long double)h.paramRec.pJump / rate, 2, loc) + "s, " +
                 fixed(dy / wspy, 3, loc) + "ms=" + roundedText(1000 * wspy / dy, loc) + "Hz";
      break;
    }
    case 2:
      out.text = std::to_string(pt) + ",  " + fixed(1000 * pt / rate, 2, loc) + "ms, " +
                 roundedText(-(y - centr) / wspy, loc);
      break;
    case 3:
    case 5:
      // Points past the middle stand for negative frequencies: with d_count 1024 and rate 8000,
      // point 768 becomes -256 and reads -2000Hz, while 512 stays at 4000Hz.
      if (pt / dCount > 0.5L)
        pt -= h.d_count;
      out.text = std::to_string(pt) + ",  " + fixed(rate * pt / dCount, 0, loc) + "Hz, " +
                 fixed(-(y - centr) / wspy, 2, loc) + (area == 5 ? " rad" : "");
      if (area == 5)
        out.at.y = r.top;
      break;
    case 4:
      if (pt > h.d_count / 2)
        pt -= h.d_count;
      out.text = std::to_string(pt) + "pt.,  " + fixed(1000 * pt / rate, 2, loc) +
                 "ms=" + fixed(rate / pt, 2, loc) + "Hz. " +
                 " Cepstr. ampl.=" + roundedText(-(y - centr) / wspy, loc);
      break;
    }
    return out;
  }
  return out;
}

} // namespace tesmar::reader
