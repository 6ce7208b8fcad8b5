/*
 * Takes over the option pages when an OK button is pressed. TakeParameters first reads the number
 * fields into the context and refreshes the texts derived from the sets. Button1Click then
 * arranges the main window, tests the stored values one after another, runs the folder and feature
 * set checks, writes the options and, if a changed preprocessing is waiting, starts a reading. A
 * refusal returns at the first failed test, before the options are written, but the values already
 * taken stay in the context.
 */
#include "options_ok.hpp"

#include <filesystem>
#include <limits>
#include <string>

#include "engine/events/procedure_variables.hpp"
#include "errors/text_utils.hpp"
#include "main/init_file/init_file.hpp"
#include "main/options/option_bindings.hpp"
#include "main/options/option_checks.hpp"
#include "main/options/option_pages.hpp"
#include "main/options/twin_controls.hpp"
#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

constexpr int parametersPage = 0;
constexpr int directoriesPage = 1;
constexpr int methodsPage = 3;
constexpr int printoutsPage = 4;
constexpr int eventsFeaturesPage = 5;
constexpr int rareEventsPage = 6;
constexpr std::string_view placeholder = "XXXXXX";
// The init file stores the break point plus one, in 32 bits.
constexpr std::int32_t largestBreakPoint = std::numeric_limits<std::int32_t>::max() - 1;

// Text that is no whole number leaves var as it was. The same failed flag goes through all the
// fields and is not reset between them, so the later fields are still read after a bad one.
void takeInt(ProgramContext& ctx, Edit& edit, std::int32_t& var, int page, bool& failed) {
  if (auto value = tryStrToInt(trimBlanks(edit.Text())))
    var = *value;
  else
    IntErrShow(ctx, edit, page, failed);
}

// Reads the text by the platform's locale and narrows the result to the type of the variable.
template <class Real> void takeReal(ProgramContext& ctx, Edit& edit, Real& var, int page, bool& failed) {
  if (auto value = tryStrToFloat(trimBlanks(edit.Text()), ctx.platform.locale()))
    var = static_cast<Real>(*value);
  else
    FloatErrShow(ctx, edit, page, failed);
}

// The number of groups is a count: a negative one is refused as a text that is not one.
void takeCount(ProgramContext& ctx, Edit& edit, std::int32_t& var, int page, bool& failed) {
  auto value = tryStrToInt(trimBlanks(edit.Text()));
  // "-1" parses but is refused here, while "0" is accepted.
  if (value && *value >= 0)
    var = *value;
  else
    IntErrShow(ctx, edit, page, failed);
}

// The directory part of a path field, "" when it names a file of the working directory.
std::filesystem::path directoryOf(const Edit& edit) {
  return pathOf(edit.Text()).parent_path();
}

// Only asks: nothing is returned, so the OK goes on with either answer. Yes also opens the
// directories page and focuses the field, ready for a correction.
void checkDirectory(ProgramContext& ctx, Edit& edit) {
  std::filesystem::path dir = directoryOf(edit);
  std::error_code ec;
  if (dir.empty() || std::filesystem::is_directory(dir, ec))
    return;
  Btn answer =
      ctx.platform.dialogs().messageDlg("The " + errors::Q(textOf(dir)) + " directory\r\n(in the path " +
                                            errors::Q(edit.Text()) + ")\r\ndoes not exist, change it!",
                                        DlgType::Error, {Btn::Yes, Btn::No});
  if (answer == Btn::Yes) {
    showOptionPages(ctx.form1, directoriesPage);
    focusIfPossible(edit);
  }
}

// A break point the program cannot read with (3 or less) or cannot store: the page, the box checked, the
// field focused and the message.
void refuseBreakPoint(ProgramContext& ctx, const std::string& text) {
  Tform1& f = ctx.form1;
  showOptionPages(f, eventsFeaturesPage);
  // TakeParameters reads Edit29 only while this box is checked, so without it a corrected number
  // would be ignored at the next OK.
  f.CheckBox36.setChecked(true);
  focusIfPossible(f.Edit29);
  ctx.platform.dialogs().message(text);
}

} // namespace

