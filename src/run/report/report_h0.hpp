#pragma once
// The histograms of the events of a run ("H0"): per checked category its value characters, counts and
// probabilities, in the text or the spreadsheet form of the report.
namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

void H0ToreportTXT(RunContext& ctx);
void H0ToreportExcel(RunContext& ctx);

} // namespace tesmar::run
