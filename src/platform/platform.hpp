#pragma once
// The services of the window library and the operating system that the program uses. Two implementations:
// the Qt backend for the real program, the headless one for tests.
#include <filesystem>
#include <functional>
#include <string_view>

#include "dialogs.hpp"
#include "form.hpp"
#include "geometry.hpp"
#include "memory_budget.hpp"
#include "num_locale.hpp"
#include "text_metrics.hpp"

namespace tesmar {

class Platform {
public:
  virtual ~Platform() = default;

  virtual Dialogs& dialogs() = 0;
  // Shows a window's model: makes its widgets (or test surface), gives its canvas a surface and its labels
  // the text measure.
  virtual void attach(Form& form) = 0;
  // The measure of texts as the windows show them.
  virtual const TextMetrics& textMetrics() const = 0;
  // Processes the pending window messages once; handlers of user actions run inside it.
  virtual void pump() = 0;
  // Processes window messages until pred holds.
  virtual void waitUntil(const std::function<bool()>& pred) = 0;

  virtual DateTime now() = 0;
  virtual const NumLocale& locale() const = 0;
  virtual MemoryBudget& memory() = 0;
  virtual std::filesystem::path programDir() const = 0;

  // Takes the named single-instance lock; false when another running instance holds it.
  virtual bool instanceLock(std::string_view name) = 0;
  virtual void openUrl(std::string_view url) = 0;
  // Asks the system to hibernate; false when it refuses or cannot.
  virtual bool hibernate() = 0;
  virtual void beep(int frequencyHz, int durationMs) = 0;
  virtual void messageBeep() = 0;
  virtual Size screenSize() const = 0;
  virtual Point cursorPos() const = 0;
};

// Runs an event handler as the window library's message loop does: any std::exception ends the handler with
// the standard error message and the program goes on; ProgramHalt passes through.
void dispatch(Platform& platform, const std::function<void()>& handler);

} // namespace tesmar
