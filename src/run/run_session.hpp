#pragma once
// What the session control of the main window sets for a run and the run reads: the start of the current
// action, the options of a run that the init file keeps beside the controls (the number of groups, the tree
// file that supplies the exclude set), the two flags that decide whether the step plots get new frames and
// the break request.
#include <cstdint>
#include <string>

#include "platform/num_locale.hpp"

namespace tesmar::run {

struct RunSession {
  DateTime startTime; // the start of the current action; Table 1's time column counts from it
  std::int32_t CentroidsNb_glob = 255;          // "Number of groups": the divisions a run makes
  std::string prevTreeFileDir = "XXXXXXXX.XXX"; // the earlier tree file that supplies the exclude set
  bool oncePerformed = false;                   // a run of this program run has finished
  bool errStretchChange = false; // the reference of the error plot changed since its last frame
  bool interrupt = false;        // the user asked to break the run; the step loop reads it once per step
};

} // namespace tesmar::run
