#pragma once
// The step loop of a quantization run: the heading and the settings block of the report, the binding of the
// set-choice strategy, the caption and the step-0 row of Table 1, at most K division steps (each followed by
// its row, the per-step tree save, the leaf tables inserted after the chosen steps and the break test), then
// the distribution tables, the note line and Tables 2 and 3.
#include <cstdint>
#include <string_view>

namespace tesmar {
class RadioGroup;
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Binds InspectTree for the dividing method, "Cart-like", the set-choice criterion and radio, the set-choice
// classifier; a combination without a strategy leaves it as it is. A dividing method other than CART or
// Centroids is a program error (error35).
void inspectTreeSettings(RunContext& ctx, const RadioGroup& radio);

// The run of centroidsNb divisions at most over the events of the run (trueEventNbr), with the heading
// performance. Ends after the last step, at the end of a step during which the user asked for a break, or
// when no leaf can be divided.
void RUN(RunContext& ctx, std::uint16_t centroidsNb, std::string_view performance,
         std::string_view callChain);

} // namespace tesmar::run
