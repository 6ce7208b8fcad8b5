#pragma once
// Binds the main window's handlers to its controls' events, from one table.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

using Proc = void (*)(ProgramContext& ctx);

enum class Event {
  Click,
  Change,
  Exit,
  Enter, // the Enter key typed in the control
};

struct Binding {
  const char* control;
  Event event;
  Proc handler;
};

// One handler bound to its control's event.
void bind(ProgramContext& ctx, const Binding& b);

void bindHandlers(ProgramContext& ctx);
// The handlers of the option pages and the plot switches (page_bindings).
void bindPageHandlers(ProgramContext& ctx);

} // namespace tesmar::mainwin
