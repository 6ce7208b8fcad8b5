#pragma once
// The engine's layer of the program state: every engine library's layer, and last the ledger of the memory
// the big arrays hold, since the sizing sees the arrays of every module. The run's layer derives from it.
#include "engine/division/division_context.hpp"
#include "memory_plan.hpp"
#include "ram_resources.hpp"

namespace tesmar {

struct EngineContext : DivisionContext {
  explicit EngineContext(Platform& p) : DivisionContext(p) {}

  engine::MemoryLedger memory;
  // The sizes of the run arrays at their last sizing.
  engine::RunArraySizes runSizes;
  // Held while many options are set together (engine::RunArraysHeld).
  engine::RunArraysHold runArraysHold;
};

} // namespace tesmar
