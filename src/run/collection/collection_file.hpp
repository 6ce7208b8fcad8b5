#pragma once
// The collection file: a "|"-separated table that gathers, across runs and program runs, one row per leaf
// summary (the end of each run and each insert step) with the conditions of the analysis. It is opened with
// the report until the first run of the program run has ended, appended to or started anew at the user's
// choice, and stays open until the program ends.
#include <string>
#include <string_view>
#include <vector>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Opens the file and writes its header block, while no run of this program run has ended (perfCounter 1).
// An existing file is appended to or rewritten at the user's choice; a file that cannot be appended to is
// reported (error37) and the save dialog then asks for another, so that the rows that follow are not lost.
void OpenTable2CollectionFile(RunContext& ctx, std::string_view callChain);

// Writes the row of the current leaf summary and flushes the file. Nothing when the file is not open.
void Table2CollectionRow(RunContext& ctx, std::string_view callChain);

// The header block's lines (the first an empty line).
std::vector<std::string> Table2CollectionHeader(const RunContext& ctx);
// The row's 33 cells, each cleaned so that it cannot break the row into more cells or lines.
std::vector<std::string> Table2CollectionCells(const RunContext& ctx);

} // namespace tesmar::run