bool TakeParameters(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  bool failed = false;
  // A field is read only while its option is in use. With averaging off, checkOnOff has filled the
  // averaging fields with "XXXXXX", which would be refused as a number.
  const bool averaging = f.CheckBox30.Checked();
  const bool spcAveraging = averaging && ctx.input.extension == ".spc";
  takeCount(ctx, f.Edit2, ctx.session.CentroidsNb_glob, parametersPage, failed);
  // With CheckBox19 checked the field is not read; Button1Click computes the number from the
  // events instead.
  if (!f.CheckBox19.Checked())
    takeInt(ctx, f.Edit7, ctx.search.rareEventNbr1, rareEventsPage, failed);
  if (spcAveraging) {
    takeReal(ctx, f.Edit20, ctx.prep.AveragingTime, eventsFeaturesPage, failed);
    takeReal(ctx, f.Edit22, ctx.prep.FrameStep, eventsFeaturesPage, failed);
    takeInt(ctx, f.Edit23, ctx.featureHeader.rate, eventsFeaturesPage, failed);
  }
  if (averaging)
    takeInt(ctx, f.Edit21, ctx.prep.NbrOfFrames, eventsFeaturesPage, failed);
  if (f.RadioGroup12.ItemIndex() == 1)
    takeReal(ctx, f.Edit3, ctx.initial.multStdDev, methodsPage, failed);
  if (f.CheckBox36.Checked())
    takeInt(ctx, f.Edit29, ctx.input.BreakReadingPoint, eventsFeaturesPage, failed);

  ctx.initial.treeFileDir = errors::shortText(f.Edit18.Text());
  // The set in the context is the source here: the field is rewritten from it and its text is not
  // parsed.
  const std::string insertText = f.CheckBox29.Checked()
                                     ? sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet)
                                     : std::string(placeholder);
  f.Edit19.setText(insertText);
  f.Label130.setCaption(insertText);
  f.Label133.setCaption(f.Label130.Caption());
  const std::string fissionText = sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet);
  f.Edit34.setText(f.CheckBox5.Checked() ? fissionText : std::string(placeholder));
  // The label shows the fission set even when CheckBox5 is unchecked and the field holds the
  // placeholder.
  f.Label136.setCaption(fissionText);
  // Widened to 64 bits so that the subtraction cannot overflow; a count of 0 is shown as "-1".
  f.Label52.setCaption(std::to_string(std::int64_t(ctx.session.CentroidsNb_glob) - 1));
  if (failed) {
    panelsHide(f, ctx.platform);
    placePageControl2(f);
  }
  // The pages close when every field was taken and stay open for correction when one failed.
  f.PageControl1.setVisible(failed);
  f.PageControl2.setVisible(failed);
  labelsFollowPages(f);
  ctx.platform.pump();
  return !failed;
}

