#include "menus.hpp"

#include "errors/text_utils.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "run/report/report_file.hpp"

namespace tesmar::mainwin {

void Exit1Click(ProgramContext& ctx) {
  Dialogs& dialogs = ctx.platform.dialogs();
  if (dialogs.messageBox("Finish?", "", {Btn::Yes, Btn::No}) != Btn::Yes)
    return;
  if (ctx.report.reportFile.isOpen() && !ctx.treeFile.treeSaved) {
    if (dialogs.messageBox("Output tree not saved, finish anyway?\r\nChoose rather\r\n" +
                               errors::Q(ctx.form1.Button16.Caption()) +
                               " button\r\nto end current step and save the output tree!",
                           "", {Btn::Yes, Btn::No}) != Btn::Yes)
      return;
    // A failure is reported by its message; the program ends either way.
    run::closeOutputFiles(ctx, "Interrupted on user request");
  }
  // The end of the program closes whatever output file is still open.
  throw ProgramHalt{0};
}

void About1Click(ProgramContext& ctx) {
  hideOptionPages(ctx.form1);
  ctx.form1.GroupBox2.Hide();
}

void Informations1Click(ProgramContext& ctx) {
  About1Click(ctx);
}

void WWW1Click(ProgramContext& ctx) {
  MenuItem& www = ctx.form1.WWW1;
  www.setCaption(homePageAddress);
  ctx.platform.openUrl(www.Caption());
  www.setCaption("WWW");
}

} // namespace tesmar::mainwin
