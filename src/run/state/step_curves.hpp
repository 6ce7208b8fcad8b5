#pragma once
// The last point of each step curve (distortion, information radius and recognition error per category):
// the frames set the start points before a run, and every Table 1 row draws from them to its own point.
#include <array>

#include "engine/events/event_store.hpp"

namespace tesmar::run {

struct StepCurves {
  double prevX = 0; // window x of the previous step's point
  double currX = 0; // window x of the current step's point
  double prevDistortion = 0;
  std::array<double, engine::cathVariables> prevIRcaths{};
  std::array<double, engine::cathVariables> prevErrCaths{100.0, 100.0, 100.0, 100.0};

  // prevIRcath1..prevIRCath4, prevErrCath1..prevErrCath4.
  double& prevIRcath(int k) { return prevIRcaths[engine::cathIndex(k)]; }
  double& prevErrCath(int k) { return prevErrCaths[engine::cathIndex(k)]; }
};

} // namespace tesmar::run
