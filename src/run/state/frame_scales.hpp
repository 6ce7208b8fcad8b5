#pragma once
// The vertical ranges of the step plots that the frames of a run compute (the information-radius ceilings
// themselves are kept with the set choice, whose strategies read them), and the factor that turns an error
// count into per cent of the events of the run.
#include <array>

#include "engine/events/event_store.hpp"

namespace tesmar::run {

struct FrameScales {
  double IRstretch = 0; // the largest information-radius ceiling
  std::array<double, engine::cathVariables> cathErrMaxs{};
  double errStretch = 0;         // the largest error ceiling
  long double percNorm_glob = 0; // 100 / the number of events of the run

  // cath1ErrMax..cath4ErrMax.
  double& cathErrMax(int k) { return cathErrMaxs[engine::cathIndex(k)]; }
};

} // namespace tesmar::run
