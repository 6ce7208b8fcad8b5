#pragma once
// Binds the handlers of run and session control and of the reading (menu Run, the reading box, stepwise
// reading, the break point, "Start quantization", the stream names), and the data-reading step that the
// options' OK runs again.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void bindSessionHandlers(ProgramContext& ctx);

} // namespace tesmar::mainwin
