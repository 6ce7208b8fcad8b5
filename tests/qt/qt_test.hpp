#pragma once
// Tests of the Qt backend, on the offscreen platform: one application for the whole test program, a
// QtPlatform per test whose dialogs are recorded and answered without a modal box, and a watchdog that
// closes any modal dialog a failing test leaves open.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "qt/form_window.hpp"
#include "qt/qt_platform.hpp"
#include "reader/data_reader.hpp"

namespace tesmar::testing {

// Dialogs answered from a queue (OK when it is empty), every request kept.
class RecordingDialogs : public Dialogs {
public:
  Btn show(const DialogRequest& request) override {
    shown.push_back(request);
    if (answers.empty())
      return Btn::OK;
    Btn answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string inputBox(std::string_view, std::string_view prompt, std::string_view defaultText) override {
    prompts.emplace_back(prompt);
    return std::string(defaultText);
  }
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    files.push_back(request);
    return std::nullopt;
  }

  std::deque<Btn> answers;
  std::vector<DialogRequest> shown;
  std::vector<std::string> prompts;
  std::vector<FileDialogRequest> files;
};

// Closes a modal dialog that stays open longer than its patience and fails the test that left it, so that a
// failing test (one that never answers the dialog it opened) ends instead of hanging. It looks from a timer,
// which runs inside the dialog's own event loop.
class ModalWatchdog {
public:
  explicit ModalWatchdog(std::chrono::milliseconds patience) : patience_(patience) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
    timer_.start(20);
  }
  void setPatience(std::chrono::milliseconds patience) { patience_ = patience; }

private:
  void check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      since_.start();
      return;
    }
    if (!modal || since_.elapsed() < patience_.count())
      return;
    ADD_FAILURE() << "a modal dialog was left open: \"" << modal->windowTitle().toStdString() << "\"";
    watched_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->done(QDialog::Rejected); // ends its loop even where it refuses to be closed
    else
      modal->close();
  }
  std::chrono::milliseconds patience_;
  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer since_;
};

// Runs `reading` (a click inside which the Data Reader reads) and, at each pause of the reading, takes the
// next of `atPause`, one action a pause, as a user steps through it.
inline void atEachPause(const reader::DataReader& dr, std::deque<std::function<void()>>& atPause,
                        const std::function<void()>& reading) {
  std::uint64_t lastPause = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!dr.run.waiting || dr.run.pauses == lastPause || atPause.empty())
      return;
    lastPause = dr.run.pauses;
    auto action = std::move(atPause.front());
    atPause.pop_front();
    action();
  });
  user.start(5);
  reading();
  user.stop();
}

class QtTest : public ::testing::Test {
protected:
  ModalWatchdog watchdog{std::chrono::seconds(5)};
  RecordingDialogs dialogs;
  QtPlatform platform{&dialogs};

  qt::FormWindow& windowOf(const Form& form) {
    qt::FormWindow* w = platform.window(form);
    EXPECT_NE(w, nullptr) << form.name() << " is not attached";
    return *w;
  }
  // Shows a form's window and waits until it can take the keyboard.
  qt::FormWindow& showActive(Form& form) {
    form.Show();
    qt::FormWindow& w = windowOf(form);
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  template <class W = QWidget> W* widget(const Form& form, const Control& control) {
    auto* w = qobject_cast<W*>(windowOf(form).widgetOf(control));
    EXPECT_NE(w, nullptr) << control.name() << " has no widget of the expected kind";
    return w;
  }
  // Lets the events that are due run (posted events, deferred updates).
  void settle() {
    for (int i = 0; i < 3; ++i)
      platform.pump();
  }
};

// Where a test leaves its pictures: the test's build folder.
std::string artifactPath(const std::string& fileName);

} // namespace tesmar::testing