OkResult Button1Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string chain = ">Tform1.Button1Click=" + errors::Q(f.Button1.Caption());
  TakeParameters(ctx);
  ctx.platform.pump();

  const bool dataread = ctx.input.dataread;
  if (f.CheckBox9.Checked()) {
    f.GroupBox2.setTop(f.Label56.Top());
    // Placed before it is shown: with Panel2 at 100 and 300 wide, the left edge becomes 480.
    f.GroupBox2.setLeft(f.Panel2.Left() + f.Panel2.Width() + 80);
  }
  f.GroupBox2.setVisible(f.CheckBox9.Checked() && dataread);
  ctx.platform.pump();
  ctx.platform.pump();
  if (dataread) {
    f.Button12.Show();
    f.Button3.Show();
    focusIfPossible(f.Button12);
    for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
      box->Show();
  }
  ctx.mainWindow.optionsSelected = true;
  // Half of the events, rounded down: 7 events give 3. This comes after TakeParameters, which
  // leaves the number alone when the box is checked.
  if (f.CheckBox19.Checked())
    ctx.search.rareEventNbr1 = std::int32_t(ctx.store.trueEventNbr / 2);
  const auto classifies = [](const RadioGroup& criterion) {
    return criterion.ItemIndex() == 1 || criterion.ItemIndex() == 2;
  };
  if (classifies(f.RadioGroup23))
    classProofer(ctx, f.RadioGroup25);
  // The criterion is read afresh in each round, so the second call is left out if RadioGroup22 no
  // longer stands on item 1 or 2 after the first.
  for (int twice = 0; twice < 2; ++twice)
    if (classifies(f.RadioGroup22))
      classProofer(ctx, f.RadioGroup24);

  if (ctx.store.nc < 0) {
    showOptionPages(f, parametersPage);
    focusIfPossible(f.Edit1);
    ctx.platform.dialogs().message(f.Label1.Caption() + " must be >=0!");
    return OkResult::Refused;
  }
  // The stored value is tested whether or not CheckBox36 let it be read from the field: 3 is
  // refused, 4 passes.
  const std::int32_t breakPoint = ctx.input.BreakReadingPoint;
  if (breakPoint <= 3) {
    refuseBreakPoint(ctx, errors::Q(f.CheckBox36.Caption()) +
                              " must be >3!\r\nIt is recommended that it were >= than " +
                              errors::Q(f.Label5.Caption()) + ", i.e. actually >=" + f.Edit2.Text() + ".");
    return OkResult::Refused;
  }
  // Only 2147483647 is caught here, as adding one to it would no longer fit in 32 bits.
  if (breakPoint > largestBreakPoint) {
    refuseBreakPoint(ctx, errors::Q(f.CheckBox36.Caption()) +
                              " must be <=" + std::to_string(largestBreakPoint) +
                              "!\r\nA larger break point can not be saved with the options.");
    return OkResult::Refused;
  }
  // A soft limit: 4 members pass silently and 5 bring the question. Yes refuses the OK and leaves
  // the page open; No closes the pages opened for the question and goes on.
  if (std::uint32_t members = sets::cardMegaSet(ctx.sets.InsertMegaSet); members > 4) {
    showOptionPages(f, printoutsPage);
    focusIfPossible(f.Edit19);
    ctx.platform.pump();
    Btn answer = ctx.platform.dialogs().messageDlg(
        "Warning!\r\nIt's up to you, but the " + errors::Q(f.CheckBox29.Caption()) +
            " rather should'nt have >4 elements!, now it has " + std::to_string(members) +
            " elements\r\nWuould you like to change it or to check off the check box?",
        DlgType::Confirmation, {Btn::Yes, Btn::No});
    if (answer == Btn::Yes)
      return OkResult::Refused;
    hideOptionPages(f);
    if (dataread)
      focusIfPossible(f.Button12);
  }
  checkDirectory(ctx, f.Edit17);
  checkDirectory(ctx, f.Edit18);
  // These run before initWrite, so whatever they change in the options is what gets written.
  ResponseCheckerSettings(ctx);
  recomputeFeatureSet(ctx);
  FeatureSetCheck(ctx);
  radioSynchro(ctx);

  initWrite(ctx, chain);

  f.About1.setEnabled(false);
  f.Label158.setVisible(f.PageControl1.Visible());
  f.PageControl1.setHint("");
  // A reading waiting for this OK takes the changed preprocessing itself; another must not start inside it.
  if (ctx.mainWindow.newPreprocess && ctx.input.dataread && !ctx.mainWindow.reading) {
    // Cleared before the reading starts, so an OK handled while it runs does not find the request
    // again.
    ctx.mainWindow.newPreprocess = false;
    f.CheckBox10.setChecked(false);
    std::string xDescr;
    engine::bound(ctx.mainWindow.DataReading, "DataReading")(ctx, xDescr, chain);
  }
  return OkResult::Accepted;
}

} // namespace tesmar::mainwin
