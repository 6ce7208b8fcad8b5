#pragma once
// What the session control of the main window sets for a run and the run reads: the start of the current
// action, the number of groups, and the two flags that decide whether the step plots get new frames.
#include <cstdint>

#include "platform/num_locale.hpp"

namespace tesmar::run {

struct RunSession {
  DateTime startTime;                 // the start of the current action; Table 1's time column counts from it
  std::uint16_t CentroidsNb_glob = 0; // "Number of groups": the divisions a run makes
  bool oncePerformed = false;         // a run of this program run has finished
  bool errStretchChange = false;      // the reference of the error plot changed since its last frame
};

} // namespace tesmar::run
