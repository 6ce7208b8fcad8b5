#pragma once
// What every fuzz target shares: the headless platform with dialogs answered by the button that lets the
// program go on, each dialog checked against the kinds its parser may show; the checks of what must hold
// after any input, which end the run as a finding; the input written as the file the parser reads; and quiet
// stand-ins for the report and for the layers above the parser.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/events_context.hpp"
#include "engine/memory/engine_context.hpp"
#include "engine/quiet_hooks.hpp"
#include "errors/errors_context.hpp"
#include "run/state/run_context.hpp"
#include "support/headless_platform.hpp"

namespace tesmar::fuzz {

// A dialog a parser may show: its type and its text, where '\x01' stands for any run of bytes.
struct DialogKind {
  DlgType type = DlgType::Plain;
  std::string pattern;
  bool operator==(const DialogKind&) const = default;
};

// The kind of a catalogue entry: its dialog and its text, each placeholder any run of bytes.
DialogKind catalogueKind(std::uint16_t nr);
// A plain message whose text holds `fragment`.
DialogKind plainWith(std::string_view fragment);

// The three messages of the set-constructor text, which every parser that reads a set may show.
std::vector<DialogKind> setTextKinds();

// The messages of a start's reading of the init file of last-used options: the reader's, those of the sets
// it reads, and those of the option handlers a restore runs, which set the options that the restored ones
// rule out or need to what they must be, and say so.
std::vector<DialogKind> initFileKinds();
// The dialog of one of the init file's three failures (nr 59, 60 or 61), made once: the targets that read an
// init file count them after every input.
const DialogKind& initFileFailure(std::uint16_t nr);
// The one a restore shows when "Degressive" is left unchecked, also after reading a file the program wrote.
DialogKind degressiveOff();

// The text matches the pattern ('\x01' matches any run of bytes, the empty one included).
bool matches(std::string_view text, std::string_view pattern);

// A finding: says what does not hold and ends the run, so that the fuzzer keeps the input.
[[noreturn]] void violated(std::string_view what);
inline void check(bool holds, std::string_view what) {
  if (!holds)
    violated(what);
}
// The same, with the text made only when the check fails: checks run per event and per component, and
// making their texts each time took more of a reading than the checks.
template <std::invocable What> void check(bool holds, What&& what) {
  if (!holds)
    violated(what());
}

// Answers every message with the button that lets the program go on (OK, else Yes, else Ignore, else No,
// else Cancel; or No before Yes where a target asks for it) after checking it against the kinds allowed. A
// file dialog is a finding unless the run names the file that answers it, and so is an input box unless the
// run answers them (OK, with the text proposed).
class GoingOnDialogs : public ScriptedDialogs {
public:
  using ScriptedDialogs::ScriptedDialogs;

  // A new run: the kinds allowed in it, no message shown yet, the usual order of buttons.
  void startRun(const std::vector<DialogKind>& kinds);
  // Where a question has both, No answers it rather than Yes.
  void preferNo() { preferNo_ = true; }
  // Input boxes are answered in this run.
  void answerInputBoxes() { inputBoxes_ = true; }
  // The first input box of this run is answered with this text, any later one as answerInputBoxes does.
  void answerFirstInputBox(std::string text) {
    inputBoxes_ = true;
    firstAnswer_ = std::move(text);
  }
  // File dialogs are answered in this run, each with this file.
  void answerFileDialogs(std::string file) { file_ = std::move(file); }
  std::size_t inputBoxesShown() const { return inputBoxesShown_; }
  Btn show(const DialogRequest& request) override;
  std::string inputBox(std::string_view caption, std::string_view prompt,
                       std::string_view defaultText) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;

  // How many messages were shown, and the last one (none shown: a finding).
  std::size_t shown() const { return shown_; }
  const DialogRequest& last() const;
  // How many messages had a text matching the kind.
  std::size_t count(const DialogKind& kind) const;
  // The messages shown forgotten, the run's other settings kept.
  void forget() {
    messages_.clear();
    shown_ = 0;
  }

private:
  // Every list of kinds a run allowed, each copied once, and the current run's: a target alternates between
  // a few lists (a reading's, then a start's), and a copy for each run cost a fortieth of a reading.
  std::deque<std::vector<DialogKind>> knownKinds_;
  const std::vector<DialogKind>* allowed_ = nullptr;
  // The messages shown, a message shown again at once kept once with the times it was shown: a reader
  // repeats its message, over a kilobyte, for each bad row, and a copy of it for each cost an allocation a
  // row (matching it against every kind again took a twentieth of a reading).
  struct Shown {
    DialogRequest request;
    std::size_t times = 1;
  };
  std::vector<Shown> messages_;
  std::size_t shown_ = 0;
  bool preferNo_ = false;
  bool inputBoxes_ = false;
  std::size_t inputBoxesShown_ = 0;
  std::optional<std::string> firstAnswer_;
  std::optional<std::string> file_;
};

// The machine the parsers run on. Making one makes and removes a folder, which costs more than most runs, so
// a target keeps one for the whole process (forRun); every program state it drives is made anew for each
// input.
class FuzzPlatform : public HeadlessPlatform {
public:
  GoingOnDialogs& dialogs() override { return dialogs_; }

