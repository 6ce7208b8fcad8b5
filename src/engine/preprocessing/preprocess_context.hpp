#pragma once
// The preprocessing's layer of the program state, on the events' layer.
#include "engine/events/events_context.hpp"
#include "preprocess_state.hpp"

namespace tesmar {

struct PreprocessContext : EventsContext {
  explicit PreprocessContext(Platform& p) : EventsContext(p) {}

  engine::PreprocessState prep;
};

} // namespace tesmar
