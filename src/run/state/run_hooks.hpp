#pragma once
// What the run does for the engine: the histograms of the run into the report, in the form the run bound,
// and the leaves' shares of the distributions.
#include "engine/events/engine_hooks.hpp"

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

class RunHooksBinding : public engine::RunHooks {
public:
  explicit RunHooksBinding(RunContext& ctx) : ctx_(ctx) {}
  void H0ToReport() override;
  void DistribSums(int k, std::uint16_t nodeAddr, std::string_view callChain) override;

private:
  RunContext& ctx_;
};

} // namespace tesmar::run