  // The platform of this process, with its dialogs started for a run that may show these kinds.
  static FuzzPlatform& forRun(const std::vector<DialogKind>& kinds);

  // Writes the input as the file `name` in the program's folder and returns its path.
  std::filesystem::path write(std::string_view name, std::span<const std::uint8_t> bytes) const;

private:
  GoingOnDialogs dialogs_{*this};
};

// The report: counts its lines and keeps the last few.
class QuietReport : public errors::ReportCopy {
public:
  bool openForWriting() const override { return true; }
  bool fileExists() const override { return true; }
  void writeLine(std::string_view text) override;
  void flush() override {}

  std::size_t lines = 0;
  std::vector<std::string> last; // at most the last 8 lines
};

// The main window and the run as the engine and the catalogue reach them: nothing drawn, the binding of the
// response checker, the writing of the options and the break requests counted.
class QuietHooks : public engine::testing::QuietHooks, public errors::MainWindowHooks {
public:
  void initWrite() override { ++initWrites; }
  void ResponseCheckerSettings() override { ++responseCheckerSettings; }
  void button16_Click(std::string_view) override { ++breaks; }
  void initDefaults() override {}

  int initWrites = 0;
  int responseCheckerSettings = 0;
  int breaks = 0;
};

// The layers above a parser, bound to its program state: the report and the hooks.
struct QuietLayers {
  explicit QuietLayers(EventsContext& ctx) {
    ctx.catalogue.report = &report;
    ctx.catalogue.mainWindow = &hooks;
    ctx.hooks = {&hooks, &hooks};
  }
  // As they were bound: no report line, no call counted.
  void renew() {
    report.lines = 0;
    report.last.clear();
    hooks.initWrites = hooks.responseCheckerSettings = hooks.breaks = 0;
  }
  QuietReport report;
  QuietHooks hooks;
};

// What an input recorded (the messages shown, the report's lines), forgotten as the input ends. Kept to the
// next input, the records would look to libFuzzer like memory the input leaked, and it would search every
// such input again for leaks: a fifth of the text events target's time.
struct ForgetAtEnd {
  GoingOnDialogs& dialogs;
  QuietLayers* quiet = nullptr;
  ~ForgetAtEnd() {
    dialogs.forget();
    if (quiet)
      quiet->renew();
  }
};

// Building a program state (both windows' controls) costs more than most inputs, so a target keeps one for
// the whole process and, before each input, makes anew what a parser may change: the sets and every engine
// layer, as a new context has them (the kernels keep their threads). The windows' controls stay as the last
// input left them (a target sets the ones its parser reads), the catalogue keeps its bindings, and the text
// reader keeps its buffer.
void renewEngineState(EngineContext& ctx);
// The same for a run state: the engine's layers and every module of the run, the bindings kept.
void renewRunState(RunContext& ctx);

// The states of some choice controls, taken once and set back before each input, for a parser that restores
// them from its file: each input starts from the same choices, whatever the last one restored.
class ChoicesKept {
public:
  ChoicesKept(std::vector<RadioGroup*> groups, std::vector<CheckBox*> boxes, std::vector<ComboBox*> combos);
  void restore() const;

private:
  std::vector<std::pair<RadioGroup*, int>> groups_;
  std::vector<std::pair<CheckBox*, bool>> boxes_;
  std::vector<std::pair<ComboBox*, int>> combos_;
};

// The choice controls a tree file's restore may change, for the targets that read tree files to set back.
std::vector<RadioGroup*> treeRestoredGroups(Tform1& f);
std::vector<CheckBox*> treeRestoredBoxes(Tform1& f);

// The bytes of a file the program wrote, read as they stand, not through the program's own reader.
std::string bytesOfFile(const std::filesystem::path& path);
// The same read into `into`, whose storage is kept from file to file: a view of the bytes read.
std::string_view bytesOfFile(const std::filesystem::path& path, std::string& into);

// A check box set without its handler: the setup of an input chooses, it does not click.
void setQuietly(CheckBox& box, bool checked);

// The fuzzer's bytes as a view.
inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

} // namespace tesmar::fuzz
