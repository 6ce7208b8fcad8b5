#pragma once
// Tests of the Qt backend, on the offscreen platform: one application for the whole test program, a
// QtPlatform per test whose dialogs are recorded and answered without a modal box.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <deque>
#include <gtest/gtest.h>

#include "qt/form_window.hpp"
#include "qt/qt_platform.hpp"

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

class QtTest : public ::testing::Test {
protected:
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
