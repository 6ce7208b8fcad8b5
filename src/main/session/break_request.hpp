#pragma once
// The break request of a quantization run ("Break at the current step", and the answers of the catalogue's
// decisions that throw a session out): once the user confirms it, the run stops at the end of its step.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void button16_Click(ProgramContext& ctx, std::string_view callChain);

} // namespace tesmar::mainwin
