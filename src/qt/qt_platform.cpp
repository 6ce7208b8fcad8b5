#include "qt_platform.hpp"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <clocale>

#include "control_binding.hpp"
#include "form_window.hpp"
#include "instance_lock.hpp"
#include "qt_dialogs.hpp"
#include "qt_text.hpp"

namespace tesmar {

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
  auto app = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_ALL, "C");
  QApplication::setApplicationName(QStringLiteral("Tesmar"));
  QApplication::setQuitOnLastWindowClosed(false);
  // one look on every desktop, which follows the colours the windows set
  QApplication::setStyle(QStringLiteral("Fusion"));
  // the design's fonts, by the nearest ones a Linux desktop has
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("DejaVu Sans Mono")});
  return app;
}

QtPlatform::QtPlatform(Dialogs* dialogs)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<qt::QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()), locale_(userLocale()), memory_(systemMemoryBudget()),
      showContext_(std::make_unique<QObject>()) {
  focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged,
                                      [this](QWidget*, QWidget* now) { focusMoved(now); });
}

QtPlatform::~QtPlatform() {
  QObject::disconnect(focusConnection_);
  windows_.clear();
}

void QtPlatform::attach(Form& form) {
  if (window(form))
    return;
  bool mainWindow = windows_.empty();
  // the labels take the size they show before their widgets are made
  form.setTextMetrics(&metrics_);
  windows_.push_back(std::make_unique<qt::FormWindow>(*this, form, mainWindow));
}

qt::FormWindow* QtPlatform::window(const Form& form) const {
  for (const auto& w : windows_)
    if (&w->form() == &form)
      return w.get();
  return nullptr;
}

void QtPlatform::pump() {
  throwIfHalted();
  // The exit handlers of a focus move run before the press (or key) that moved the focus reaches its
  // control; a pump there would hand that control what follows first (the click's release), and the click
  // would be lost. The window's messages run once the move has ended.
  if (focusMoves_ > 0)
    return;
  runEvents();
  throwIfHalted();
}

void QtPlatform::showLater(qt::ControlBinding& view) {
  if (waitingViews_.empty())
    QTimer::singleShot(0, showContext_.get(), [this] { showPending(); });
  waitingViews_.push_back(&view);
}

void QtPlatform::forget(qt::ControlBinding& view) {
  std::erase(waitingViews_, &view);
}

void QtPlatform::showPending() {
  // a view shown may make another wait (a label's new size moves nothing else, but a handler may run)
  while (!waitingViews_.empty()) {
    std::vector<qt::ControlBinding*> views = std::move(waitingViews_);
    waitingViews_.clear();
    for (qt::ControlBinding* view : views)
      view->showPending();
  }
}

void QtPlatform::runEvents() {
  showPending();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  eventsRun_ = std::chrono::steady_clock::now();
}

void QtPlatform::waitUntil(const std::function<bool()>& pred) {
  // A loop that need not wait (a reading without step mode) still lets the windows' messages run every few
  // milliseconds, so that Finish, scrolling and closing act while it goes on; running them on every pass
  // would cost more than the pass itself.
  constexpr auto eventsEvery = std::chrono::milliseconds(10);
  throwIfHalted();
  if (pred()) {
    if (std::chrono::steady_clock::now() - eventsRun_ < eventsEvery)
      return;
    runEvents();
    throwIfHalted();
  }
  while (!pred()) {
    showPending();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    eventsRun_ = std::chrono::steady_clock::now();
    throwIfHalted();
  }
}

void QtPlatform::user(const std::function<void()>& action) {
  if (halt_)
    return;
  try {
    dispatch(*this, action);
  } catch (const ProgramHalt& halt) {
    requestHalt(halt.exitCode);
  }
}

void QtPlatform::requestHalt(int exitCode) {
  if (!halt_)
    halt_ = exitCode;
  // with no loop running, an exit request would end the next loop that starts, even a dialog's
  if (QThread::currentThread()->loopLevel() > 0)
    QCoreApplication::exit(*halt_);
}

void QtPlatform::throwIfHalted() const {
  if (halt_)
    throw ProgramHalt{*halt_};
}

void QtPlatform::focusMoved(QWidget* now) {
  if (!now || applying() || halt_)
    return;
  for (const auto& w : windows_)
    if (now->window() == w.get()) {
      // while an exit handler runs, the model decides where the focus goes (a dialog it shows hands the
      // focus back to the window on closing); the view follows the model when the move ends
      if (w->form().focusMoving())
        return;
      if (Control* c = w->controlOf(now)) {
        QScopedValueRollback<int> moving(focusMoves_, focusMoves_ + 1);
        w->user([c] { c->form().focus(c); });
      }
      return;
    }
}

std::filesystem::path QtPlatform::programDir() const {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    return exe.parent_path();
  return QCoreApplication::applicationDirPath().toStdString();
}

bool QtPlatform::instanceLock(std::string_view name) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty())
    dir = QDir::tempPath();
  return qt::takeInstanceLock(dir.toStdString(), name);
}

void QtPlatform::openUrl(std::string_view url) {
  QDesktopServices::openUrl(QUrl(qt::toQ(url), QUrl::TolerantMode));
}

bool QtPlatform::hibernate() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected())
    return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Hibernate"));
  call << false; // not interactive: a refusal is an answer, not a password prompt
  return bus.call(call, QDBus::Block).type() == QDBusMessage::ReplyMessage;
}

void QtPlatform::beep(int, int) {
  QApplication::beep();
}

void QtPlatform::messageBeep() {
  QApplication::beep();
}

Size QtPlatform::screenSize() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return {};
  return {screen->size().width(), screen->size().height()};
}

Point QtPlatform::cursorPos() const {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

} // namespace tesmar
