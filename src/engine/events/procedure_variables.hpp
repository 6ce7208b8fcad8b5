#pragma once
// The procedure variables of the engine (inputer, dist, the criteria, the strategies, the plot and report
// writers) are called through bound(): one that is not bound raises RunError, never undefined behaviour.
#include <string>
#include <string_view>

#include "platform/failures.hpp"

namespace tesmar::engine {

// proc, when it is bound; RunError naming the variable otherwise.
template <class Proc> Proc bound(Proc proc, std::string_view name) {
  if (!proc)
    throw RunError("The procedure variable \"" + std::string(name) + "\" is not bound");
  return proc;
}

} // namespace tesmar::engine
