/*
 * Runs the long steps of a session under one wrapper and keeps the controls in line with them. The
 * Run menu goes through runAction to DataPrepare1, and "Start quantization" through prepareRun to
 * performAction; both steps are handed to Action as lambdas. Action returns no result, so
 * Button12Click takes the end of the run through a captured variable and calls runEnded only for a
 * run that was not broken.
 */
#include "run_control.hpp"

#include <exception>
#include <string>

#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "input_preparation.hpp"
#include "main/handlers/options_ok.hpp"
#include "main/init_file/init_file.hpp"
#include "main/options/option_pages.hpp"
#include "main/plots/plot_curves.hpp"
#include "main/state/program_context.hpp"
#include "main/window/window_layout.hpp"
#include "run/loop/run_action.hpp"
#include "run/loop/session_control.hpp"
#include "run/report/report_file.hpp"

namespace tesmar::mainwin {
namespace {

using errors::Q;

bool cartMethod(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 0;
}

// The controls a step locks, as the end of a run leaves them.
void endOfRunControls(Tform1& f) {
  f.Button12.setEnabled(true);
  f.Parameters1.setEnabled(true);
  f.RadioGroup12.setEnabled(true);
  // RadioGroup23 goes with item 0 of RadioGroup12 only; for another item it stays disabled, as
  // prepareRun left it.
  if (cartMethod(f))
    f.RadioGroup23.setEnabled(true);
  f.Button16.setEnabled(false);
}

// Steps 1 to 9 of "Start quantization": the labels, plots and controls of a run; the report of a later run.
// False when the options shown were refused by their OK.
bool prepareRun(ProgramContext& ctx, std::string_view chain) {
  Tform1& f = ctx.form1;
  engine::TreeStore& tree = ctx.tree;
  // Both bounds are needed, and the smaller one ends the loop: with nodeHeapTop 10 and 7 stored
  // nodes, nodes 0 to 6 are cleared.
  for (std::uint32_t i = 0; i < ctx.runSizes.nodeHeapTop && i < tree.nodeProps.size(); ++i)
    tree.props(i).iterNbr = 0;
  memo2Header(ctx);
  // Label26 takes its place from GroupBox2 before that box is moved further down, so the order of
  // the two steps decides where the label stands.
  f.Label26.setLeft(f.GroupBox2.Left());
  f.Label26.setTop(f.GroupBox2.Top() - f.Label26.Height() - 2);
  f.Label26.setCaption("Session nbr " + std::to_string(ctx.session.sessionCounter) +
                       ". Wait, processing is pending...");
  f.Label26.setFontColor(colors::clRed);
  f.Label26.setVisible(false);
  f.Label6.setCaption("Previous");
  if (!f.CheckBox37.Checked())
    f.Memo1.clear();
  f.CheckBox37.setEnabled(false);
  f.CheckBox46.setChecked(false);
  f.CheckBox46.setEnabled(false);
  f.Panel9.setVisible(false);
  f.Label67.setVisible(false);
  f.Label168.setVisible(true);
  f.GroupBox2.setTop(f.Label56.Top());
  f.GroupBox2.setLeft(f.Panel2.Left() + f.Panel2.Width() + 80);
  // The option pages, if open, are confirmed first. A refusal returns before the controls below
  // are locked, so the user can correct the options and start again.
  if (f.PageControl1.Visible() && Button1Click(ctx) == OkResult::Refused)
    return false;
  f.Button12.setEnabled(false);
  f.Button16.setEnabled(true);
  f.RadioGroup12.setEnabled(false);
  f.RadioGroup23.setEnabled(false);
  f.Parameters1.setEnabled(false);
  // oncePerformed is set by runEnded, so this branch is for a run after a finished one; the other
  // branch sets up the colours and panels until then.
  if (ctx.session.oncePerformed) {
    ctx.platform.pump();
    if (!ctx.report.reportFile.isOpen())
      run::OpenReportFile(ctx, chain);
    run::report(ctx).writeLine(std::to_string(ctx.store.trueEventNbr) + " vectors of the " +
                               std::to_string(ctx.store.wholeEventNbr) + " was read.");
  } else {
    run::label66ColorCaption(ctx);
    engine::window(ctx.hooks).blindFrames(0);
    // Four labels, indexed by k - 1: cathVariables may not exceed 4 unless the array grows with
    // it.
    Label* legends[] = {&f.Label71, &f.Label72, &f.Label73, &f.Label149};
    for (int k = 1; k <= engine::cathVariables; ++k)
      legends[k - 1]->setFontColor(ctx.plots.cl(k));
    for (Panel* p : {&f.Panel2, &f.Panel3, &f.Panel4, &f.Panel7})
      p->setWidth(300);
  }
  f.PageControl2.setTop(f.GroupBox1.Top());
  f.PageControl2.setLeft(f.Left() + f.Width() - 10);
  ctx.platform.pump();
  qGraphsCaptions(ctx);
  f.Button3.setVisible(true);
  f.Button3.setEnabled(true);
  f.Button15.setVisible(false);
  ctx.platform.pump();
  return true;
}

// Step 11: the controls of an ended run, the run counted.
void runEnded(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  ctx.session.oncePerformed = true;
  f.Button12.setEnabled(true);
  f.Label66.setCaption("Program finished! Click " + Q(errors::delAmpers(f.Parameters1.Caption())) +
                       " to run again (with the same input data).");
  f.RadioGroup12.setEnabled(true);
  f.Label26.setVisible(false);
  if (cartMethod(f))
    f.RadioGroup23.setEnabled(true);
  // A further run on the same input starts from Parameters1, as the caption above says, not from
  // the Run menu.
  f.Run1.setEnabled(false);
  f.Button16.setEnabled(false);
  f.Parameters1.setEnabled(true);
  // One byte of runs: it stays at its last value rather than start the collection file's header again.
  std::uint8_t& runs = ctx.collection.perfCounter;
  if (runs < 255)
    ++runs;
  for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    box->setEnabled(true);
}

} // namespace

void Action(ProgramContext& ctx, const Tact& step, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "Action");
  // This and the two steps after it stand outside the try block: an exception from them goes to
  // the caller and is not shown here.
  TakeParameters(ctx);
  ctx.session.startTime = ctx.platform.now();
  plots::curvesColors(ctx, chain);
  bool completed = false;
  try {
    // If the step throws, completed stays false, so a failed step and one that returns false both
    // skip the saving of the options.
    completed = step(chain);
  } catch (const std::exception& e) {
    ctx.platform.dialogs().show({DlgType::Error, e.what(), Btn::OK, {}});
    endOfRunControls(ctx.form1);
  }
  if (!completed)
    return;
  // Saving has its own try block, so a failure to write the init file is reported as Error70 and
  // not as a failure of the step, which has already ended.
  try {
    initWrite(ctx, chain);
  } catch (const std::exception&) {
    errors::Error70(ctx, chain);
  }
}

