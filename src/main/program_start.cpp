#include "program_start.hpp"

#include "main/state/program_context.hpp"
#include "run/report/report_file.hpp"

namespace tesmar::mainwin {

void startProgram(ProgramContext& ctx) {
  // Each creation handler runs once its window is made, so that what it draws has a canvas.
  for (Form* form : {static_cast<Form*>(&ctx.form1), static_cast<Form*>(&ctx.Form2)}) {
    ctx.platform.attach(*form);
    if (form->OnCreate)
      dispatch(ctx.platform, form->OnCreate);
  }
  ctx.form1.setWindowState(WindowState::Maximized);
  ctx.form1.Show();
}

void endProgram(ProgramContext& ctx) {
  run::closeOutputFiles(ctx);
}

} // namespace tesmar::mainwin
