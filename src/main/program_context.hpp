#pragma once
// The program's layer of the state, on the run's: the main window's module state and the object through
// which the layers below call the main window. The Data Reader's state is a member beside the main window's.
// Making a ProgramContext binds the main window: its hooks to the engine and the catalogue, its handlers to
// its controls.
#include "main_window_state.hpp"
#include "run/run_context.hpp"
#include "window_hooks.hpp"

namespace tesmar {

struct ProgramContext : RunContext {
  explicit ProgramContext(Platform& p);

  mainwin::MainWindowState mainWindow;
  mainwin::WindowHooksImpl mainWindowHooks{*this};
};

} // namespace tesmar
