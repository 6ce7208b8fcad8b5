#pragma once
// A whole run with its report, for the report tests: the sample as a reading leaves it, the options set
// through the controls, the report opened, and the run made by the run's own performAction, with the
// dialogs every run shows answered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "division_driver.hpp"
#include "gen/event_sample_gen.hpp"
#include "run/loop/run_action.hpp"
#include "run/state/run_context.hpp"
#include "support/headless_platform.hpp"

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
  bool tree = true;                   // "&tree:": Table 4
  bool centroids = false;             // "Ce&ntroids": Table 4's centroid columns
  bool leafSets = false;              // "Lea&f sets": Table 4's events of the leaves
  bool excludeList = false;           // "&Exclude Set To Report"
  std::string elimination = "0";      // the elimination threshold
  bool saveEveryStep = false;         // "Sa&ve tree after every dividing step"
  // The dialogs the run shows between its first question and its final message, as the test expects them.
  std::function<void(ScriptedDialogs&)> during;
};

// A Centroids run of K groups under the Distortion criterion, over the first category only.
ReportedRunOptions centroidsRun(std::uint16_t K);

// Relative names in the working folder: "report.txt", "input.txt", "collection.txt", "tree.vqt".
void nameFiles(RunContext& ctx);

// The sample as a reading leaves it: the events, their category values and registries, the extremes of
// their components and the event lists sized.
void loadRead(RunContext& ctx, const gen::EventSample& sample);

// The options of o through the controls and the run's settings.
void setOptions(RunContext& ctx, const ReportedRunOptions& o);

// The dialogs of a run on the headless platform: "Show history" answered Yes, those of during, the final
// message.
void expectRunDialogs(RunContext& ctx, const std::function<void(ScriptedDialogs&)>& during = {});

// The dialogs shown so far, from the one numbered from on: each one's type and first line.
std::vector<std::string> dialogTrail(const ScriptedDialogs& dialogs, std::size_t from = 0);

// loadRead, setOptions, the files named, the report opened and the run made by performAction.
RunEnd reportedRun(RunContext& ctx, const gen::EventSample& sample, const ReportedRunOptions& o);

} // namespace tesmar::run::testing
