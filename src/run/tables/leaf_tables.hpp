#pragma once
// The leaf summaries of the report: the sort of the leaves by their event counts with the cardinals graph,
// Table 2 (totals per category), Table 3 (one row per leaf) and Table 9 (the sorted counts).
//
// The sort permutes the leaf list leafNodes as well: until the next step rebuilds it in tree order, Table 9
// and the tree file's leaf line see the leaves in the sorted order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// Sorts positions l..r of a ascending by Hoare's partitioning with the middle element as pivot, making the
// same exchanges in b. Equal values keep no particular order: this procedure's order is the one the report
// and the tree file show.
void QuickSort(std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& b, std::int64_t l, std::int64_t r);
// The same on one array of 64-bit reals.
void QuickSort(std::vector<double>& a, std::int64_t l, std::int64_t r);

// s without its trailing blanks.
std::string DelSpace(std::string_view s);

// Sorts the leaves by their event counts and draws the graph of the sorted counts; its frame is drawn when
// graphRepeat asks for it, without "Overlay graphs", or the first time. Any failure is reported by error49
// and the rest is left out.
void showLeavesSetsCounts(RunContext& ctx, bool graphRepeat, std::string_view callChain);

// The leaf summary of a run of EventNbr events after step `step`: the sort and the graph, Table 2 and, with
// "&Leaf  table", Table 3.
void FinalIRToreport(RunContext& ctx, std::string_view performance, std::uint32_t EventNbr,
                     std::uint16_t step, std::string_view callChain);
// The two tables by themselves; the collection row goes between them.
void Table2ToReport(RunContext& ctx, std::uint32_t EventNbr, std::uint16_t step);
void Table3ToReport(RunContext& ctx, std::uint32_t EventNbr);

// Table 9, from the leaves as the last sort left them. Any failure is reported by error64 with the row it
// stopped at, and the rest of the table is left out.
void LeavesSetsCountsToReport(RunContext& ctx, std::string_view callChain);

} // namespace tesmar::run
