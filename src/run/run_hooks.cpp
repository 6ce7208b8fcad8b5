/*
 * Turns the engine's two calls up to the run into calls of the bound histogram writer and
 * run::DistribSums.
 */
#include "run_hooks.hpp"

#include "distributions.hpp"
#include "report_file.hpp"
#include "run_context.hpp"

namespace tesmar::run {

void RunHooksBinding::H0ToReport() {
  callBound(ctx_, ctx_.report.H0ToReport, "H0ToReport");
}

void RunHooksBinding::DistribSums(int k, std::uint16_t nodeAddr, std::string_view callChain) {
  run::DistribSums(ctx_, k, nodeAddr, callChain);
}

} // namespace tesmar::run
