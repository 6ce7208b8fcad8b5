/*
 * Describes the settings of a run in its report, reading them from the form's controls and from
 * the run context. AnalysisSettingsToreport writes line by line through report(ctx), so the report
 * must already be open, otherwise InOutError ends the block before its first line. Small helpers
 * turn a radio group or a check box into fixed-width text, and averagingBlock closes the section.
 * Nothing is flushed here.
 */
#include "analysis_settings.hpp"

#include <string>

#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using errors::Q;

constexpr int methodsPage = 3; // "&Set-picking && processing methods"
constexpr std::size_t methodCaptionWidth = 35;
constexpr std::size_t shortTextLength = 255;

// The chosen item of a radio group, or "not determined".
std::string chosenItem(const RadioGroup& radio) {
  // An index below zero or past the last item gives the fallback text instead of a read outside
  // Items().
  const int i = radio.ItemIndex();
  if (i < 0 || std::size_t(i) >= radio.Items().size())
    return "not determined";
  return radio.Items()[std::size_t(i)];
}

// A method row: the group's caption cut or filled with dots to one width, then its choice.
std::string methodRow(const RadioGroup& radio) {
  // Cut first, then padded: a 10-character caption gets 25 dots and a 50-character one loses 15,
  // so the choices start in one column.
  std::string caption = radio.Caption().substr(0, methodCaptionWidth);
  caption.resize(methodCaptionWidth, '.');
  return caption + " - " + chosenItem(radio);
}

// 1 or 0 in the same width of 6 as the numbers of the averaging block, which keeps its
// descriptions aligned.
std::string state(const CheckBox& box) {
  return intStr(box.Checked() ? 1 : 0, 6);
}

void averagingBlock(RunContext& ctx, TextWriter& out) {
  const Tform1& f = ctx.form1;
  const engine::PreprocessState& prep = ctx.prep;
  if (!f.CheckBox30.Checked()) {
    out.writeLine("No averaging of the input signal was applied.");
    return;
  }
  // The unchecked case has returned above, so the CheckBox30 row shows 1 whenever it is written.
  out.writeLine("Input signal averaging parameters:");
  out.writeLine(state(f.CheckBox30) +
                " - averaging: if=1, then was turned On, if = 0, then was turned  Off ");
  out.writeLine(state(f.CheckBox39) + " - standarise events:            1 - on, 0 - off" +
                state(f.CheckBox45) + " - set vector[0] component to 0: 1 - on, 0 - off" +
                intStr(prep.NbrOfFrames, 6) + " - number of averaged frames");
  out.writeLine(intStr(f.ComboBox1.ItemIndex(), 6) + " - averaging method:" + f.ComboBox1.Text());
  out.writeLine(realStr(prep.AveragingTime, 6) + " - averaging time [ms]");
  out.writeLine(realStr(prep.FrameStep, 6, 0) + " - frame analysis step [ms]");
  out.writeLine(intStr(ctx.featureHeader.rate, 6) + " - wave sampling frequency");
  // The note counts lines: it means the averaging time, the frame step and the sampling frequency.
  // A line added between them and the note would make it point at the wrong items.
  out.writeLine("Note: last 3 items are not valid for the txt data input");
  out.writeLine();
}

} // namespace

void AnalysisSettingsToreport(RunContext& ctx) {
  const Tform1& f = ctx.form1;
  TextWriter& out = report(ctx);
  // nc is the index of the last component, not their number: nc = 12 is reported as 13 components,
  // 0 to 12.
  const std::int32_t nc = ctx.store.nc;
  out.writeLine();
  out.writeLine(
      "Processed events features stream:               = " +
      (ctx.input.spc_txt ? chosenItem(f.RadioGroup2) : std::string("One stream data from the text file")));
  out.writeLine("Number of considered components (i.e. features) = " + std::to_string(nc + 1) +
                " (counting from 0-th component, including the " + std::to_string(nc) + "-th)");
  out.writeLine("Isolation treeshold                             < " +
                std::to_string(ctx.search.rareEventNbr1));
  out.writeLine("Elimination treshold                            <=" +
                std::to_string(ctx.exclude.rareEventNbr2));
  const std::string features = "Features accordingly to the" + Q(f.Label109.Caption()) + " and " +
                               Q(f.Label110.Caption()) + " edit windows contents:" + " ";
  // Long window contents lose their end here, the second label's text first, since it comes last.
  out.writeLine(std::string_view(features).substr(0, shortTextLength));
  out.writeLine(f.GroupBox9.Caption() + ", " + f.Label111.Caption() + ": " + f.Label112.Caption());
  out.writeLine(errors::delAmpers(
                    errors::joinPath({errors::optionsMenuCaption(f), errors::pageCaption(f, methodsPage)})) +
                ":");
  // Item 1 of RadioGroup12 also decides whether the deviation multiplier is written further down,
  // so both tests depend on the order of that group's items.
  std::string first = methodRow(f.RadioGroup12);
  if (f.CheckBox42.Checked() && f.RadioGroup12.ItemIndex() == 1)
    first += ", " + f.CheckBox42.Caption();
  out.writeLine(first);
  // The list order is the row order of the report, and it is deliberately not numeric. Pointers
  // are used because an initializer list cannot hold references.
  for (const RadioGroup* radio :
       {&f.RadioGroup22, &f.RadioGroup24, &f.RadioGroup26, &f.RadioGroup23, &f.RadioGroup25, &f.RadioGroup27})
    out.writeLine(methodRow(*radio));
  // The constant case repeats the isolation threshold written above from the same variable; the
  // degressive case gives no number.
  out.writeLine("Set counts constrain method........ " +
                (f.CheckBox19.Checked()
                     ? std::string("- Degressive isolation treshold")
                     : "- Constant isolation treeshold=" + std::to_string(ctx.search.rareEventNbr1)));
  out.writeLine();
  if (f.RadioGroup12.ItemIndex() == 1)
    out.writeLine("Standard deviation multipier (for initial centroids computations) ..." +
                  realStr(ctx.initial.multStdDev, 5, 2));
  averagingBlock(ctx, out);
}

} // namespace tesmar::run
