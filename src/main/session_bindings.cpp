/*
 * Connects the session's handlers to their controls by a table of control name, event and
 * function, and hands the reading step to the window state.
 */
#include "session_bindings.hpp"

#include "handler_bindings.hpp"
#include "main/session/break_request.hpp"
#include "main/session/data_reading.hpp"
#include "main/session/reading_control.hpp"
#include "main/session/run_control.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {
namespace {

// Gives button16_Click the one-parameter form of the table and supplies the start of its call
// chain.
void Button16Click(ProgramContext& ctx) {
  button16_Click(ctx, ">Tform1.Button16Click");
}

constexpr Binding bindings[] = {
    {"Run1", Event::Click, RunClick},          {"Button12", Event::Click, Button12Click},
    {"Button16", Event::Click, Button16Click}, {"Button21", Event::Click, Button21Click},
    {"Button22", Event::Click, Button22Click}, {"Button25", Event::Click, Button25Click},
    {"Button5", Event::Click, Button5Click},   {"CheckBox15", Event::Click, CheckBox15Click},
    {"Button15", Event::Click, Button15Click}, {"CheckBox36", Event::Click, CheckBox36Click},
    {"Edit29", Event::Exit, Edit29Exit},       {"Edit29", Event::Enter, Edit29Exit},
};

} // namespace

void bindSessionHandlers(ProgramContext& ctx) {
  for (const Binding& b : bindings)
    bind(ctx, b);
  ctx.mainWindow.DataReading = DataReading;
}

} // namespace tesmar::mainwin
