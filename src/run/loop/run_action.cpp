#include "run_action.hpp"

#include <exception>
#include <string>

#include "perform.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

// The report of a broken run ends with the line that says so. A report that fails here as well is closed
// as far as it can be: its own failure was the one shown.
void closeBrokenReport(RunContext& ctx, std::string_view message) {
  TextWriter& out = ctx.report.reportFile;
  if (!out.isOpen())
    return;
  try {
    out.writeLine("Run broken at step " + std::to_string(ctx.tree.step) + ": " + std::string(message));
    out.flush();
  } catch (const InOutError&) {
  }
  try {
    out.close();
  } catch (const InOutError&) {
  }
}

// What "Start quantization" and the run lock while a run goes on, as they are when a run has ended.
void giveControlsBack(RunContext& ctx) {
  Tform1& f = ctx.form1;
  for (Control* c : std::initializer_list<Control*>{&f.Button12, &f.RadioGroup12, &f.Parameters1,
                                                    &f.RadioGroup17, &f.RadioGroup18, &f.GroupBox3,
                                                    &f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    c->setEnabled(true);
  if (f.RadioGroup12.ItemIndex() == 0)
    f.RadioGroup23.setEnabled(true);
  f.Button16.setEnabled(false);
}

} // namespace

RunEnd performAction(RunContext& ctx, std::string_view callChain) {
  try {
    return Perform(ctx, callChain) == PerformEnd::Completed ? RunEnd::Completed : RunEnd::NotMade;
  } catch (const std::exception& e) {
    ctx.platform.dialogs().show({DlgType::Error, e.what(), Btn::OK, {}});
    closeBrokenReport(ctx, e.what());
    giveControlsBack(ctx);
    return RunEnd::Broken;
  }
}

} // namespace tesmar::run
