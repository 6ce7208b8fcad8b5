#pragma once
// The thresholds a run reads from an edit box: its integer, or, while its text is no integer, the one the
// user gives in an input box that proposes a value; the accepted value is then shown in the box and in the
// label that repeats it.
#include <cstdint>
#include <string_view>

namespace tesmar {
class Edit;
class Label;
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// promptTail follows the text of the box in the input box's prompt; proposal is the value it offers.
std::int32_t thresholdOf(RunContext& ctx, Edit& edit, Label& shown, std::string_view promptTail,
                         long double proposal);

} // namespace tesmar::run
