#pragma once
// The analysis-settings block of a run's report: what was analysed (stream, components, thresholds, the
// feature set), the dividing method with its criteria, classifiers and trainings, the set counts constraint,
// the initial centroids' multiplier and the averaging of the input signal. Written after the run's heading,
// so that a report says by itself how its tables were obtained.

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

void AnalysisSettingsToreport(RunContext& ctx);

} // namespace tesmar::run
