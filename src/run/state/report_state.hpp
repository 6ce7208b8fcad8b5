#pragma once
// The report file of a session: the file, its path, its creation time and the two writers that the chosen
// table form binds (text or spreadsheet); and the copy of the catalogue's messages into it.
#include <string>
#include <string_view>

#include "errors/errors_context.hpp"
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

// The catalogue's copies go into the report file while it is open.
class ReportFileCopy : public errors::ReportCopy {
public:
  explicit ReportFileCopy(ReportState& report) : report_(report) {}
  bool openForWriting() const override;
  bool fileExists() const override;
  void writeLine(std::string_view text) override;
  void flush() override;

private:
  ReportState& report_;
};

} // namespace tesmar::run
