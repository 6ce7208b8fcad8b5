#pragma once
// Modal dialogs of the window library: the plain message, typed dialogs with a chosen set of buttons
// returning the one pressed, the yes/no box with a caption, the one-line input box and the file dialogs.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tesmar {

enum class DlgType {
  Plain,        // the plain message box: OK only
  Warning,      // typed dialogs, each with its icon and caption
  Error,
  Information,
  Confirmation,
  Box,          // a message box with a caption of its own and no icon
};

enum class Btn : unsigned { None = 0, OK = 1, Cancel = 2, Abort = 4, Retry = 8, Ignore = 16, Yes = 32, No = 64 };

class Buttons {
public:
  constexpr Buttons() = default;
  constexpr Buttons(Btn b) : bits_(unsigned(b)) {}
  constexpr Buttons(std::initializer_list<Btn> list) {
    for (Btn b : list)
      bits_ |= unsigned(b);
  }
  constexpr bool has(Btn b) const { return bits_ & unsigned(b); }
  constexpr unsigned bits() const { return bits_; }
  friend constexpr bool operator==(Buttons, Buttons) = default;

private:
  unsigned bits_ = 0;
};

std::string_view btnName(Btn b);
std::string_view dlgTypeName(DlgType t);

struct DialogRequest {
  DlgType type = DlgType::Plain;
  std::string text{};
  Buttons buttons = Btn::OK;
  std::string caption{}; // Box only
};

struct FileDialogRequest {
  bool save = false;
  std::string title{};
  std::string filter{}; // "description|pattern|description|pattern..."
  int filterIndex = 1; // 1-based, as the window library counts
  std::string initialDir{};
  std::string fileName{};
  std::string defaultExt{}; // added to a name typed without an extension (no dot)
};

class Dialogs {
public:
  virtual ~Dialogs() = default;

  // Shows a dialog and returns the button pressed; closing it without a button counts as Cancel where the
  // dialog has one, else as its only button.
  virtual Btn show(const DialogRequest& request) = 0;
  // The input box: the text entered, or the default text when the box is cancelled.
  virtual std::string inputBox(std::string_view caption, std::string_view prompt, std::string_view defaultText) = 0;
  // A file dialog: the chosen path, or nothing when it is cancelled.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;

  void message(std::string_view text) { show({DlgType::Plain, std::string(text), Btn::OK, {}}); }
  Btn messageDlg(std::string_view text, DlgType type, Buttons buttons) {
    return show({type, std::string(text), buttons, {}});
  }
  Btn messageBox(std::string_view text, std::string_view caption, Buttons buttons) {
    return show({DlgType::Box, std::string(text), buttons, std::string(caption)});
  }
};

} // namespace tesmar
