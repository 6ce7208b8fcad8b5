/*
 * Composes hint texts from the captions, option paths and file paths in force at the moment of the
 * call. Quoting the live captions keeps a hint in step with a renamed control, but the finished
 * text is a plain copy: a file path or caption that changes later does not reach it. The options
 * and paths therefore have to be loaded before setRunTimeHints runs.
 */
#include "window_hints.hpp"

#include <string>

#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "main/init_file/linux_defaults.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {
namespace {

using errors::delAmpers;
using errors::Q;

// Page index handed to pageCaption for the path quoted in the hint of RadioGroup12.
constexpr int parametersPage = 0;

// An option path as the hints quote it: without accelerators.
std::string path(const Tform1& f, const Control& c) {
  return delAmpers(errors::optionPath(f, c));
}
// Names one item of the group instead of the whole group. Items count from 0, so 0 and 1 are the
// first two.
std::string path(const Tform1& f, const RadioGroup& r, int item) {
  return delAmpers(errors::optionPath(f, r, item));
}

} // namespace

// Reads items by position, so RadioGroup3 and RadioGroup18 need at least two items and
// RadioGroup27 at least one. Reordering those items changes which choice a hint talks about.
void setRunTimeHints(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string& input = ctx.input.inpFileDir;
  const std::string& itemEmpty = f.RadioGroup3.Items().at(0);
  const std::string& itemRead = f.RadioGroup3.Items().at(1);

  f.CheckBox10.setHint(
      "Attention!\r\nDo not turn it on immediatelly after the number of class changing (i.e. " +
      Q(path(f, f.Label5)) +
      "),\r\nbecause the parameters of the on screen charts (i.e. their x-axis length) do not "
      "change");
  // Built on the hint CheckBox11 has now; a new hint for that box must be set before this line.
  f.CheckBox12.setHint("Screen, " + f.CheckBox11.Hint());
  f.CheckBox38.setHint(
      "Clip the chart drawings if they overcome charts border (can be seen when the checkbox " +
      Q(f.CheckBox27.Caption()) + " is checked)");
  // One text serves both the edit and its label, so pointing at either shows the same hint.
  const std::string readHint =
      "Count of events read from external data file (" + input + ").\r\nConfront it with the " +
      Q(delAmpers(errors::joinPath({f.TabSheet6.Caption(), f.CheckBox36.Caption()}))) + ".";
  f.Edit12.setHint(readHint);
  f.Label29.setHint(readHint);
  const std::string wholeHint = "Count of events contained in external data file (" + input + ").";
  f.Edit15.setHint(wholeHint);
  f.Label9.setHint(wholeHint);
  // Quotes the extension of the current tree file path, so the warning names the very extension to
  // keep.
  f.Edit18.setHint(
      "Do'nt change the extension (=" + Q(fileExtension(ctx.initial.treeFileDir)) +
      " now) otherwise, in second pass program will be unable to find tree file in order to read "
      "first centroids!");
  f.GroupBox3.setHint("Prints to file" + ctx.report.reportFileDir);
  // The rule quoted here is the range from 0 to Label1, intersected with the first set less the
  // second. With 15 in Label1, a first set of 2, 5 and 20 and a second set of 5, the difference is
  // 2 and 20, and only 2 remains within the range.
  f.GroupBox8.setHint(
      "Here you can specify features vector numbers which\r\nshould be included as object features "
      "for analysis.\r\nThe features taken into account which belongs to specified resulting set\r\n" +
      Q(f.Label111.Caption()) + "is a sets product of the [0.." + Q(f.Label1.Caption()) +
      "] range and of a resulting set of the " + Q(f.Label109.Caption()) + " and the\r\n" +
      Q(f.Label110.Caption()) + " sets difference");
  // Adds to the label's own hint instead of replacing it, so a second call of setRunTimeHints
  // would append the explanation again.
  f.Label1.setHint(delAmpers(
      f.Label1.Hint() + "\r\nCount of component number including zero and omited due to options of \r\n" +
      Q(f.Label109.Caption()) + " and " + Q(f.Label110.Caption()) + " and " + Q(f.CheckBox45.Caption()) +
      ".,\r\ne.g. 15 means, that components from 0 to 15 will be considered."));
  f.Label36.setHint(
      "A treshold set cardinal (manyness), scoring a set to a sets of rare events. Such sets will not "
      "be dived any more\r\nNote this treshold will be decreased succesively when the option\r\n" +
      Q(delAmpers(f.CheckBox19.Caption())) + "\r\nis on");
  // The two quoted paths are items 0 and 1 of RadioGroup3, in that order: the first stands for the
  // first or second pass, the other for the third.
  f.Label37.setHint(
      "All events from sets, which power is lower than this treshold, will be included to the excluded "
      "events "
      "set.\r\nThose sets members will not be taken into consideration in the \"third pass\", in which the "
      "rare "
      "events are skipped while creating a quantization tree.\r\nThese are events which can form rare events "
      "classes. They occupy uselessly the quantizier coding signes.\r\nApply in the \"second\" pass to "
      "perfofm the "
      "\"third\" pass in order to remove rare events. The \"first\" or the \"second\" pass will be performed "
      "when "
      "choosing the option:\r\n" +
      Q(path(f, f.RadioGroup3, 0)) +
      "\r\nThe \"third\" pass will be performed when choosing the option\"\r\n\r\n" +
      Q(path(f, f.RadioGroup3, 1)) +
      "\r\nNote. Only trees obtained from the same teaching sample can be used here !!!");
  // The path is joined from the sheet, the group and the item, and delAmpers runs on the joined
  // text, so one call covers all three captions.
  f.Label65.setHint(
      "Excluded rare events found in previous pass. Only in the \"second\" pass, see the " +
      Q(delAmpers(errors::joinPath({f.TabSheet7.Caption(), f.RadioGroup3.Caption(), itemRead}))) + ".");
  // Item 0 of RadioGroup27 is also the one that trainingItem picks for criterion 0, so the mode
  // named here relies on the same item order.
  f.TabSheet3.setHint(
      "Classifications of the events are needed mainly for evaluation of discrimination power. You "
      "do not need it to create quantization tree in the " +
      Q(f.RadioGroup27.Items().at(0)) + " mode\r\n(see " + Q(path(f, f.RadioGroup12)) + ").");
  f.RadioGroup3.setHint(
      "The " + Q(itemRead) + " all options from the " + Q(itemEmpty) +
      " will be restoread automatically.\r\nThe " + Q(itemRead) +
      " choice works only if the first pass was done earlier, when one wants to continue "
      "analysis.\r\nIn this case the exclude set and first centroids will be read from tree file "
      "resulted from the first pass done earlier and\r\nthe resulted tree file will be marked as "
      "*.vt2\r\nOnly trees obtained from the same teaching sample can be used here !!!");
  // delAmpers wraps the whole text, so the captions quoted inside need no call of their own.
  f.RadioGroup12.setHint(delAmpers(
      "Attention!\r\n  You must set the \r\n" + Q(f.Label5.Caption()) + "\r\n two times greater as\r\n" +
      Q(f.Label5.Caption()) + "\r\n  (see " +
      Q(errors::joinPath({errors::optionsMenuCaption(f), errors::pageCaption(f, parametersPage)})) +
      ")\r\n  in order to prevent error 8 (i.e. too small heap for tree stack)\r\nIt is temporary solution "
      "requiread for CARTlike mode only"));
  // Its line break is LF then CR, as it always was.
  f.RadioGroup17.setHint(delAmpers("Choose text or excel caption for the table 1.\n\rSynchronised with the " +
                                   Q(errors::optionPath(f, f.RadioGroup32)) + " radiogroup"));
  f.RadioGroup18.setHint(
      "Attaches nodes parameters distributions over cathegorical values to table 1.\r\nAttention! "
      "Rows can be very long when cathegories values sets are big when you choose the option " +
      Q(f.RadioGroup18.Items().at(1)) +
      ".\r\nTrubbels can occure then with reading reports with standard text reading programs "
      "due to rows wraping.\r\nChoose rather MS Excel program to read reports.");
  // This hint and that of RadioGroup17 quote each other's path, so moving either group to another
  // page alters the other one's hint.
  f.RadioGroup32.setHint(
      delAmpers("Synchronised with the " + Q(errors::optionPath(f, f.RadioGroup17)) + " radiogroup"));
}

} // namespace tesmar::mainwin
