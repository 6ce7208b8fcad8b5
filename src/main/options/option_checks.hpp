#pragma once
// The checks of the options: the messages of a number that does not convert, the categories that a chosen
// classifier needs switched on, and the resulting feature set that must not be empty.
#include <string>

#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// A text that is not an integer (IntErrShow) or not a real (FloatErrShow): the page shown, the message, the
// edit enabled, shown and focused where it can be; failed is set.
void IntErrShow(ProgramContext& ctx, Edit& edit, int page, bool& failed);
void FloatErrShow(ProgramContext& ctx, Edit& edit, int page, bool& failed);

// The category that a classifier radio group names must be on: "&No" is switched off, or the category's
// box is switched on (checkSetter), each with its message.
void classProofer(ProgramContext& ctx, const RadioGroup& radio);
void checkSetter(ProgramContext& ctx, CheckBox& box);

// True, with its message, the option pages at page 0 and "Start quantization" hidden, when the resulting
// feature set has no member in 0..nc.
bool FeatureSetCheck(ProgramContext& ctx);

// The resulting feature set from the include and exclude sets, the vector size and nc, and its displays.
void recomputeFeatureSet(ProgramContext& ctx);
void showFeatureSet(ProgramContext& ctx);
// The set-constructor text of the resulting feature set within the components 0..nc.
std::string featureSetTextUpToNc(const ProgramContext& ctx);

} // namespace tesmar::mainwin
