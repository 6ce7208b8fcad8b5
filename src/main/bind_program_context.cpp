/*
 * Completes the context by pointing the hook members of its parts at the main window's functions,
 * then binds the handlers of the main window and, once its hooks are set, of the Data Reader.
 */
#include "main/state/program_context.hpp"

#include "handler_bindings.hpp"
#include "reader/reader_window.hpp"
#include "session_bindings.hpp"

namespace tesmar {

ProgramContext::ProgramContext(Platform& p) : RunContext(p) {
  hooks.window = &mainWindowHooks;
  catalogue.mainWindow = &mainWindowHooks;
  upward.plots = &mainWindowHooks;
  mainwin::bindHandlers(*this);
  mainwin::bindSessionHandlers(*this);
  mainwin::bindPageHandlers(*this);
  dataReader.hooks = &inputHandOver;
  reader::bindHandlers(dataReader);
}

} // namespace tesmar
