/*
 * Gets the main window ready for a reading and binds what depends on the kind of input.
 * DataPrepare1 resets the reading box and the category sets and shows the Data Reader;
 * dataPrepare2 takes the path in ctx.input.inpFileDir and runs either featureFile or
 * textEventsFile. Both branches set the same procedure variables in ctx.input and ctx.mainPlots,
 * and the flag spc_txt, so the code after them can serve both kinds. The branch therefore has to
 * come before the header call and the captions.
 */
#include "input_preparation.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/events/category_registry.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "feature_source.hpp"
#include "main/plots/plot_input.hpp"
#include "main/state/input_hand_over.hpp"
#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "run/report/report_file.hpp"
#include "stream_radio.hpp"

namespace tesmar::mainwin {
namespace {

using errors::Q;

constexpr std::string_view featureFileExtension = ".spc";

// The extension with its dot, as the path has it (letter case kept); empty when the name has none.
std::string extensionOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "/a.b/file" gives an empty extension,
  // "/a.b/file.spc" gives ".spc". "/a/x.SPC" gives ".SPC", which does not equal
  // featureFileExtension and so leads to the text branch.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return {};
  return std::string(path.substr(dot));
}

// The input named by the path: the window's caption and the extension follow it.
void nameInput(ProgramContext& ctx) {
  const std::string& path = ctx.input.inpFileDir;
  ctx.form1.setCaption("Tesmar processes " + path);
  ctx.input.extension = extensionOf(path);
}

void featureFile(ProgramContext& ctx, std::string_view chain) {
  Tform1& f = ctx.form1;
  engine::InputState& in = ctx.input;
  // spc_txt still has the value of the previous input here, so the box may set Button21 to "Break
  // reading"; dataPrepare2 replaces that caption once the kind is known.
  dataReadingBox(ctx, chain);
  in.inputer = spcPreprocessor;
  ctx.mainPlots.showModifiedInput = plots::showModifiedSpcInput;
  in.DataParameters = spcDataParameters;
  in.setClassifiersNumbers = engine::setSPCclassifiersNumbers;
  f.CheckBox36.setEnabled(false);
  f.Edit29.setEnabled(false);
  f.RadioGroup2.setEnabled(true);
  f.CheckBox25.setVisible(false);
  f.CheckBox27.setVisible(false);
  // YName counts from 1 and cathNamesArr from 0. A name is cut to its first 7 characters; a
  // shorter one is kept whole.
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.YName(k) = ctx.featureHeader.cathNamesArr[std::size_t(k - 1)].substr(0, 7);
  f.Edit20.setText(floatToStr(ctx.prep.AveragingTime, ctx.platform.locale()));
  f.Edit25.setText(f.Edit20.Text());
  in.spc_txt = true;
}

void textEventsFile(ProgramContext& ctx, std::string_view chain) {
  Tform1& f = ctx.form1;
  engine::InputState& in = ctx.input;
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined counts as
  // missing and leads to the open dialog. The caption and the extension are then derived again
  // from inpFileDir.
  if (!std::filesystem::exists(pathOf(in.inpFileDir), ec)) {
    ctx.platform.dialogs().message("The events input file, i.e. the \r\n\"" + in.inpFileDir +
                                   "\"\r\ndoes not exists choose proper one!");
    errors::openDialog(ctx, in.inpFileDir, 5, "Open event data file", f.Edit5, chain);
    nameInput(ctx);
  }
  // A failed open is only reported. The bindings below are still made, so the input kind is
  // consistent even though the file stays closed.
  try {
    ctx.txt.txtEventFile.open(pathOf(in.inpFileDir));
  } catch (const InOutError&) {
    ctx.platform.dialogs().message(
        "Have you received message \"I/O error 32\"? - if yes, check whether you have not opened the file " +
        in.inpFileDir + " with an another program, i.e. MS Word");
  }
  in.inputer = engine::txtInputer;
  ctx.mainPlots.showModifiedInput = plots::showModifiedTxtInput;
  in.DataParameters = engine::txtDataParameters;
  in.setClassifiersNumbers = engine::setTXTclassifiersNumbers;
  ctx.featureHeader.WaveFileDir = "Does not refer to";
  f.RadioGroup2.setEnabled(false);
  for (Control* c : std::initializer_list<Control*>{&f.Panel3, &f.Panel4, &f.Label56, &f.Label57, &f.Label58,
                                                    &f.Label59, &f.Label60, &f.Label153, &f.Label64,
                                                    &f.Label100, &f.CheckBox25, &f.CheckBox27})
    c->setVisible(false);
  in.spc_txt = false;
}

} // namespace

