#pragma once
// The state of the event preprocessing: the running mean of the time-constant removal with its ring buffer,
// the per-component extremes of the preprocessed events, and the preprocessing options the main window sets.
#include <cstdint>
#include <vector>

#include "engine/events/event_store.hpp"

namespace tesmar::engine {

struct TMinMax {
  float min = 0;
  float max = 0;
};

struct PreprocessState {
  // The running mean of the feature components over the last NbrOfFrames events (vectorsSize + 1 entries);
  // while the removal runs it equals, component by component, the sum of the rows of History.
  TmeanVector meanVector;
  // NbrOfFrames rows: row k holds the contribution (vector / NbrOfFrames) of the last event e with
  // e mod NbrOfFrames = k.
  std::vector<TmeanVector> History;
  // Per component the smallest and largest preprocessed value of the events read so far.
  std::vector<TMinMax> MinMax;
  // No event has been taken into MinMax since the last reset: the next one sets both extremes.
  bool minMaxEmpty = true;

  std::int32_t NbrOfFrames = 10; // "Number of averaged  points"
  double FrameStep = 1.0;        // ms
  float AveragingTime = 100.0f;  // ms, NbrOfFrames x FrameStep
};

} // namespace tesmar::engine
