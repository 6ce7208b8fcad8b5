/*
 * Stands in for the windows, the user and the system in tests. Expected dialogs wait in a queue,
 * and each dialog the program opens takes the front step, which must agree with it and supplies
 * the answer. Scripted user actions are kept by pump number and run from pump, which waitUntil
 * calls until its condition holds. Any disagreement ends in fail, which logs the message and
 * throws, so expectations must be queued beforehand and in the order in which the dialogs will
 * come.
 */
#include "headless_platform.hpp"

#include <random>

namespace tesmar {

// Returns the object itself, so that a chain of calls reads as the sequence of dialogs.
ScriptedDialogs& ScriptedDialogs::expect(DlgType type, std::string fragment, Btn answer) {
  script_.push_back({Kind::Message, type, std::move(fragment), false, answer, {}, false});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectExact(DlgType type, std::string text, Btn answer) {
  script_.push_back({Kind::Message, type, std::move(text), true, answer, {}, false});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(std::string fragment, std::optional<std::string> answer) {
  // The type and the button only fill their places in the step; inputBox looks at the text and the
  // reply alone.
  script_.push_back({Kind::Input, DlgType::Plain, std::move(fragment), false, Btn::OK, std::move(answer), false});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFile(bool save, std::optional<std::string> answer, std::string fragment) {
  script_.push_back({Kind::File, DlgType::Plain, std::move(fragment), false, Btn::OK, std::move(answer), save});
  return *this;
}

ScriptedDialogs::Step ScriptedDialogs::next(Kind kind, const std::string& what) {
  if (script_.empty())
    owner_.fail("unexpected dialog: " + what);
  Step step = script_.front();
  // The step is taken off before its kind is compared, so a dialog of the wrong kind uses it up as
  // well.
  script_.pop_front();
  if (step.kind != kind)
    owner_.fail("expected another kind of dialog than: " + what);
  return step;
}

Btn ScriptedDialogs::show(const DialogRequest& request) {
  // Recorded before any check, so shown() also holds a dialog that then fails.
  shown_.push_back(request);
  std::string what = std::string(dlgTypeName(request.type)) + " \"" + request.text + "\"";
  Step step = next(Kind::Message, what);
  // An empty fragment is found in every text and so accepts any message of the right type.
  bool textMatches = step.exact ? request.text == step.text : request.text.find(step.text) != std::string::npos;
  if (step.type != request.type || !textMatches)
    owner_.fail("dialog " + what + " does not match the expected " + std::string(dlgTypeName(step.type)) + " \"" +
                step.text + "\"");
  if (!request.buttons.has(step.answer))
    owner_.fail("dialog " + what + " has no button " + std::string(btnName(step.answer)));
  return step.answer;
}

std::string ScriptedDialogs::inputBox(std::string_view caption, std::string_view prompt, std::string_view defaultText) {
  inputPrompts_.emplace_back(prompt);
  std::string what = "input box \"" + std::string(caption) + "\" / \"" + std::string(prompt) + "\"";
  Step step = next(Kind::Input, what);
  if (std::string(prompt).find(step.text) == std::string::npos)
    owner_.fail(what + " does not match the expected prompt \"" + step.text + "\"");
  // Cancel gives back the default text, so the caller sees the same result as when the default is
  // accepted. A cancelled file dialog returns no value instead.
  return step.reply ? *step.reply : std::string(defaultText);
}

std::optional<std::string> ScriptedDialogs::fileDialog(const FileDialogRequest& request) {
  fileRequests_.push_back(request);
  std::string what = std::string(request.save ? "save" : "open") + " dialog \"" + request.title + "\"";
  Step step = next(Kind::File, what);
  if (step.save != request.save || request.title.find(step.text) == std::string::npos)
    owner_.fail(what + " does not match the expected one");
  return step.reply;
}

HeadlessPlatform::HeadlessPlatform() : dialogs_(*this) {
  std::random_device rd;
  // Two random numbers make it unlikely that tests running side by side share a directory.
  dir_ = std::filesystem::temp_directory_path() / ("tesmar-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
}

HeadlessPlatform::~HeadlessPlatform() {
  std::error_code ec;
  // The form with an error code does not throw when a file cannot be removed, which matters inside
  // a destructor.
  std::filesystem::remove_all(dir_, ec);
}

void HeadlessPlatform::attach(Form& form) {
  // A side without a positive size is taken from the screen, each on its own.
  int w = form.ClientWidth() > 0 ? form.ClientWidth() : screen_.width;
  int h = form.ClientHeight() > 0 ? form.ClientHeight() : screen_.height;
  auto& s = surfaces_[&form];
  // The map owns the surface and the canvas gets a plain pointer. Attaching the same form again
  // destroys its former surface, so references obtained earlier from surface() are no longer
  // valid.
  s = std::make_unique<RasterSurface>(w, h, form.Color());
  form.canvas().setSurface(s.get());
  form.setTextMetrics(&metrics_);
}

RasterSurface& HeadlessPlatform::surface(const Form& form) {
  auto it = surfaces_.find(&form);
  if (it == surfaces_.end())
    fail("window " + form.name() + " was not attached");
  return *it->second;
}

HeadlessPlatform& HeadlessPlatform::atPump(int n, std::function<void()> action) {
  // Stored as an absolute number: with 3 pumps done, n = 2 means pump 5. Zero or less counts as
  // the next pump, and actions for the same pump run in the order they were added.
  actions_.emplace(pumpCount_ + std::max(1, n), std::move(action));
  return *this;
}

void HeadlessPlatform::pump() {
  ++pumpCount_;
  while (!actions_.empty() && actions_.begin()->first <= pumpCount_) {
    // Moved out and erased before it runs, because the action may itself pump or add actions; left
    // in place, it would be run again by a nested pump.
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    dispatch(*this, action);
  }
}

void HeadlessPlatform::waitUntil(const std::function<bool()>& pred) {
  while (!pred()) {
    // Without actions left, no further pump could change anything by script, so the wait fails
    // instead of looping forever.
    if (actions_.empty())
      fail("waiting for a condition that no scripted action can bring about");
    pump();
  }
}

// True only the first time a name is asked for, as the set then already holds it.
bool HeadlessPlatform::instanceLock(std::string_view name) { return locks_.emplace(name).second; }

bool HeadlessPlatform::hibernate() {
  ++hibernations_;
  return hibernateOk_;
}

void HeadlessPlatform::fail(std::string message) {
  // Logged before the throw, so the failure stays known even if the exception is caught on its
  // way.
  failures_.push_back(message);
  throw HeadlessFailure{std::move(message)};
}

} // namespace tesmar
