#pragma once
// Table 1 of the report: its caption, in the text or the spreadsheet form, and one row per division step,
// which also updates the step labels and draws the step curves.
#include <cstdint>

#include "platform/num_locale.hpp"

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

void RowsToReportTableCaptionTXT(RunContext& ctx);
void RowsToReportTableCaptionEXCEL(RunContext& ctx);

// The row of step `step`, at which node distMaxNodeAddr was divided, for a run of EventNbr events.
void RowsToReport(RunContext& ctx, std::uint16_t step, std::uint32_t EventNbr, std::uint32_t distMaxNodeAddr);

// The row of step 0: the root, linked for the time of the row to nodes 1 and 2 as its children, so that the
// row shows what those nodes hold at that moment.
void RowsToReportStep0(RunContext& ctx, std::uint32_t EventNbr);

// Whole seconds from start to now, each taken from its full date and time: a run over midnight counts on.
std::int64_t elapsedSeconds(const DateTime& start, const DateTime& now);

} // namespace tesmar::run
