#pragma once
// Run and session control: the action wrapper of every long operation, the Run menu (the start of the data
// road) and "Start quantization" with the enable states of the controls around a run.
#include <functional>
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// A step that Action runs; false when it did not run to its end (its failure has been shown and the
// controls given back), so that the options are not saved after it.
using Tact = std::function<bool(std::string_view callChain)>;

// Parses the options, notes the start time, runs the step, then saves the options (Error70 when that fails).
// A failure inside the step is shown and leaves the controls as at the end of a run: the program stays
// usable.
void Action(ProgramContext& ctx, const Tact& step, std::string_view callChain);

void RunClick(ProgramContext& ctx); // the "&Run" menu command
void runAction(ProgramContext& ctx, std::string_view callChain);
void Button12Click(ProgramContext& ctx); // "Start quantization"

} // namespace tesmar::mainwin
