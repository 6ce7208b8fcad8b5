#pragma once
// The report file of a session: opening it under a name that takes no other file's place, its header, the
// conventions every report writer shares, the copy of the catalogue's messages, and closing it.
//
// Every write is checked: a failure raises InOutError, which ends the operation under way and reaches the
// user as the message of the handler that ran it. Nothing is reported as written that was not.
#include <cstdint>
#include <string>
#include <string_view>

#include "run/state/report_state.hpp"

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// The first line of every report: what built the program.
inline constexpr std::string_view toolchainLine =
    "Tesmar for Linux, built with the GNU C++ compiler (C++20) and Qt 6 Widgets.";

// Chooses the report's name when it is taken, its folder is missing or it names the input or the collection
// file; creates the file (error36 when it cannot) and writes the header. A report still open is flushed and
// closed first. When the user gives up choosing a name the program ends.
void OpenReportFile(RunContext& ctx, std::string_view callChain);

// The open report file; InOutError when the report is not open for writing.
TextWriter& report(RunContext& ctx);

// Flushes and closes the report, as a run does at its end; InOutError when that fails.
void closeReport(RunContext& ctx);

// At the program's end: writes lastLine into the report when it is given, flushes and closes the report and
// the collection file. A failure shows a message naming the report file; false then.
bool closeOutputFiles(RunContext& ctx, std::string_view lastLine = {});

// Binds the two writers of "Table caption form": item 0 the text form, item 1 the spreadsheet form; any
// other item leaves them as they are.
void bindTableForm(RunContext& ctx);
// Calls a bound writer; RunError naming it when it is not bound.
void callBound(RunContext& ctx, ReportWriter writer, std::string_view name);

// The character of value code `code` of variable k as the report writes it: code 0 (values outside the
// variable's set) as a blank.
std::string codeChar(const RunContext& ctx, int k, std::uint32_t code);

} // namespace tesmar::run
