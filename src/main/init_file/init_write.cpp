// The writer of the init file of last-used options.
#include <string>
#include <vector>

#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "init_file.hpp"
#include "init_file_layout.hpp"
#include "main/state/program_context.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "platform/text_file.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

// Numbers separated by one blank, then the line's comment, which brings its own leading blanks.
std::string numbers(std::initializer_list<std::string> items, std::string_view comment) {
  std::string line;
  for (const std::string& item : items) {
    if (!line.empty())
      line += ' ';
    line += item;
  }
  return line + std::string(comment);
}

std::string storedControls(ProgramContext& ctx, int line, std::string_view comment) {
  std::string text;
  for (const StoredControl& row : storedLine(line)) {
    if (!text.empty())
      text += ' ';
    text += std::to_string(storedValue(ctx.form1.control(row.name)));
  }
  return text + std::string(comment);
}

std::string n(std::int64_t v) {
  return std::to_string(v);
}

std::vector<std::string> initFileLines(ProgramContext& ctx) {
  const Tform1& f = ctx.form1;
  const run::RunSession& run = ctx.session;
  const engine::CategoryRegistry& reg = ctx.registry;
  std::vector<std::string> lines;
  lines.emplace_back(TesmarinitFileLogo);
  // Paths and names are read back line by line: none may hold a line end.
  using errors::keptOnItsLine;
  lines.push_back(keptOnItsLine(ctx.input.inpFileDir));
  lines.push_back(keptOnItsLine(ctx.initial.treeFileDir));
  lines.push_back(keptOnItsLine(ctx.report.reportFileDir));
  lines.push_back(keptOnItsLine(run.prevTreeFileDir));
  lines.push_back(
      numbers({n(ctx.store.vectorsSize), n(ctx.store.nc), n(run.CentroidsNb_glob),
               n(ctx.search.rareEventNbr1), n(ctx.exclude.rareEventNbr2), n(reg.cathNbr(1)),
               n(reg.cathNbr(2)), n(reg.cathNbr(3)), n(reg.cathNbr(4)), n(f.ComboBox1.ItemIndex())},
              "   (\"" + f.Label25.Caption() + "\" \"" + f.Label1.Caption() +
                  "\"  CentroidsNb_glob,rareEventNbr1, rareEventNbr2, cath1Nbr, cath2Nbr, cath3Nbr, "
                  "cath4Nbr, ComboBox1.itemIndex)"));
  lines.push_back(storedControls(ctx, 7,
                                 "               radio: 2, 3, 4, 5: " + f.RadioGroup2.Caption() + " " +
                                     f.RadioGroup3.Caption() + " " + f.RadioGroup4.Caption() + " " +
                                     f.RadioGroup5.Caption()));
  lines.push_back(storedControls(ctx, 8, "    (radio: 12, 17, 18, 22, 23, 24, 25)"));
  lines.push_back(storedControls(ctx, 9, "  (checkBoxes: 1, 2, 3, 4, 28, 5, 6, 26, 7, 8)"));
  lines.push_back(storedControls(ctx, 10, "  (checkBoxes: 16, 18, 22, 23, 24, 29, 30, 36, 39, 42, 45 54)"));
  lines.push_back(f.Label112.Caption());
  // The break point is stored plus one: the largest one cannot be stored, and the old file stays.
  lines.push_back(numbers({n(checkedAdd<std::int32_t>(ctx.input.BreakReadingPoint, 1))},
                          "                  (break reading point)"));
  for (int k = 1; k <= engine::cathVariables; ++k)
    lines.push_back(keptOnItsLine(reg.YName(k)));
  lines.push_back(
      numbers({realStr(ctx.prep.AveragingTime), n(ctx.prep.NbrOfFrames), realStr(ctx.prep.FrameStep),
               n(ctx.featureHeader.rate), realStr(ctx.initial.multStdDev)},
              " (AveragingTime, NbrOfFrames, frameStep, rate, multStdDev)"));
  for (const sets::TarrSet* set : {&ctx.sets.InsertMegaSet, &ctx.sets.fissionMegaSet,
                                   &ctx.sets.featMegaSetInclude, &ctx.sets.featMegaSetExclude})
    lines.push_back(sets::MegaSetConstructorReconstruction(*set));
  lines.push_back(keptOnItsLine(ctx.collection.Table2CollectionFileDir));
  return lines;
}

} // namespace

void initWrite(ProgramContext& ctx, std::string_view) {
  std::string text;
  for (const std::string& line : initFileLines(ctx)) {
    text += line;
    text += lineEnd;
  }
  // The options are saved as many handlers end, mostly with the lines the file already holds: those are not
  // written again, with a new file and its syncs.
  writeUnlessHeld(errors::TesmarinitDir(ctx.platform), text);
}

} // namespace tesmar::mainwin
