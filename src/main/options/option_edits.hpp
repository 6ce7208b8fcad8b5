#pragma once
// The handlers of the option fields that take effect when the field is left, or on every change: the highest
// feature component, the number of groups, the include and exclude sets and the two rare-event thresholds.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The run arrays sized again for the current number of groups; nothing while they are held.
void reserveRunArrays(ProgramContext& ctx, std::string_view callChain);

// While it lives, the handlers of the options it sets leave the run arrays as they are. A handler sizes them
// with the options as they stand when it runs: in the middle of setting many options, a mixture of old and
// new ones (the new vectors' size with the old method's node heap), which may ask for memory that neither
// the old nor the new options need and end the program. The holder sizes them once, after the last option.
// Holds nest: only the outermost ends the hold.
class RunArraysHeld {
public:
  explicit RunArraysHeld(ProgramContext& ctx);
  ~RunArraysHeld();
  RunArraysHeld(const RunArraysHeld&) = delete;
  RunArraysHeld& operator=(const RunArraysHeld&) = delete;

private:
  ProgramContext& ctx_;
  bool heldBefore_;
};

void Edit1Exit(ProgramContext& ctx);     // "Included features index treshold": every change, exit, Enter
void Edit2Exit(ProgramContext& ctx);     // "Number of groups": exit
void Edit2KeyPress(ProgramContext& ctx); // Enter in "Number of groups"
void Edit4Exit(ProgramContext& ctx);     // "Include set"
void Edit28Exit(ProgramContext& ctx);    // "Exclude set"
void Edit7Exit(ProgramContext& ctx);     // the isolation threshold
void Edit13Change(ProgramContext& ctx);  // the elimination threshold: every change

} // namespace tesmar::mainwin
