#pragma once
// What the engine needs of the main window's step plots: the curve colours, the scale of each plot area and
// the state of the per-leaf curves. The frame routines of the plots set the scales; the engine, the run and
// the reports draw into the same plots with them, through the main window's hooks.
#include <array>
#include <cstdint>

#include "engine/events/event_store.hpp"
#include "platform/checked.hpp"
#include "platform/geometry.hpp"

namespace tesmar::engine {

// The scale of one plot area: pixels per x unit and per y unit, the window y of its base line, and the
// window y of its zero line for the plots that have one.
struct PlotScale {
  double wspx = 0;
  double wspy = 0;
  double topHeight = 0;
  std::int32_t centr = 0;
};

// The main window's plot areas: 2 distortion, 3 information radius, 4 recognition error (the step plots on
// Panel2, Panel3, Panel4) and 7 leaf cardinals.
constexpr int distortionPlot = 2;
constexpr int radiusPlot = 3;
constexpr int errorPlot = 4;

struct StepPlots {
  // cl1..cl4 the categories' curves, cl5 the distortion curve; the main window's curvesColors sets them.
  std::array<TColor, 5> cls{0x00FF0000, 0x000000FF, 0x00008000, 0x0000FFFF, 0x00000000};
  bool singleClass = false;
  // wspxN, wspyN, topHeightN, centrN of the main window's plot N.
  std::array<PlotScale, 8> scales{};

  // The per-leaf curves: points plotted so far, pixels per point, x of the previous and the current point,
  // and the previous y of each curve.
  std::uint16_t nodeCounter = 0;
  double NodeWspx = 0;
  double NodePrevX = 0;
  double nodeCurrX = 0;
  double NodePrevDistortion = 0;
  std::array<double, cathVariables> NodePrevIRcaths{};
  std::array<double, cathVariables> NodePrevErrcaths{};

  TColor cl(int i) const { return at(cls, i - 1); }
  PlotScale& scale(int plot) { return at(scales, plot); }
  const PlotScale& scale(int plot) const { return at(scales, plot); }
  double& NodePrevIRcath(int k) { return NodePrevIRcaths[cathIndex(k)]; }
  double& NodePrevErrcath(int k) { return NodePrevErrcaths[cathIndex(k)]; }
};

} // namespace tesmar::engine
