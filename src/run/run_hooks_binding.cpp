/*
 * Passes the engine's requests for histograms and distribution sums on to the run's own functions.
 */
#include "run/state/run_hooks.hpp"

#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"
#include "run/tables/distributions.hpp"

namespace tesmar::run {

void RunHooksBinding::H0ToReport() {
  callBound(ctx_, ctx_.report.H0ToReport, "H0ToReport");
}

void RunHooksBinding::DistribSums(int k, std::uint16_t nodeAddr, std::string_view callChain) {
  // The qualifier selects the free function; the bare name would find this member.
  run::DistribSums(ctx_, k, nodeAddr, callChain);
}

} // namespace tesmar::run
