#pragma once
// The program's layer of the state, on the run's: the main window's module state and the object through
// which the layers below call the main window. The Data Reader's state is a member beside the main window's.
// Making a ProgramContext binds the main window: its hooks to the engine and the catalogue, its handlers to
// its controls.
#include "input_hand_over.hpp"
#include "main_window_state.hpp"
#include "plot_state.hpp"
#include "reader/data_reader.hpp"
#include "run/state/run_context.hpp"
#include "window_hooks.hpp"

namespace tesmar {

struct ProgramContext : RunContext {
  explicit ProgramContext(Platform& p);

  mainwin::MainWindowState mainWindow;
  mainwin::plots::PlotState mainPlots;
  mainwin::WindowHooksImpl mainWindowHooks{*this};
  // The Data Reader, whose Start hands the chosen input over to the input preparation.
  reader::DataReader dataReader{*this};
  mainwin::InputHandOver inputHandOver{*this};
};

} // namespace tesmar