void RunClick(ProgramContext& ctx) {
  ctx.form1.Run1.setEnabled(false);
  run::label66ColorCaption(ctx);
  runAction(ctx, ">Tform1.RunClick");
}

void runAction(ProgramContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "runAction");
  Tform1& f = ctx.form1;
  if (ctx.mainWindow.optionsSelected) {
    Action(
        ctx,
        [&ctx](std::string_view c) {
          DataPrepare1(ctx, c);
          // DataPrepare1 returns nothing, so it can fail only by an exception, which Action
          // handles.
          return true;
        },
        chain + "(=VQUnit.DataPrepare1)");
    return;
  }
  // delAmpers takes out the accelerator marks, so "&Run" is shown as "Run".
  ctx.platform.dialogs().message(errors::delAmpers("Check all options, and click " + Q(f.Button1.Caption()) +
                                                   " to confirm and click " + Q(f.Run1.Caption()) +
                                                   " again"));
  panelsHide(f, ctx.platform);
  showOptionPages(f, 5);
  f.PageControl2.setVisible(true);
  labelsFollowPages(f);
  f.Button12.setVisible(false);
  placePageControl2(f);
  ctx.platform.pump();
  focusIfPossible(f.Button9);
  // RunClick disabled the command before calling; it is given back because nothing was started and
  // the user is asked to click it again.
  f.Run1.setEnabled(true);
}

void Button12Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string chain = ">Tform1.Button12Click\"=" + Q(f.Button12.Caption());
  if (!prepareRun(ctx, chain))
    return;
  // Starts as Broken so that an exception in performAction, which Action catches, leaves that
  // value and the run is not counted as ended.
  run::RunEnd end = run::RunEnd::Broken;
  Action(
      ctx,
      [&ctx, &end](std::string_view c) {
        end = run::performAction(ctx, c);
        return end != run::RunEnd::Broken;
      },
      chain + "(=perform)");
  if (end == run::RunEnd::Broken) {
    f.Label26.setVisible(false);
    return;
  }
  runEnded(ctx);
}

} // namespace tesmar::mainwin
