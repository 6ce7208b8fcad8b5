/*
 * Chooses the colours of the step plots' curves and draws their single segments. curvesColors
 * reads the category boxes and fills ctx.plots.cls, from which it then paints the legends.
 * IRdrawingsSwitch stores one of two segment routines with the same signature in
 * ctx.mainPlots.IRdrawings. Both carry the curve on through prevY, so segments must be drawn from
 * left to right.
 */
#include "plot_curves.hpp"

#include <array>
#include <cmath>

#include "main/state/program_context.hpp"
#include "plot_draw.hpp"

namespace tesmar::mainwin::plots {

namespace {

constexpr std::array<TColor, 9> runColors{0x00000000, 0x00FFFFFF, 0x00FF0000, 0x00FF00FF, 0x0000FFFF,
                                          0x00808000, 0x000000FF, 0x00FFFF00, 0x0000FF00};
constexpr std::array<TColor, 4> fixedColors{0x00FF0000, 0x000000FF, 0x00008000, 0x0000FFFF};

// The two rows of category legends, categories 1 to 4.
std::array<Label*, 8> legends(Tform1& f) {
  // The order matters: curvesColors takes the category of a label from its index modulo 4.
  return {&f.Label71, &f.Label72, &f.Label73, &f.Label149, &f.Label57, &f.Label58, &f.Label59, &f.Label153};
}

} // namespace

TColor GetColor(std::uint32_t i) {
  return i < runColors.size() ? runColors[i] : colors::clBlack;
}

// Characters up to the space are shown by their code, so a space gives #32 and a zero byte #0. The
// unsigned cast keeps codes above 127 from turning negative and being shown that way.
std::string cathShow(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code > 32 ? std::string(1, c) : "#" + std::to_string(code);
}

TColor fixedCurveColor(int k) {
  return fixedColors.at(std::size_t(k - 1));
}

// k runs from 1 to 4; at() throws for any other value, 0 included, because k - 1 then wraps to a
// huge index.
CheckBox& cathBox(Tform1& f, int k) {
  const std::array<CheckBox*, 4> boxes{&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox28};
  return *boxes.at(std::size_t(k - 1));
}

void curvesColors(ProgramContext& ctx, std::string_view) {
  Tform1& f = ctx.form1;
  engine::StepPlots& p = ctx.plots;
  int n = 0, checked = 0;
  for (int k = 1; k <= 4; ++k)
    if (cathBox(f, k).Checked()) {
      ++n;
      checked = k;
    }
  // One checked box gives the curve a colour that changes from run to run; none or several give
  // the fixed category colours.
  if (n == 1) {
    p.singleClass = true;
    // This is tested before ovrGraphs can check the box below, so a first overlaid run still
    // starts from black entries. With the box already on, the other categories keep their colours.
    if (!f.CheckBox10.Checked())
      p.cls.fill(colors::clBlack);
    const std::uint8_t run = ctx.collection.perfCounter;
    const TColor c = GetColor(run % 9);
    p.cls[std::size_t(checked - 1)] = c;
    p.cls[4] = c;
    if (ctx.mainWindow.ovrGraphs)
      f.CheckBox10.setChecked(true);
    f.Label56.setCaption("Distortion; curve nbr:");
    ctx.platform.pump();
    Canvas& canvas = f.canvas();
    const TFont saved = canvas.Font;
    canvas.Font.color = c;
    canvas.Font.bold = true;
    const double L = double(f.Label56.Caption().size());
    // The number goes to the right of the caption, whose width is estimated from its length, so
    // the caption must be set first. Successive runs move 20 pixels on and start again after nine:
    // run 10 uses colour 1 and an offset of 20.
    const double x = f.Label56.Left() + (run % 9) * 20 + std::nearbyint(f.Label56.Font().Size() * L / 1.35);
    textOut(canvas, x, f.Label56.Top(), std::to_string(run));
    canvas.Font = saved;
  } else {
    p.singleClass = false;
    for (int k = 1; k <= 4; ++k)
      p.cls[std::size_t(k - 1)] = fixedCurveColor(k);
    p.cls[4] = colors::clBlack;
    f.Label56.setCaption("Mean distortion (average distances over tree leaves)");
    f.Label56.setColor(f.Label64.Color());
  }
  const std::array<Label*, 8> labels = legends(f);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    Label& l = *labels[i];
    const TColor c = p.cls[i % 4];
    l.setColor(c);
    l.setFontColor(c == 0x00000000 || c == 0x00FF0000 ? colors::clWhite : colors::clBlack);
  }
  ctx.platform.pump();
  // The request is used up by this call, whichever branch ran.
  ctx.mainWindow.ovrGraphs = false;
}

// Needs y1 != y2. The clipped routine meets this by asking for a crossing only when the two ends
// lie on different sides of the edge.
double interX(double x1, double x2, double y, double y1, double y2) {
  return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}

void IRdrawings_noClipping(ProgramContext&, Panel& panel, Canvas& canvas, std::uint16_t, double prevX,
                           double currX, double& prevY, double currY, double wspy, double topHeight,
                           TColor lineColor) {
  const Edges e = edges(panel);
  canvas.Pen.color = lineColor;
  // The start is measured from the panel's bottom and the end from topHeight; they join up because
  // IRframe sets topHeight to that bottom.
  line(canvas, prevX, e.Bottom - prevY * wspy, currX, topHeight - currY * wspy);
  prevY = currY;
}

void IRdrawings_clipped(ProgramContext&, Panel& panel, Canvas& canvas, std::uint16_t, double prevX,
                        double currX, double& prevY, double currY, double wspy, double, TColor lineColor) {
  const Edges e = edges(panel);
  canvas.Pen.color = lineColor;
  const double p = e.Bottom - prevY * wspy;
  const double c = e.Bottom - currY * wspy;
  const double T = e.Top, B = e.Bottom;
  // Stored before the early returns, so the next segment starts from this value even when this one
  // is not drawn.
  prevY = currY;
  if (!finitePoint(prevX, p) || !finitePoint(currX, c))
    return;
  // Window y grows downward. With B = 200, a segment from (0, 250) to (10, 150) enters the panel
  // at x = 5. If both ends lie above T or both below B, no case applies and nothing is drawn.
  const auto crossing = [&](double edge) { return interX(prevX, currX, edge, p, c); };
  if (T <= p && p <= B)
    moveTo(canvas, prevX, p);
  else if (c >= T && p < T)
    moveTo(canvas, crossing(T), T);
  else if (c <= B && p > B)
    moveTo(canvas, crossing(B), B);
  if (currX > e.Right)
    return;
  if (T <= c && c <= B)
    lineTo(canvas, currX, c);
  else if (p > T && c < T)
    lineTo(canvas, crossing(T), T);
  else if (p < B && c > B)
    lineTo(canvas, crossing(B), B);
}

void IRdrawingsSwitch(ProgramContext& ctx) {
  // The box is read only here, so a change of it reaches the curves at the next call.
  ctx.mainPlots.IRdrawings = ctx.form1.CheckBox38.Checked() ? IRdrawings_clipped : IRdrawings_noClipping;
}

} // namespace tesmar::mainwin::plots
