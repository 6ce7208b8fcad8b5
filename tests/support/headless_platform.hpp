#pragma once
// The platform of the tests: dialogs answered from a script, user actions run at scripted pump calls, a
// display-list canvas per window, fixed text metrics, a fixed clock and locale, a settable memory budget and
// a temporary program directory. A dialog the script did not expect, or a wait that nothing scripted can end,
// is a HeadlessFailure: it is not a std::exception, so no handler's guard swallows it, and it is also logged
// in failures() for the test to report.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "raster_surface.hpp"

namespace tesmar {

struct HeadlessFailure {
  std::string message;
};

class HeadlessPlatform;

class ScriptedDialogs : public Dialogs {
public:
  explicit ScriptedDialogs(HeadlessPlatform& owner) : owner_(owner) {}

  // The next dialog must be of this type and its text must contain `fragment`; it is answered `answer`.
  ScriptedDialogs& expect(DlgType type, std::string fragment, Btn answer = Btn::OK);
  // The same, with the whole text given exactly.
  ScriptedDialogs& expectExact(DlgType type, std::string text, Btn answer = Btn::OK);
  // The next dialog must be an input box whose prompt contains `fragment`; nothing answers Cancel.
  ScriptedDialogs& expectInput(std::string fragment, std::optional<std::string> answer);
  // The next dialog must be a file dialog (save or open) whose title contains `fragment`; nothing answers
  // Cancel.
  ScriptedDialogs& expectFile(bool save, std::optional<std::string> answer, std::string fragment = "");

  Btn show(const DialogRequest& request) override;
  std::string inputBox(std::string_view caption, std::string_view prompt, std::string_view defaultText) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;

  std::size_t pending() const { return script_.size(); }
  // Every dialog shown, in order, as the request came.
  const std::vector<DialogRequest>& shown() const { return shown_; }
  const std::vector<FileDialogRequest>& fileRequests() const { return fileRequests_; }
  const std::vector<std::string>& inputPrompts() const { return inputPrompts_; }

private:
  enum class Kind { Message, Input, File };
  struct Step {
    Kind kind;
    DlgType type = DlgType::Plain;
    std::string text;
    bool exact = false;
    Btn answer = Btn::OK;
    std::optional<std::string> reply;
    bool save = false;
  };
  Step next(Kind kind, const std::string& what);
  HeadlessPlatform& owner_;
  std::deque<Step> script_;
  std::vector<DialogRequest> shown_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<std::string> inputPrompts_;
};

class HeadlessPlatform : public Platform {
public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  ScriptedDialogs& dialogs() override { return dialogs_; }
  void attach(Form& form) override;
  const FixedTextMetrics& textMetrics() const override { return metrics_; }
  void pump() override;
  void waitUntil(const std::function<bool()>& pred) override;
  DateTime now() override { return clock_; }
  const NumLocale& locale() const override { return locale_; }
  MemoryBudget& memory() override { return memory_; }
  std::filesystem::path programDir() const override { return dir_; }
  bool instanceLock(std::string_view name) override;
  void openUrl(std::string_view url) override { urls_.emplace_back(url); }
  bool hibernate() override;
  void beep(int frequencyHz, int durationMs) override { beeps_.push_back({frequencyHz, durationMs}); }
  void messageBeep() override { ++messageBeeps_; }
  Size screenSize() const override { return screen_; }
  Point cursorPos() const override { return cursor_; }

  // Runs `action` as a user action (inside the dispatcher) at the n-th pump call from now (1 = the next).
  HeadlessPlatform& atPump(int n, std::function<void()> action);
  // Runs `action` as a user action now, as the message loop would.
  void user(const std::function<void()>& action) { dispatch(*this, action); }

  void setClock(const DateTime& t) { clock_ = t; }
  void setLocale(const NumLocale& l) { locale_ = l; }
  void setScreenSize(Size s) { screen_ = s; }
  void setCursorPos(Point p) { cursor_ = p; }
  void setHibernateResult(bool ok) { hibernateOk_ = ok; }

  RasterSurface& surface(const Form& form);
  int pumps() const { return pumpCount_; }
  int hibernations() const { return hibernations_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  const std::vector<std::pair<int, int>>& beeps() const { return beeps_; }
  int messageBeeps() const { return messageBeeps_; }

  // Failures of the script (unexpected dialogs, waits without an end), for the test to report.
  const std::vector<std::string>& failures() const { return failures_; }
  [[noreturn]] void fail(std::string message);

private:
  ScriptedDialogs dialogs_;
  std::map<const Form*, std::unique_ptr<RasterSurface>> surfaces_;
  FixedTextMetrics metrics_;
  std::multimap<int, std::function<void()>> actions_; // by absolute pump number
  int pumpCount_ = 0;
  DateTime clock_{2026, 12, 14, 10, 30, 15, 0};
  NumLocale locale_;
  MemoryBudget memory_{std::uint64_t(1) << 30};
  std::filesystem::path dir_;
  std::set<std::string, std::less<>> locks_;
  std::vector<std::string> urls_;
  bool hibernateOk_ = true;
  int hibernations_ = 0;
  std::vector<std::pair<int, int>> beeps_;
  int messageBeeps_ = 0;
  Size screen_{1920, 1080};
  Point cursor_;
  std::vector<std::string> failures_;
};

} // namespace tesmar
