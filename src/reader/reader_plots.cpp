#include "reader_plots.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "platform/checked.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::reader {
namespace {

constexpr TColor olive = 0x008080;
constexpr TColor lime = 0x00FF00;
constexpr TColor green = 0x008000;
constexpr TColor red = 0x0000FF;
constexpr TColor yellow = 0x00FFFF;

// The x description under each area's frame.
constexpr std::array<std::string_view, 6> xDescriptions{
    "", "     Time points", "Time points", "Frequency FFT points", "FFT time points", "FFT time points"};

// A window coordinate computed in reals, rounded halves to even. A value that is no number gives nothing; one
// beyond any window is held far outside it, where the canvas cuts it off.
std::optional<int> px(long double v) {
  if (std::isnan(v))
    return std::nullopt;
  return int(roundHalfEven(std::clamp<long double>(v, -1e9L, 1e9L)));
}

int rounded(long double v) {
  return px(v).value_or(0);
}

struct Area {
  int number;
  Rect r; // the panel's rectangle in the window
  int width() const { return r.right - r.left; }
  int height() const { return r.bottom - r.top; }
};

Area areaOf(DataReader& dr, int n) {
  return {n, plotPanel(dr.ctx.Form2, n).windowRect()};
}

void pump(DataReader& dr) {
  dr.ctx.platform.pump();
}

void line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// The character height of the canvas font in pixels, kept negative by the window library.
int fontHeight(const Canvas& c) {
  return std::abs(c.Font.height);
}

// The y axis: its ticks from the zero line (or, for a half axis read downward, from the top), numbered
// where they have moved more than a character's height since the last number.
void yTicks(DataReader& dr, const Area& a, int sign, long double stretch, int decimals, bool half,
            bool revers) {
  Canvas& c = dr.ctx.Form2.canvas();
  const int H = fontHeight(c);
  const int s = c.Font.Size();
  const int n = a.height() / 16;
  const int centr = dr.plots.centr[a.number];
  int d = 0;
  int y = half && revers ? a.r.top : centr;
  for (int i = 1; i <= n; ++i) {
    const int prev = y;
    if (half && revers)
      y = a.r.top + sign * rounded((long double)i * a.height() / n);
    else if (half)
      y = centr - sign * rounded((long double)i * a.height() / n);
    else
      y = centr - sign * rounded((long double)i * a.height() / (2.0L * n));
    d += half && revers ? prev - y : y - prev;
    line(c, a.r.left - 3, y, a.r.left, y);
    pump(dr);
    if (sign * d < -H) {
      const long double value = i * stretch / n * sign;
      const std::string text = padLeft(
          floatToStrF(value, FloatFormat::Fixed, 8, std::clamp(decimals, 0, 18), dr.ctx.platform.locale()),
          7);
      c.TextOut(a.r.left - 6 * s, y - H, text);
      line(c, a.r.left - 5, y, a.r.left + 1, y);
      pump(dr);
      d = 0;
    }
  }
}

// One frame with its y axis; sets the area's scales. An area without a finite scale gets no frame.
void DataFrame(DataReader& dr, const Area& a, std::uint32_t xStretch, long double stretch, int decimals,
               bool half, bool revers) {
  PlotState& ps = dr.plots;
  const int n = a.number;
  if (xStretch == 0 || !(stretch > 0) || !std::isfinite(stretch))
    return;
  if (half) {
    ps.centr[n] = a.r.bottom;
    ps.wspy[n] = double(a.height() / stretch);
  } else {
    ps.centr[n] = rounded(a.r.top + a.height() / 2.0L);
    ps.wspy[n] = double(a.height() * 0.5L / stretch);
  }
  ps.wspx[n] = double(a.width()) / xStretch;
  ps.scaled[n] = true;

  Canvas& c = dr.ctx.Form2.canvas();
  const int H = fontHeight(c);
  const int s = c.Font.Size();
  c.Pen.color = colors::clBlack;
  c.Rectangle(a.r.left - 16 - 5 * s, a.r.top - 5, a.r.right + 5, a.r.bottom + H + 10);
  pump(dr);
  c.Pen.color = colors::clWhite;
  pump(dr);
  c.Rectangle(a.r.left, a.r.top, a.r.right, a.r.bottom + 2);
  pump(dr);
  line(c, a.r.left, ps.centr[n], a.r.right, ps.centr[n]);
  pump(dr);
  yTicks(dr, a, 1, stretch, decimals, half, revers);
  if (!half)
    yTicks(dr, a, -1, stretch, decimals, half, revers);
  c.MoveTo(a.r.left, ps.centr[n]);
  c.TextOut(a.r.left, a.r.bottom + 14, xDescriptions[std::size_t(n)]);
  pump(dr);
}

// The x axis: 21 ticks over the range, every second one numbered from Xrefr on.
void HorizTic(DataReader& dr, const Area& a, std::uint32_t xStretch, std::uint32_t Xrefr, int Yrefr) {
  Canvas& c = dr.ctx.Form2.canvas();
  const int H = fontHeight(c);
  const long double d = xStretch / 20.0L;
  for (int i = 0; i <= 20; ++i) {
    const long long k = std::llround(std::nearbyint(i * d));
    const int x = rounded(k * (long double)dr.plots.wspx[a.number] + a.r.left);
    line(c, x, Yrefr, x, Yrefr + (i % 2 == 1 ? 6 : 8));
    if (i % 2 == 0) {
      pump(dr);
      c.TextOut(x, Yrefr - 6 + H, std::to_string(Xrefr + k));
    }
    pump(dr);
  }
}

// Erases an area for its next curve.
void eraseArea(Canvas& c, const Area& a) {
  c.Pen.color = colors::clWhite;
  c.Rectangle(a.r.left, a.r.top, a.r.right, a.r.bottom + 2);
  c.Pen.color = olive;
  line(c, a.r.right, a.r.top, a.r.right, a.r.bottom);
  c.Pen.color = lime;
}

// The zero line when it lies in the area, then the pen at its start in the curve's colour.
void zeroLine(DataReader& dr, const Area& a, bool inside, TColor chartColor) {
  Canvas& c = dr.ctx.Form2.canvas();
  const int centr = dr.plots.centr[a.number];
  if (inside) {
    c.Pen.color = colors::clWhite;
    line(c, a.r.left, centr, a.r.right, centr);
  }
  c.MoveTo(a.r.left, centr);
  c.Pen.color = chartColor;
  pump(dr);
}

// The point of value v at position k of an area's curve; clipped curves stay inside the area.
std::optional<Point> curvePoint(DataReader& dr, const Area& a, std::size_t k, long double v, float scaler,
                                bool clip) {
  const PlotState& ps = dr.plots;
  const std::optional<int> x = px(k * (long double)ps.wspx[a.number] + a.r.left);
  std::optional<int> y = px(ps.centr[a.number] - v * ps.wspy[a.number] * scaler);
  if (!x || !y)
    return std::nullopt;
  return Point{*x, clip ? std::clamp(*y, a.r.top, a.r.bottom) : *y};
}

void lineTo(Canvas& c, std::optional<Point> p) {
  if (p)
    c.LineTo(p->x, p->y);
}

// The wave: samples packed two to an item, the low half first; erased for every curve, always clipped.
void OscDraw(DataReader& dr, const Area& a, float scaler, std::span<const Item> y, std::uint32_t count,
             TColor chartColor) {
  Canvas& c = dr.ctx.Form2.canvas();
  plotPanel(dr.ctx.Form2, a.number).Hide();
  eraseArea(c, a);
  const int centr = dr.plots.centr[a.number];
  zeroLine(dr, a, a.r.top < centr && centr < a.r.bottom, chartColor);
  const std::size_t items = std::min<std::size_t>((std::size_t(count) + 1) / 2, y.size());
  if (items == 0)
    return;
  auto sample = [&](std::size_t k) {
    const TsingInt pair = singInt(y[k / 2]);
    return curvePoint(dr, a, k, k % 2 == 0 ? pair.lo : pair.hi, scaler, true);
  };
  if (const std::optional<Point> first = sample(0))
    c.MoveTo(first->x, first->y);
  for (std::size_t i = 0; i < items; ++i) {
    lineTo(c, sample(2 * i));
    lineTo(c, sample(2 * i + 1));
    pump(dr);
  }
}

// A vertical marker over an area at x point `point`.
void T0Line(DataReader& dr, const Area& a, long double point, TColor lineColor) {
  Canvas& c = dr.ctx.Form2.canvas();
  const int x = rounded(point * dr.plots.wspx[a.number] + a.r.left);
  c.Pen.color = lineColor;
  line(c, x, a.r.top, x, a.r.bottom);
}

// The pitch period in samples, where the event has a pitch the marker can stand at.
std::optional<std::uint16_t> pitchPoint(std::int32_t rate, float F0) {
  if (!(F0 > 0) || !std::isfinite(F0))
    return std::nullopt;
  const long double period = std::nearbyint((long double)rate / F0);
  if (!(period >= 0 && period <= 65535))
    return std::nullopt;
  return std::uint16_t(period);
}

// Spectra, cepstra and angles: values 0..count, one real each.
void SpcDraw(DataReader& dr, const Area& a, float scaler, std::span<const Item> y, std::uint32_t count,
             TColor chartColor, bool clip, float F0) {
  Canvas& c = dr.ctx.Form2.canvas();
  bool& clear = dr.plots.clear[a.number];
  plotPanel(dr.ctx.Form2, a.number).Hide();
  if (clear) {
    eraseArea(c, a);
    clear = false;
  }
  const int centr = dr.plots.centr[a.number];
  zeroLine(dr, a, a.r.top <= centr && centr <= a.r.bottom, chartColor);
  const std::size_t values = std::min<std::size_t>(std::size_t(count) + 1, y.size());
  bool started = false;
  for (std::size_t k = 0; k < values; ++k) {
    const std::optional<Point> p = curvePoint(dr, a, k, itemReal(y[k]), scaler, clip);
    if (!p)
      continue;
    if (!started) {
      c.MoveTo(p->x, p->y);
      started = true;
      continue;
    }
    c.LineTo(p->x, p->y);
    pump(dr);
  }
  // The cepstra show where the event's pitch period and the cepstral point lie; an event without a pitch
  // shows neither.
  if (a.number == 4) {
    if (const std::optional<std::uint16_t> pitch = pitchPoint(header(dr).rate, F0)) {
      T0Line(dr, a, *pitch, green);
      T0Line(dr, a, header(dr).cpstrPoint, colors::clWhite);
    }
  }
}

// A changed category-1 value written above the T0 trace at the pen, in yellow; the pen stays where it was.
void T0annotate(DataReader& dr, const Area& a, TColor chartColor, std::uint8_t zn2) {
  Canvas& c = dr.ctx.Form2.canvas();
  std::uint8_t& zn1 = dr.plots.zn1;
  if (zn2 == zn1)
    return;
  const Point p = c.PenPos();
  const TColor fontColor = c.Font.color;
  c.Pen.color = yellow;
  c.Font.color = yellow;
  c.TextOut(p.x - 8, a.r.top + 2, std::string(1, char(zn2)));
  line(c, p.x - 1, a.r.top + 2, p.x, a.r.top + 24);
  c.MoveTo(p.x, p.y);
  c.Font.color = fontColor;
  zn1 = zn2;
  c.Pen.color = chartColor;
}

} // namespace

