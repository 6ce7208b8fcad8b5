#pragma once
// The drawing steps every plot routine uses. Plots compute in double; a point with a coordinate of no finite
// value is left out (a line to it is not drawn and the pen stays), and far coordinates are held at the
// canvas's reach before they become integers, so no drawing throws, whatever the values.
#include <cstdint>
#include <string_view>

#include "platform/canvas.hpp"
#include "platform/controls.hpp"

namespace tesmar::mainwin::plots {

// A panel's rectangle in window pixels.
struct Edges {
  double Left, Top, Right, Bottom, Width, Height;
};
Edges edges(const Panel& panel);

// A coordinate as the canvas takes it: rounded, halves to even, and held within +-1e7.
int pixel(double v);
bool finitePoint(double x, double y);

void moveTo(Canvas& canvas, double x, double y);
void lineTo(Canvas& canvas, double x, double y);
void line(Canvas& canvas, double x1, double y1, double x2, double y2);
// A filled rectangle in the current pen and brush.
void rectangle(Canvas& canvas, double left, double top, double right, double bottom);
void textOut(Canvas& canvas, double x, double y, std::string_view text);

// The canvas font's height as the window library stores it (negative): text positions add or take it.
int fontH(const Canvas& canvas);

// Text of the plots: in the window's text colour on the current brush.
void plotText(Canvas& canvas, double x, double y, std::string_view text);

} // namespace tesmar::mainwin::plots
