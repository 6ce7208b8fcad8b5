// Labels, edit fields and memos.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "kinds.hpp"
#include "platform/text_metrics.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {

void syncLines(std::vector<std::string>& shown, const std::vector<std::string>& model,
               void (*append)(ControlBinding&, const QString&),
               void (*reset)(ControlBinding&, const QStringList&), ControlBinding& b) {
  bool grown = model.size() >= shown.size() && std::equal(shown.begin(), shown.end(), model.begin());
  if (grown) {
    for (std::size_t i = shown.size(); i < model.size(); ++i)
      append(b, toQ(model[i]));
    // only the new lines are copied, so that a long log does not copy itself for every line it gains
    shown.insert(shown.end(), model.begin() + std::ptrdiff_t(shown.size()), model.end());
  } else {
    QStringList lines;
    for (const auto& line : model)
      lines << toQ(line);
    reset(b, lines);
    shown = model;
  }
}

namespace {

QWidget* makeLabel(ControlBinding&, QWidget* parent) {
  auto* w = new QLabel(parent);
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return w;
}

bool updateLabel(ControlBinding& b, Prop what) {
  if (what != Prop::Caption)
    return false;
  // the model sized the label to this text (labelSize); the label shows it as measured
  b.as<QLabel>()->setText(toQ(labelText(b.control.Caption())));
  return true;
}

QWidget* makeEdit(ControlBinding& b, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  w->setReadOnly(b.model<Edit>().ReadOnly());
  // every keystroke of the user sets the whole new text; the model's setter runs the change handler
  QObject::connect(w, &QLineEdit::textEdited, [&b](const QString& text) {
    std::string bytes = fromQ(text);
    b.user([&b, bytes] { b.model<Edit>().userEdit(bytes); });
  });
  return w;
}

bool updateEdit(ControlBinding& b, Prop what) {
  if (what != Prop::Text)
    return false;
  QString text = toQ(b.model<Edit>().Text());
  auto* w = b.as<QLineEdit>();
  // the user's own keystroke is shown already: setting it again would move the cursor to the end
  if (w->text() != text)
    w->setText(text);
  return true;
}

QWidget* makeMemo(ControlBinding&, QWidget* parent) {
  auto* w = new QPlainTextEdit(parent);
  // the lines belong to the program; the user may read and copy them
  w->setReadOnly(true);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  return w;
}

bool updateMemo(ControlBinding& b, Prop what) {
  if (what != Prop::Text)
    return false;
  syncLines(
      b.shownLines, b.model<Memo>().Lines(),
      [](ControlBinding& m, const QString& line) { m.as<QPlainTextEdit>()->appendPlainText(line); },
      [](ControlBinding& m, const QStringList& lines) {
        m.as<QPlainTextEdit>()->setPlainText(lines.join(QLatin1Char('\n')));
      },
      b);
  return true;
}

} // namespace

const KindOps labelOps{.make = makeLabel, .update = updateLabel, .plainClick = true, .graphic = true};
const KindOps editOps{.make = makeEdit, .update = updateEdit, .plainClick = true, .windowColour = true};
const KindOps memoOps{.make = makeMemo, .update = updateMemo, .plainClick = true, .windowColour = true};

} // namespace tesmar::qt