Panel& plotPanel(TForm2& Form2, int area) {
  std::array<Panel*, 6> panels{nullptr,       &Form2.Panel1, &Form2.Panel2,
                               &Form2.Panel3, &Form2.Panel4, &Form2.Panel5};
  if (area < 1 || area > 5)
    throw RangeError("no plot area " + std::to_string(area));
  return *panels[std::size_t(area)];
}

void DataFrames(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  dr.plots.scaled.fill(false);
  dr.ctx.Form2.canvas().Font.height = -9;
  const TpanelDecHalfRev& t0 = h.F0panelDecHalfRev;
  DataFrame(dr, areaOf(dr, 1), h.x1range, h.F0Count * 1000.0L / (2.0L * h.rate), t0.rDecimals, t0.rHalf,
            t0.rRev);
  std::array<bool, 256> framed{};
  for (const TdrawingsParam& p : h.drawingsArr) {
    if (framed[p.rPanelNbr])
      continue;
    const bool drawn = p.rPanelNbr >= 2 && p.rPanelNbr <= 5;
    if (!drawn) {
      framed[p.rPanelNbr] = true;
      continue;
    }
    const Area a = areaOf(dr, p.rPanelNbr);
    DataFrame(dr, a, p.xrange, p.yrange, p.rDecimals, p.rHalf, p.rRev);
    if (!dr.plots.scaled[a.number])
      continue; // a stream without a range leaves the area to the next stream drawn there
    HorizTic(dr, a, p.xrange, 0, a.r.bottom);
    framed[p.rPanelNbr] = true;
  }
}

