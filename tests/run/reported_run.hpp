#pragma once
// A whole run with its report, for the golden reports, until the run's own step loop exists: the divisions
// go through the engine's test driver, and the run's report blocks are called around them in the order the
// run writes them. Only the calls of the report are written here; the step bookkeeping is the driver's.
#include <cstdint>
#include <string>

#include "division_driver.hpp"
#include "gen/event_sample_gen.hpp"
#include "run/run_context.hpp"

namespace tesmar::run::testing {

struct ReportedRunOptions {
  engine::testing::RunOptions divisions;
  std::uint16_t K = 4;
  int tableForm = 0;         // "Table caption form": 0 text, 1 spreadsheet
  bool allCategories = true; // "Parameters distributions": "For all cathegories"
  bool lastDistributionControl = true;
  std::array<bool, 4> categories{true, true, true, true}; // "Cath. 1".."Cath. 4"
  bool leafTable = true;                                  // "&Leaf  table": Table 3
  int stDevMultipliers = 2; // "Show st. dev. multipiers": 0 no Table 7, 1 means only, 2 means and vectors
  std::string fissions = "[0..2,99]"; // the nodes of Table 8; empty: no Table 8
};

// Relative names in the working folder: "report.txt", "input.txt", "collection.txt".
void nameFiles(RunContext& ctx);

// The sample as a reading leaves it (with the extremes of its components), the options of o, the report
// opened, the run made with the tables after its steps, and the report closed.
void reportedRun(RunContext& ctx, const gen::EventSample& sample, const ReportedRunOptions& o);

} // namespace tesmar::run::testing
