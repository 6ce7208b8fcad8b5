#pragma once
// The report file of a session: the file, its path, its creation time and the two writers that the chosen
// table form binds (text or spreadsheet).
#include <string>

#include "platform/text_file.hpp"

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// A writer of a report block; the procedure variables below hold one of the two forms.
using ReportWriter = void (*)(RunContext& ctx);

struct ReportState {
  TextWriter reportFile;     // open for writing from OpenReportFile until the run's end or the program's
  std::string reportFileDir; // the report's path
  std::string reportDate;    // creation date and time: the locale's short date, a blank, its long time
  // Bound from "Table caption form" by bindTableForm; called through callBound.
  ReportWriter RowsToReportTableCaption = nullptr;
  ReportWriter H0ToReport = nullptr;
};

} // namespace tesmar::run
