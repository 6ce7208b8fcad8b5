#pragma once
// The run's layer of the program state: the quantization run, its report, tree file, collection file and
// distributions. Each module of the run keeps its state in a struct of its own here; the layers of the main
// window and the Data Reader derive from it.
#include "engine/memory/engine_context.hpp"

namespace tesmar {

struct RunContext : EngineContext {
  explicit RunContext(Platform& p) : EngineContext(p) {}
};

} // namespace tesmar
