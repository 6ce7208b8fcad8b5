#pragma once
// What the session control of the main window sets for a run and the run reads: the start of the current
// action, the options of a run that the init file keeps beside the controls (the number of groups, the tree
// file that supplies the exclude set), the two flags that decide whether the step plots get new frames and
// the break request; and what a run leaves for the next: the session counter.
#include <cstdint>
#include <string>

#include "platform/num_locale.hpp"

namespace tesmar::run {

struct RunSession {
  DateTime startTime; // the start of the current action; Table 1's time column counts from it
  std::int32_t CentroidsNb_glob = 255; // "Number of groups": the divisions a run makes
  // The earlier tree file that supplies the exclude set; a finished run leaves its own tree file here.
  std::string prevTreeFileDir = "XXXXXXXX.XXX";
  bool oncePerformed = false;    // a run of this program run has finished
  bool errStretchChange = false; // the reference of the error plot changed since its last frame
  // The user asked to break the run (the main window's break button, or a decision message): the step loop
  // reads it once per step. Every run starts and ends with it cleared.
  bool interrupt = false;
  std::int32_t sessionCounter = 0; // runs ended in this program run; the next file names carry it
};

} // namespace tesmar::run
