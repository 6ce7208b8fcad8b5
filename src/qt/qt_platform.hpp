#pragma once
// The Qt 6 Widgets backend of the platform.
#include <memory>

#include "platform/platform.hpp"

class QApplication;

namespace tesmar {

// Makes the application object; the process locale is reset to "C" afterwards so that nothing follows the
// user's locale silently (number forms take it from NumLocale).
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

} // namespace tesmar