void setClearFlags(DataReader& dr) {
  for (int n = 2; n <= 5; ++n)
    dr.plots.clear[std::size_t(n)] = true;
}

void showGraph(DataReader& dr, std::uint32_t s, float scaler, std::span<const Item> analysis, float F0) {
  TForm2& Form2 = dr.ctx.Form2;
  const TdrawingsParam& p = header(dr).drawingsArr.at(s);
  const int n = p.rPanelNbr;
  if (n < 2 || n > 5 || !Form2.CheckBox1.Checked() || !dr.plots.scaled[std::size_t(n)])
    return;
  const Area a = areaOf(dr, n);
  const TColor color = TColor(p.chartColor);
  if (n == 2)
    OscDraw(dr, a, scaler, analysis, p.xrange, color);
  else
    SpcDraw(dr, a, scaler, analysis, p.xrange, color, (n == 3 ? Form2.CheckBox4 : Form2.CheckBox5).Checked(),
            F0);
}

void T0plot(DataReader& dr, std::uint32_t iw, float F0, std::uint8_t zn2) {
  if (!dr.plots.scaled[1])
    return;
  TForm2& Form2 = dr.ctx.Form2;
  Canvas& c = Form2.canvas();
  const Area a = areaOf(dr, 1);
  const double wspx1 = dr.plots.wspx[1];
  c.Pen.color = lime;
  const int x = int(std::llround(std::nearbyint((long double)iw * wspx1)) % std::max(a.width(), 1));
  if (x == 0) {
    dr.plots.zn1 = 0;
    HorizTic(dr, a, header(dr).x1range, iw, a.r.bottom);
    Form2.Panel9.setLeft(a.r.left + 1);
    c.Pen.color = colors::clWhite;
    line(c, a.r.right, a.r.top, a.r.right, a.r.bottom);
    c.Pen.color = red;
    line(c, a.r.right + 4, a.r.top - 5, a.r.right + 4, a.r.bottom + 10);
    c.Pen.color = lime;
    pump(dr);
  }
  pump(dr);
  Form2.Panel9.setLeft(a.r.left + x + 5);
  pump(dr);
  if (F0 > 0 && std::isfinite(F0)) {
    const int y = rounded(1000.0L / F0 * dr.plots.wspy[1] + a.r.top);
    line(c, a.r.left + x + 1, y, a.r.left + x + 5, y);
  } else {
    c.MoveTo(a.r.left + x + 5, a.r.top);
  }
  T0annotate(dr, a, c.Pen.color, zn2);
}

} // namespace tesmar::reader
