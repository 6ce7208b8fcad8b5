#pragma once
// The engine's layer of the program state: the event store and category registries, the input being read,
// the preprocessing, and the ledger of the memory the big arrays hold. Later layers derive from it.
#include "engine/division/division_state.hpp"
#include "engine/events/category_registry.hpp"
#include "engine/events/engine_hooks.hpp"
#include "engine/events/event_store.hpp"
#include "engine/events/input_state.hpp"
#include "engine/preprocessing/preprocess_state.hpp"
#include "engine/tree/tree_store.hpp"
#include "errors/errors_context.hpp"
#include "memory_plan.hpp"
#include "ram_resources.hpp"

namespace tesmar {

struct EngineContext : ErrorsContext {
  explicit EngineContext(Platform& p) : ErrorsContext(p) {}

  engine::EventStore store;
  engine::CategoryRegistry registry;
  engine::InputState input;
  engine::TxtInputState txt;
  engine::PreprocessState prep;
  engine::MemoryLedger memory;
  // The sizes of the run arrays at their last sizing.
  engine::RunArraySizes runSizes;
  // What the main window and the run do for the engine, bound by them at start.
  engine::EngineHooks hooks;
  // The quantization tree, its statistics, measures and criteria, leaf totals and step plots.
  engine::TreeState tree;
  // The divisions of both methods and the set choice.
  engine::DivisionState division;

  // The other run arrays join here, each module's in its own struct.
};

} // namespace tesmar
