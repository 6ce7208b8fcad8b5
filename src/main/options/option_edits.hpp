#pragma once
// The handlers of the option fields that take effect when the field is left, or on every change: the highest
// feature component, the number of groups, the include and exclude sets and the two rare-event thresholds.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The run arrays sized again for the current number of groups; while they are held (engine::RunArraysHeld)
// only the asking is noted.
void reserveRunArrays(ProgramContext& ctx, std::string_view callChain);

void Edit1Exit(ProgramContext& ctx);     // "Included features index treshold": every change, exit, Enter
void Edit2Exit(ProgramContext& ctx);     // "Number of groups": exit
void Edit2KeyPress(ProgramContext& ctx); // Enter in "Number of groups"
void Edit4Exit(ProgramContext& ctx);     // "Include set"
void Edit28Exit(ProgramContext& ctx);    // "Exclude set"
void Edit7Exit(ProgramContext& ctx);     // the isolation threshold
void Edit13Change(ProgramContext& ctx);  // the elimination threshold: every change

} // namespace tesmar::mainwin
