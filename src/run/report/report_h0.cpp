/*
 * Writes the histogram over all data for each ticked category variable as three parallel rows of
 * characters, counts and probabilities. The two public writers differ only in the flag they pass
 * to H0Histograms, which takes the codes from the registry and the figures from the statistics.
 * The report must be open before either is called.
 */
#include "report_h0.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/events/category_registry.hpp"
#include "platform/number_forms.hpp"
#include "report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using engine::cathVariables;

// The three rows of a category: characters, counts, probabilities.
struct H0Layout {
  // Width of one cell without the " |" that the spreadsheet form adds.
  int width;
  std::array<std::string_view, 3> textLabels;
  std::array<std::string_view, 3> excelLabels;
};
// Within an entry the three labels of a form have equal length; otherwise the cells of the rows
// would not line up.
constexpr std::array<H0Layout, cathVariables> layouts{{
    {6, {"catheg. ", "counts  ", "probab. "}, {"catheg. |", "counts  |", "probab. |"}},
    {6, {"catheg. ", "counts  ", "probab. "}, {"code    |", "counts  |", "probab. |"}},
    {7, {"catheg.  ", "counts   ", "probab.  "}, {"catheg.  |", "counts   |", "probab.  |"}},
    {7, {"catheg.  ", "counts   ", "probab.  "}, {"catheg.  |", "counts   |", "probab.  |"}},
}};

constexpr std::string_view legend =
    "Histograms in all data (H0-cath# histograms). The first position signed with blank,is reserved for "
    "signs not present in the cath#'s set values (for some unknown error situations).";
constexpr std::string_view lastTitleText =
    "'s histogram in all data. The first position signed with blank, is reserved for the cathegory values "
    "not taken into account (for some unknown error situations).";
constexpr std::string_view lastTitleExcel = "'s histogram in all data.";

void H0Histograms(RunContext& ctx, bool excel) {
  TextWriter& out = report(ctx);
  bool lastOn = false;
  for (int k = 1; k <= cathVariables; ++k) {
    // A skipped variable also skips its blank lines, and the legend appears only when variable 1
    // is ticked.
    if (!engine::cathCheckBox(ctx.form1, k).Checked())
      continue;
    const H0Layout& layout = layouts[engine::cathIndex(k)];
    const engine::CathStatistics& cath = ctx.stats.cath(k);
    const std::uint32_t n = ctx.registry.cathNbr(k);
    if (k == 1) {
      out.writeLine();
      out.writeLine(legend);
      out.writeLine();
    } else if (k == 2) {
      out.writeLine();
    }
    const std::string& name = ctx.registry.YName(k);
    if (k == cathVariables) {
      out.writeLine(name + std::string(excel ? lastTitleExcel : lastTitleText));
      lastOn = true;
    } else {
      out.writeLine(name + "'s histogram.");
    }
    std::array<std::string, 3> rows;
    for (std::size_t r = 0; r < rows.size(); ++r)
      rows[r] = excel ? layout.excelLabels[r] : layout.textLabels[r];
    const std::string cellEnd = excel ? " |" : "";
    // Runs to n inclusive because code 0 takes the first cell: n = 3 gives four cells, the first
    // one blank in the character row. H0 and Pb are therefore read at 0 to n.
    for (std::uint32_t i = 0; i <= n; ++i) {
      rows[0] += padLeft(codeChar(ctx, k, i), layout.width) + cellEnd;
      rows[1] += uintStr(at(cath.H0, i), layout.width) + cellEnd;
      rows[2] += realStr(at(cath.Pb, i), layout.width, 3) + cellEnd;
    }
    // Spreadsheet rows already end with " |"; text rows get one closing blank.
    for (const std::string& row : rows)
      out.writeLine(excel ? row : row + " ");
    if (k == 2 || k == 3)
      out.writeLine();
  }
  // The text form ends with a blank line even when no variable is ticked, the spreadsheet form
  // only after the last variable's histogram.
  if (!excel || lastOn)
    out.writeLine();
  out.flush();
}

} // namespace

// bindTableForm binds this writer for item 0 of RadioGroup17 and the next one for item 1.
void H0ToreportTXT(RunContext& ctx) {
  H0Histograms(ctx, false);
}

void H0ToreportExcel(RunContext& ctx) {
  H0Histograms(ctx, true);
}

} // namespace tesmar::run
