/*
 * Points the catalogue and the hooks at members of the context itself.
 */
#include "run/state/run_context.hpp"

namespace tesmar {

RunContext::RunContext(Platform& p) : EngineContext(p) {
  catalogue.report = &reportCopy_;
  hooks.run = &runHooks_;
}

} // namespace tesmar
