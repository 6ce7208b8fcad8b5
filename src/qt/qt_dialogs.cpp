/*
 * Turns dialog requests into modal Qt boxes and turns what the user did back into the program's
 * own values. For a message box, show() settles the button set first, because both the buttons it
 * adds and the escape answer depend on it. buttonMap then serves in both directions, from a
 * requested button to Qt's and from the pressed one back. Nothing is kept between calls: each
 * dialog lives on the stack of the method that runs it.
 */
#include "qt_dialogs.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "qt_text.hpp"

namespace tesmar::qt {
namespace {

struct ButtonMap {
  Btn btn;
  QMessageBox::StandardButton qt;
};

// In the order the window library places them.
constexpr std::array<ButtonMap, 7> buttonMap{{
    {Btn::Yes, QMessageBox::Yes},
    {Btn::No, QMessageBox::No},
    {Btn::OK, QMessageBox::Ok},
    {Btn::Cancel, QMessageBox::Cancel},
    {Btn::Abort, QMessageBox::Abort},
    {Btn::Retry, QMessageBox::Retry},
    {Btn::Ignore, QMessageBox::Ignore},
}};

QMessageBox::Icon iconOf(DlgType type) {
  switch (type) {
  case DlgType::Warning:
    return QMessageBox::Warning;
  case DlgType::Error:
    return QMessageBox::Critical;
  case DlgType::Information:
    return QMessageBox::Information;
  case DlgType::Confirmation:
    return QMessageBox::Question;
  case DlgType::Plain:
  case DlgType::Box:
    break;
  }
  return QMessageBox::NoIcon;
}

// Keeps a box without an escape answer open against Escape and the title bar's close button.
class NoEscape : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    // A close event arrives accepted, and filtering it out does not change that, so Qt would still
    // hide the box; ignore() is what refuses the close.
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      return true;
    return false;
  }
};

} // namespace

QString dialogTitle(const DialogRequest& request) {
  switch (request.type) {
  case DlgType::Plain:
    return QStringLiteral("Tesmar");
  case DlgType::Box:
    return toQ(request.caption);
  case DlgType::Warning:
  case DlgType::Error:
  case DlgType::Information:
  case DlgType::Confirmation:
    break;
  }
  return toQ(dlgTypeName(request.type));
}

std::optional<Btn> escapeAnswer(const DialogRequest& request, Buttons buttons) {
  // Cancel is tested before No, so a box with Yes, No and Cancel answers Cancel for every type.
  if (buttons.has(Btn::Cancel))
    return Btn::Cancel;
  // A typed dialog makes No its cancel button; the system's yes/no box cannot be escaped, so an accidental
  // Escape never answers a question whose No ends the program.
  if (buttons.has(Btn::No))
    return request.type == DlgType::Box ? std::nullopt : std::optional<Btn>(Btn::No);
  // OK alone gives OK; with Abort, Retry and Ignore the second match ends the search with no
  // answer.
  std::optional<Btn> only;
  for (const auto& m : buttonMap)
    if (buttons.has(m.btn)) {
      if (only)
        return std::nullopt;
      only = m.btn;
    }
  return only;
}

Btn QtDialogs::show(const DialogRequest& request) {
  // An empty set becomes OK alone, which also makes OK the escape answer.
  Buttons buttons = request.buttons.bits() ? request.buttons : Buttons(Btn::OK);
  QMessageBox box(iconOf(request.type), dialogTitle(request), displayText(request.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  // Without this Qt guesses the format, and a text that looks like markup would not be shown as
  // written.
  box.setTextFormat(Qt::PlainText);
  for (const auto& m : buttonMap)
    if (buttons.has(m.btn))
      box.addButton(m.qt);
  std::optional<Btn> escape = escapeAnswer(request, buttons);
  // Declared outside the else branch because the filter must live until exec() returns.
  NoEscape guard;
  if (escape)
    box.setEscapeButton(box.button(std::find_if(buttonMap.begin(), buttonMap.end(), [&](const ButtonMap& m) {
                                     // The search cannot fail: escapeAnswer returns only a button
                                     // of the set that buttonMap lists, and the loop above has
                                     // added it to the box.
                                     return m.btn == *escape;
                                   })->qt));
  else
    box.installEventFilter(&guard);
  box.exec();
  QAbstractButton* pressed = box.clickedButton();
  for (const auto& m : buttonMap)
    if (pressed && pressed == box.button(m.qt))
      return m.btn;
  // A box whose loop ends without a press, as when requestHalt() ends every loop, has no clicked
  // button. It answers Cancel if there is no escape answer, even though the box offers no such
  // button.
  return escape.value_or(Btn::Cancel);
}

std::string QtDialogs::inputBox(std::string_view caption, std::string_view prompt,
                                std::string_view defaultText) {
  bool ok = false;
  QString text = QInputDialog::getText(QApplication::activeWindow(), toQ(caption), displayText(prompt),
                                       QLineEdit::Normal, toQ(defaultText), &ok);
  // Cancelling returns the default text, so the caller cannot tell it from accepting the text
  // unchanged; a field emptied and accepted returns an empty string.
  return ok ? fromQ(text) : std::string(defaultText);
}

QStringList qtNameFilters(std::string_view filter) {
  QStringList parts = toQ(filter).split(QLatin1Char('|'));
  QStringList filters;
  // "Logs|*.log;*.txt|All|*.*" becomes "Logs (*.log *.txt)" and "All (*)". A last description
  // without a pattern is dropped, and an empty filter splits into one empty part, which gives no
  // filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

std::optional<std::string> QtDialogs::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), toQ(request.title), toQ(request.initialDir));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // the program asks about overwriting and missing files itself
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // the descriptions carry their patterns already: show them as written
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters = qtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index counts from 1, so 2 selects filters[1]; a value out of range leaves the dialog's
    // own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
      dialog.selectNameFilter(filters[request.filterIndex - 1]);
  }
  dialog.setDefaultSuffix(toQ(request.defaultExt));
  if (!request.fileName.empty())
    dialog.selectFile(toQ(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return fromQ(dialog.selectedFiles().front());
}

} // namespace tesmar::qt