void DataPrepare1(ProgramContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "DataPrepare1");
  Tform1& f = ctx.form1;
  f.PageControl2.setActivePageIndex(1);
  run::bindTableForm(ctx);
  f.GroupBox1.setVisible(true);
  f.Button3.setVisible(false);
  for (Control* c : std::initializer_list<Control*>{&f.RadioGroup2, &f.GroupBox6, &f.CheckBox36, &f.Edit29})
    c->setEnabled(false);
  f.Label123.setCaption(f.CheckBox36.Checked()
                            ? "Data reading will be broken at " + f.Edit29.Text() + "\r\nclick the " +
                                  Q(f.Button22.Caption()) + " button to change it!"
                            : std::string());
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathSet(k).reset();
  ctx.Form2.Show();
}

void dataPrepare2(ProgramContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "dataPrepare2");
  Tform1& f = ctx.form1;
  engine::InputState& in = ctx.input;
  in.dataread = false;
  // The previous input's text file, if any, is not read again.
  if (ctx.txt.txtEventFile.isOpen())
    ctx.txt.txtEventFile.close();
  nameInput(ctx);
  f.Edit1.setEnabled(false);
  f.Edit1.setColor(colors::clRed);
  // The report stays open from one input to the next, so a later input does not open it again.
  if (!ctx.report.reportFile.isOpen())
    run::OpenReportFile(ctx, chain);
  if (in.extension == featureFileExtension)
    featureFile(ctx, chain);
  else
    textEventsFile(ctx, chain);

  // Needs the DataParameters bound by the branch above. The lines below use the event count and
  // spc_txt, so they cannot move before it.
  engine::callDataParameters(ctx, ctx.store.wholeEventNbr, chain);
  if (!in.spc_txt)
    ctx.store.readEventNbr = ctx.store.wholeEventNbr;

  f.Edit5.setText(in.inpFileDir);
  f.Edit5.setEnabled(false);
  f.Button2.setEnabled(false);
  f.Label53.setBounds(f.Label22.Left(), f.Label22.Top(), f.Label53.Width(), f.Label53.Height());
  f.Label53.setColor(colors::clLime);
  // These two captions are also the state that Button21Click tests: with either of them a click
  // starts a reading, with another it asks to break one. Change them in both places together.
  f.Button21.setCaption(in.spc_txt ? "Check input" : "Read data");
  ctx.platform.pump();
  f.Label53.setCaption(
      "Click " + Q(f.Button22.Caption()) + " to check and correct\r\nthe analysis parameters or\r\n\"" +
      f.Button21.Caption() +
      (in.spc_txt ? "\" to inspect data" : "\" to continue data feature\r\nvectors reading..."));
  ctx.platform.pump();
  streamRadiodescr(ctx);
  f.Button5.setEnabled(true);
}

void dataReadingBox(ProgramContext& ctx, std::string_view) {
  Tform1& f = ctx.form1;
  if (!ctx.input.spc_txt)
    f.Button21.setCaption("Break reading");
  f.Label53.setCaption("");
  f.Label53.setBounds(f.Label10.Left() + f.Label10.Width(), f.Label89.Top() + f.Label53.Height(), 0, 15);
  f.GroupBox1.setHeight(104);
  // Keeps the button 2 above the lower edge of the box: with the height 104 and a button 25 high,
  // its top is 77.
  f.Button22.setTop(f.GroupBox1.Height() - f.Button22.Height() - 2);
  ctx.platform.pump();
}

void InputHandOver::dataPrepare2(std::string_view callChain) {
  // The namespace is needed: inside the member the bare name finds the member itself, which takes
  // no context.
  mainwin::dataPrepare2(ctx_, callChain);
}

} // namespace tesmar::mainwin
