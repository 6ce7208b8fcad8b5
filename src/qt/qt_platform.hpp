#pragma once
// The Qt 6 Widgets backend of the platform: real windows for the forms, real dialogs, the event pump and the
// system's services.
//
// User actions (a click, a keystroke, a choice) reach the model through user(): inside the dispatcher, so a
// failing handler shows the standard error message and the program goes on. A ProgramHalt cannot pass
// through Qt's event delivery, so user() keeps it, every event loop is told to end, and the next pump(),
// waitUntil() or the end of the main loop throws it again on the program's side.
//
// The forms attached must be destroyed before the platform, with no event processed in between (the windows
// never touch a form while they are destroyed).
#include <QMetaObject>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.hpp"
#include "qt_text.hpp"

class QApplication;
class QWidget;

namespace tesmar {

namespace qt {
class ControlBinding;
class FormWindow;
class QtDialogs;
} // namespace qt

// Makes the application object. The process locale is reset to "C" afterwards so that nothing follows the
// user's locale silently (number forms take it from NumLocale). Windows stay open when the last one is
// hidden: the program ends when its main window is closed or it halts.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

class QtPlatform : public Platform {
public:
  // The real dialogs, unless other ones are given (tests answer them without a modal box).
  explicit QtPlatform(Dialogs* dialogs = nullptr);
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  Dialogs& dialogs() override { return *dialogs_; }
  // The first form attached is the program's main window: closing it ends the program.
  void attach(Form& form) override;
  const TextMetrics& textMetrics() const override { return metrics_; }
  void pump() override;
  void waitUntil(const std::function<bool()>& pred) override;

  DateTime now() override { return localNow(); }
  const NumLocale& locale() const override { return locale_; }
  MemoryBudget& memory() override { return memory_; }
  std::filesystem::path programDir() const override;

  bool instanceLock(std::string_view name) override;
  void openUrl(std::string_view url) override;
  bool hibernate() override;
  // The sound card's pitch and length are not reachable portably: the system's bell rings instead.
  void beep(int frequencyHz, int durationMs) override;
  void messageBeep() override;
  Size screenSize() const override;
  Point cursorPos() const override;

  // The window that shows a form, or nothing before attach.
  qt::FormWindow* window(const Form& form) const;

  // A view whose changes wait for the events to run; a view destroyed before is forgotten.
  void showLater(qt::ControlBinding& view);
  void forget(qt::ControlBinding& view);
  // Shows every change that waits.
  void showPending();

  // Runs a user action through the dispatcher; nothing runs once the program is halting.
  void user(const std::function<void()>& action);
  // Asks every event loop to end; the halt is thrown on the program's side.
  void requestHalt(int exitCode);
  std::optional<int> pendingHalt() const { return halt_; }
  void throwIfHalted() const;

  // While the model's changes are being shown, the signals and events that showing them causes are not the
  // user's.
  bool applying() const { return applying_ > 0; }
  class ApplyScope {
  public:
    explicit ApplyScope(QtPlatform& platform) : platform_(platform) { ++platform_.applying_; }
    ~ApplyScope() { --platform_.applying_; }
    ApplyScope(const ApplyScope&) = delete;
    ApplyScope& operator=(const ApplyScope&) = delete;

  private:
    QtPlatform& platform_;
  };

private:
  void focusMoved(QWidget* now);
  // Lets the queued events run once, without waiting for more.
  void runEvents();

  std::unique_ptr<qt::QtDialogs> ownDialogs_;
  Dialogs* dialogs_;
  NumLocale locale_;
  qt::QtTextMetrics metrics_;
  MemoryBudget memory_;
  std::vector<std::unique_ptr<qt::FormWindow>> windows_;
  std::optional<int> halt_;
  int applying_ = 0;
  // The exit handlers of a focus move are running: pump() lets nothing run until the move has ended.
  int focusMoves_ = 0;
  QMetaObject::Connection focusConnection_;
  std::vector<qt::ControlBinding*> waitingViews_;
  // the showing queued for the next events, cancelled with the platform
  std::unique_ptr<QObject> showContext_;
  std::chrono::steady_clock::time_point eventsRun_ = std::chrono::steady_clock::now();
};

} // namespace tesmar
