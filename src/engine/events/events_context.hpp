#pragma once
// The engine's first layer of the program state: the events, their categories, the input they are read from,
// and the hooks through which the engine calls the layers above it. Each engine library adds its layer on
// the one below, in the order of the libraries:
//   EventsContext <- PreprocessContext <- MeasuresContext <- TreeContext <- DivisionContext <- EngineContext
// and a procedure takes the narrowest of them that holds what it needs.
#include "category_registry.hpp"
#include "engine_hooks.hpp"
#include "errors/errors_context.hpp"
#include "event_store.hpp"
#include "feature_header.hpp"
#include "input_state.hpp"

namespace tesmar {

struct EventsContext : ErrorsContext {
  explicit EventsContext(Platform& p) : ErrorsContext(p) {}

  engine::EventStore store;
  engine::CategoryRegistry registry;
  engine::InputState input;
  engine::TxtInputState txt;
  // The header values of the feature file last read (the Data Reader fills them).
  engine::FeatureHeader featureHeader;
  // What the main window and the run do for the engine, bound by them at start.
  engine::EngineHooks hooks;
};

} // namespace tesmar
