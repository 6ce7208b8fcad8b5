/*
 * Points three lower layers at this context's own hooks member, so the context must not move.
 */
#include "program_context.hpp"

#include "handler_bindings.hpp"

namespace tesmar {

ProgramContext::ProgramContext(Platform& p) : RunContext(p) {
  hooks.window = &mainWindowHooks;
  catalogue.mainWindow = &mainWindowHooks;
  upward.plots = &mainWindowHooks;
  mainwin::bindHandlers(*this);
}

} // namespace tesmar
