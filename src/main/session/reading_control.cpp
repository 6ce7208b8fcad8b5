/*
 * Answers the clicks that start, step and break a reading. The handlers do not call into a running
 * reading: they leave stopReading, showNextVect and BreakReadingPoint in ctx.input. The caption of
 * Button21 tells whether a click starts a reading or asks to break it, so it has to be kept in
 * step with the reading.
 */
#include "reading_control.hpp"

#include "data_reading.hpp"
#include "errors/text_utils.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "stream_radio.hpp"

namespace tesmar::mainwin {
namespace {

using errors::Q;

std::string breakPointNote(const Tform1& f, std::string_view point) {
  return "Data reading will be broken at " + std::string(point) + "\r\nclick the " + Q(f.Button22.Caption()) +
         " button to change it!";
}

} // namespace

void Button21Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // Built on entry, so the chain names the caption that was clicked even if the reading changes it
  // afterwards.
  const std::string chain = ">Tform1.Button21Click=" + Q(f.Button21.Caption());
  engine::InputState& in = ctx.input;
  f.Panel1.setEnabled(true);
  f.Panel1.setColor(colors::clWhite);
  for (Panel* p : {&f.Panel2, &f.Panel3, &f.Panel4, &f.Panel7})
    p->setWidth(300);
  f.Label53.setTop(f.Label89.Top() + f.Label53.Height());
  const std::string w = in.spc_txt ? "inspection" : "reading";
  if (in.spc_txt)
    f.Button21.setEnabled(false);
  const std::string& caption = f.Button21.Caption();
  if (caption != "Check input" && caption != "Read data") {
    // A reading runs: this click asks to break it. The preprocessing of a feature file that needs every event
    // (the time-constant removal, the standardisation) is not broken.
    const Btn answer = ctx.platform.dialogs().messageDlg("Break data " + w + "?", DlgType::Confirmation,
                                                         {Btn::Yes, Btn::No});
    // For a text events file Yes is enough; for a feature file CheckBox30 and CheckBox39 must both
    // be unchecked as well. The answer No stores false and so also withdraws an earlier request.
    in.stopReading =
        answer == Btn::Yes && (!in.spc_txt || (!f.CheckBox30.Checked() && !f.CheckBox39.Checked()));
  } else {
    f.About1.setEnabled(false);
    f.Button22.setEnabled(false);
    focusIfPossible(f.Button15);
    DataReading(ctx, ctx.txt.xDescr_Glob, chain);
  }
  // Reached both after a break request and after DataReading returns. A stopped reading turns
  // stepwise reading off and gives the options button back; otherwise that button stays disabled.
  if (in.stopReading) {
    f.CheckBox15.setChecked(false);
    f.CheckBox23.setEnabled(true);
    f.CheckBox23.setChecked(true);
  }
  f.Button22.setEnabled(in.stopReading);
}

void Button22Click(ProgramContext& ctx) {
  button22ClickInside(ctx, 5, ctx.form1.Button9);
}

void Button25Click(ProgramContext& ctx) {
  if (ctx.Form2.windowState() == WindowState::Minimized)
    ctx.Form2.setWindowState(WindowState::Maximized);
  ctx.form1.Button25.setVisible(false);
}

void Button5Click(ProgramContext& ctx) {
  streamRadiodescr(ctx);
}

void CheckBox15Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Button15.setVisible(f.CheckBox15.Checked());
  if (f.Button15.Visible())
    focusIfPossible(f.Button15);
  ctx.platform.pump();
}

void Button15Click(ProgramContext& ctx) {
  ctx.input.showNextVect = true;
}

void CheckBox36Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (f.CheckBox36.Checked()) {
    // The field is enabled before it is given the focus, since a disabled control cannot take it.
    // While the init file is still being restored the focus is left where it is.
    f.Edit29.setEnabled(true);
    if (ctx.mainWindow.initFileRead)
      focusIfPossible(f.Edit29);
    f.Edit29.setText(std::to_string(ctx.input.BreakReadingPoint));
    f.Label123.setCaption(breakPointNote(f, std::to_string(ctx.input.BreakReadingPoint)));
  } else {
    // Only the field is overwritten; BreakReadingPoint keeps its number, which comes back when the
    // box is checked again.
    f.Edit29.setText("XXXXXX");
    f.Edit29.setEnabled(false);
    f.Label123.setCaption("");
  }
}

void Edit29Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // With the box unchecked the field holds "XXXXXX", which would otherwise be reported as not an
  // integer.
  if (!f.CheckBox36.Checked())
    return;
  // Text that is no integer leaves the previous BreakReadingPoint in force.
  if (const std::optional<std::int32_t> point = tryStrToInt(f.Edit29.Text()))
    ctx.input.BreakReadingPoint = *point;
  else
    ctx.platform.dialogs().message(
        errors::delAmpers(f.Edit29.Text() + " is not an integer (" + Q(f.CheckBox36.Caption()) + ")!"));
  f.Label123.setCaption(breakPointNote(f, f.Edit29.Text()));
}

} // namespace tesmar::mainwin
