/*
 * Asks the user to confirm a break and on Yes only sets session.interrupt; the handler does not
 * wait for the run to stop. The question about the overlay follows whichever answer was given.
 */
#include "break_request.hpp"

#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {

void button16_Click(ProgramContext& ctx, std::string_view) {
  Tform1& f = ctx.form1;
  Dialogs& dialogs = ctx.platform.dialogs();
  // Disabled before the question so that a second click cannot ask it again. Only a refusal
  // enables it again.
  f.Button16.setEnabled(false);
  ctx.platform.pump();
  if (dialogs.messageBox(
          "Finish current space quantization process at this step?\r\nIf requested, second pass "
          "will be still performed.\r\nBe patient, currently pending step must be finished!",
          "", {Btn::Yes, Btn::No}) == Btn::Yes)
    ctx.session.interrupt = true;
  else
    f.Button16.setEnabled(true);
  if (f.CheckBox10.Checked()) {
    // An overlaid graph of the leaf cardinals keeps the scale of the longer run and leaves its frame.
    Btn answer = dialogs.messageBox(
        "Uncheck the " + errors::Q(f.CheckBox10.Caption()) + "?\r\nIf not, then the graph\r\n" +
            errors::Q(errors::delAmpers(f.Label100.Caption())) + "\r\nwill exceed its frame!",
        "Warning", {Btn::Yes, Btn::No});
    // Only No keeps the overlay.
    f.CheckBox10.setChecked(answer == Btn::No);
  }
  ctx.platform.pump();
}

} // namespace tesmar::mainwin
