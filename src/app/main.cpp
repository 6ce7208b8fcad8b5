// The program's start: one instance only, the main window and the Data Reader, the event loop, and at every
// end the output files closed.
#include <QApplication>

#include "main/program_start.hpp"
#include "main/state/program_context.hpp"
#include "qt/qt_platform.hpp"

namespace {

using namespace tesmar;

constexpr std::string_view instanceName = "Tesmar program is already launched";
constexpr std::string_view alreadyRunning =
    "Program Tesmar is loaded already and is working. This instance will be halted now.";

int runWindows(QtPlatform& platform, ProgramContext& ctx) {
  mainwin::startProgram(ctx);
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
  ProgramContext ctx(platform);
  int code = 0;
  try {
    code = runWindows(platform, ctx);
  } catch (const ProgramHalt& halt) {
    code = halt.exitCode;
  }
  mainwin::endProgram(ctx);
  return code;
}
