/*
 * Prints the float rows that saveStepDistributions stored during a run as text tables in the
 * report; nothing is computed here, so the rows must be saved first. distributionTablesToReport
 * pairs every measure with every categorical variable and hands the matching saved table to
 * DistributionsTableToReport. That function writes the heading and one line per step, with
 * distrCell turning each number into text.
 */
#include "distribution_tables.hpp"

#include <array>
#include <cmath>

#include "engine/events/category_registry.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

// The four measures, in the report's order, with the result table each keeps per variable.
struct Measure {
  std::string_view id; // the table number's middle digit
  std::string_view parameter;
  std::string_view stepSum;
  // A pointer to member, so one loop can pick the same table out of any variable's
  // CathDistributions.
  TresultsDistr CathDistributions::*rows;
};
constexpr std::array<Measure, 4> measures{{
    {"1", "distortion", " step sum ", &CathDistributions::DistortDistrRes},
    {"2", "IR", " step sum ", &CathDistributions::IRDistrRes},
    {"3", "recognition error", " step sum ", &CathDistributions::RecErrDistrRes},
    {"4", "leaves", " leav sum ", &CathDistributions::NodeDistrRes},
}};

std::string rule(std::uint32_t n) {
  std::string s = "|====|";
  // Runs from 0 because column 0 holds the sum: n = 2 gives three segments of ten.
  for (std::uint32_t v = 0; v <= n; ++v)
    s += "==========|";
  return s + "|";
}

} // namespace

std::string distrCell(float value, const NumLocale& loc) {
  const long double x = value;
  // For example, 4e-11 scales to 0.4 and prints as 0, while 6e-11 scales to 0.6 and goes on.
  if (std::fabs(x * 1e10L) <= 0.5L) // rounds to 0 (halves to even)
    return padLeft("0", 10);
  // Infinity equals its own nearbyint, so isfinite is what sends it to the exponent form.
  if (std::isfinite(x) && x == std::nearbyint(x))
    return realStr(x, 10, 0);
  return floatToStrF(x, FloatFormat::Exponent, 6, 0, loc);
}

void DistributionsTableToReport(RunContext& ctx, bool checkBoxChecked, std::string_view tableId,
                                std::string_view stepSum, std::string_view parameter, std::string_view YName,
                                std::uint8_t cathNbr, std::uint16_t groupNbr, const TresultsDistr& rowsArr,
                                const engine::TcharList& cathCodeList) {
  // The saved rows exist only under these same two conditions; otherwise their tables are
  // released.
  if (ctx.form1.RadioGroup18.ItemIndex() != 1 || !checkBoxChecked)
    return;
  TextWriter& out = report(ctx);
  const auto line = [&out](std::string_view text) {
    out.writeLine(text);
    out.flush();
  };
  const std::uint32_t n = cathNbr;
  line("");
  line(std::string(tableId) + "Distribution of the " + std::string(parameter) + " over the \"" +
       std::string(YName) + "\" cathegory values as a function of centroids number (=step+1)");
  const std::string r = rule(n);
  line(r);
  std::string head = "|Step|" + padLeft(stepSum, 10) + "|";
  for (std::uint32_t v = 1; v <= n; ++v)
    head += "     " + std::string(1, char(at(cathCodeList, v))) + "    |";
  line(head + "|");
  line(r);
  const NumLocale& loc = ctx.platform.locale();
  // The 32-bit counter can pass a groupNbr of 65535, where a 16-bit one would wrap to 0 and loop
  // forever.
  for (std::uint32_t s = 0; s <= groupNbr; ++s) {
    std::span<const float> row = rowsArr.row(s);
    if (row.size() <= n)
      throw RangeError();
    std::string text = "|" + uintStr(s, 4) + "|";
    for (std::uint32_t v = 0; v <= n; ++v)
      text += distrCell(row[v], loc) + "|";
    line(text + "|");
  }
  line(r);
}

void distributionTablesToReport(RunContext& ctx, std::uint16_t step) {
  if (ctx.form1.CheckBox1.Checked())
    return;
  for (const Measure& m : measures) {
    if (m.id == "4") {
      TextWriter& out = report(ctx);
      out.writeLine();
      out.writeLine(errors::Q("Distributions of class values  over leaves") + " = " +
                    errors::Q("How many leaves occupies a phonem, a person, an age or an gender class"));
      out.flush();
    }
    // Unchecked variables print nothing but keep their number, so the table numbers may have gaps.
    for (int k = 1; k <= engine::cathVariables; ++k) {
      const std::string tableId = "Table 1." + std::string(m.id) + "." + std::to_string(k) + ". ";
      DistributionsTableToReport(ctx, engine::cathCheckBox(ctx.form1, k).Checked(), tableId, m.stepSum,
                                 m.parameter, ctx.registry.YName(k), ctx.registry.cathNbr(k), step,
                                 ctx.distributions.cath(k).*m.rows, ctx.registry.cathCodeList(k));
    }
  }
}

} // namespace tesmar::run
