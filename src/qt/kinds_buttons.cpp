// Buttons, check boxes and radio groups.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "kinds.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {
namespace {

// A check box or radio button that a click anywhere on it toggles, as the window library's do (Qt's own
// answer only on the box and its text).
template <class B> class WholeClick : public B {
public:
  using B::B;

protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

QWidget* makeButton(ControlBinding& b, QWidget* parent) {
  auto* w = new QPushButton(parent);
  // Enter on a button that has the focus clicks it, as in the window library
  w->setAutoDefault(true);
  QObject::connect(w, &QPushButton::clicked, [&b] { b.user([&b] { b.model<Button>().Click(); }); });
  return w;
}

bool updateButton(ControlBinding& b, Prop what) {
  if (what != Prop::Caption)
    return false;
  b.as<QPushButton>()->setText(toQ(b.control.Caption()));
  return true;
}

QWidget* makeCheckBox(ControlBinding& b, QWidget* parent) {
  auto* w = new WholeClick<QCheckBox>(parent);
  // a box of a colour of its own is filled with it, as the window library fills it (a button's own role
  // would fill it with the button face)
  w->setBackgroundRole(QPalette::Window);
  // the user's click has toggled the box already; the model's setter runs the click handler
  QObject::connect(w, &QCheckBox::clicked, [&b](bool checked) {
    b.user([&b, checked] { b.model<CheckBox>().setChecked(checked); });
  });
  return w;
}

bool updateCheckBox(ControlBinding& b, Prop what) {
  auto* w = b.as<QCheckBox>();
  switch (what) {
  case Prop::Caption:
    w->setText(toQ(b.control.Caption()));
    return true;
  case Prop::Checked:
    w->setChecked(b.model<CheckBox>().Checked());
    return true;
  default:
    return false;
  }
}

// The window library's layout of a radio group: items fill the columns top to bottom, the columns share the
// width and the rows share the height below the caption.
void layoutRadios(ControlBinding& b) {
  auto& rg = b.model<RadioGroup>();
  auto buttons = b.group->buttons();
  if (buttons.isEmpty())
    return;
  int columns = std::max(1, rg.Columns());
  int perColumn = (int(buttons.size()) + columns - 1) / columns;
  int top = QFontMetrics(b.widget->font()).height() + 2;
  int columnWidth = std::max(1, (rg.Width() - 10) / columns);
  int rowHeight = std::max(1, (rg.Height() - top - 4) / perColumn);
  for (int i = 0; i < buttons.size(); ++i) {
    int column = i / perColumn, row = i % perColumn;
    buttons[i]->setGeometry(8 + column * columnWidth, top + row * rowHeight, columnWidth, rowHeight);
  }
}

void showRadioIndex(ControlBinding& b) {
  int index = b.model<RadioGroup>().ItemIndex();
  // an exclusive group cannot show "no item"
  b.group->setExclusive(false);
  for (QAbstractButton* button : b.group->buttons())
    button->setChecked(b.group->id(button) == index);
  b.group->setExclusive(true);
  QAbstractButton* focus = b.group->button(index);
  if (!focus && !b.group->buttons().isEmpty())
    focus = b.group->buttons().front();
  b.widget->setFocusProxy(focus);
}

void showRadioItems(ControlBinding& b) {
  for (QAbstractButton* button : b.group->buttons())
    delete button;
  const auto& items = b.model<RadioGroup>().Items();
  for (int i = 0; i < int(items.size()); ++i) {
    auto* button = new WholeClick<QRadioButton>(toQ(items[i]), b.widget);
    b.group->addButton(button, i);
    b.watch(button);
    button->show();
  }
  layoutRadios(b);
  showRadioIndex(b);
}

QWidget* makeRadioGroup(ControlBinding& b, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  b.group = new QButtonGroup(w);
  // a click on an item; clicking the item already chosen changes nothing and runs nothing
  QObject::connect(b.group, &QButtonGroup::idClicked,
                   [&b](int id) { b.user([&b, id] { b.model<RadioGroup>().userSelect(id); }); });
  return w;
}

bool updateRadioGroup(ControlBinding& b, Prop what) {
  switch (what) {
  case Prop::Caption:
    b.as<QGroupBox>()->setTitle(toQ(b.control.Caption()));
    return true;
  case Prop::Items:
    showRadioItems(b);
    return true;
  case Prop::ItemIndex:
    showRadioIndex(b);
    return true;
  default:
    return false;
  }
}

} // namespace

const KindOps buttonOps{.make = makeButton, .update = updateButton};
const KindOps checkBoxOps{.make = makeCheckBox, .update = updateCheckBox};
const KindOps radioGroupOps{.make = makeRadioGroup, .update = updateRadioGroup, .relayout = layoutRadios};

} // namespace tesmar::qt
