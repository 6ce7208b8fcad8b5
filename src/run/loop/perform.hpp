#pragma once
// A whole quantization run, as "Start quantization" starts it: the per-run state reset, the exclude set and
// the settings of an earlier run taken from its tree file when asked, the run arrays, the root set without
// the excluded events, the priors and plot frames, the isolation threshold, the step loop, then Tables 4 to
// 9, the exclude set for the next run, the tree file, the report closed, the optional hibernation, the
// session counted and the names of the next session's report and tree file.
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

enum class PerformEnd {
  Completed, // the run was made; the report is closed and the next names are set
  NotMade,   // the run could not start (its exclude set or its number of groups cannot be used); the report
             // says why and is closed
};

// The run. Starts and ends with the break request cleared, so that a request no run honoured cannot stop the
// next one. Raises what the run's parts raise (the report then stays open): performAction is the guarded
// form that "Start quantization" calls.
PerformEnd Perform(RunContext& ctx, std::string_view callChain);

// CART's record of the feature components the steps cut at: empty for components 0..nc, room for K + 1
// steps each.
void CartHistReset(RunContext& ctx);

} // namespace tesmar::run
