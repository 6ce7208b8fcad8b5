// The program's start: one instance only, the main window and the Data Reader, the event loop.
#include <QApplication>

#include "forms/ui_context.hpp"
#include "qt/qt_platform.hpp"

namespace {

using namespace tesmar;

constexpr std::string_view instanceName = "Tesmar program is already launched";
constexpr std::string_view alreadyRunning =
    "Program Tesmar is loaded already and is working. This instance will be halted now.";

// Makes each window, in the order the program creates them, and runs its creation handler once the platform
// has made the window (so that what the handler draws has a canvas).
void createWindows(QtPlatform& platform, UiContext& ui) {
  for (Form* form : {static_cast<Form*>(&ui.form1), static_cast<Form*>(&ui.Form2)}) {
    platform.attach(*form);
    if (form->OnCreate)
      dispatch(platform, form->OnCreate);
  }
}

int runWindows(QtPlatform& platform, UiContext& ui) {
  createWindows(platform, ui);
  ui.form1.setWindowState(WindowState::Maximized);
  ui.form1.Show();
  int code = QApplication::exec();
  platform.throwIfHalted();
  return code;
}

} // namespace

int main(int argc, char** argv) {
  auto app = makeApplication(argc, argv);
  QtPlatform platform;
  if (!platform.instanceLock(instanceName)) {
    platform.dialogs().message(alreadyRunning);
    return 0;
  }
  UiContext ui(platform);
  int code = 0;
  try {
    code = runWindows(platform, ui);
  } catch (const ProgramHalt& halt) {
    code = halt.exitCode;
  }
  // Every end of the program after its windows exist passes here, with the program's state still alive:
  // this is where the open output files are flushed and closed.
  return code;
}
