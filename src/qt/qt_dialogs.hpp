#pragma once
// The real modal dialogs: message boxes, the input box and the file dialogs, each running its own nested
// event loop until it is answered.
#include <QStringList>
#include <optional>

#include "platform/dialogs.hpp"

namespace tesmar::qt {

class QtDialogs : public Dialogs {
public:
  Btn show(const DialogRequest& request) override;
  std::string inputBox(std::string_view caption, std::string_view prompt,
                       std::string_view defaultText) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
};

// The window library's filter "description|pattern|description|pattern..." (patterns separated by ";") as
// Qt's name filters "description (pattern pattern)"; "*.*" means every file.
QStringList qtNameFilters(std::string_view filter);

// The button that closing a message box without a button (Escape, the title bar) answers: Cancel where
// the box has one, else No (not for the system's yes/no box), else its only button; nothing otherwise (it
// cannot be closed that way).
std::optional<Btn> escapeAnswer(const DialogRequest& request, Buttons buttons);

// The title of a message box: the program's name for the plain message, the type's name for the typed
// dialogs, the given caption for a box.
QString dialogTitle(const DialogRequest& request);

} // namespace tesmar::qt
