// Menu items: the item without a parent is the window's menu bar, an item with items of its own is a menu,
// any other item is a command.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "form_window.hpp"
#include "kinds.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {
namespace {

QWidget* makeMenuItem(ControlBinding& b, QWidget*) {
  Control* parent = b.control.parent();
  if (!parent)
    return nullptr;
  ControlBinding* owner = b.window.binding(*parent);
  if (!b.control.children().empty()) {
    b.menu = owner && owner->menu ? owner->menu->addMenu(QString()) : b.window.menuBar()->addMenu(QString());
    b.action = b.menu->menuAction();
    // the window library runs an item's click handler when its menu opens
    QObject::connect(b.menu, &QMenu::aboutToShow, [&b] { b.user([&b] { b.model<MenuItem>().Click(); }); });
  } else {
    b.action =
        owner && owner->menu ? owner->menu->addAction(QString()) : b.window.menuBar()->addAction(QString());
    QObject::connect(b.action, &QAction::triggered, [&b] {
      b.user([&b] { b.model<MenuItem>().Click(); });
      // a check mark follows the model, not the click
      b.changed(Prop::Checked);
    });
  }
  return nullptr;
}

bool updateMenuItem(ControlBinding& b, Prop what) {
  if (!b.action)
    return true;
  auto& item = b.model<MenuItem>();
  switch (what) {
  case Prop::Caption:
    b.action->setText(toQ(item.Caption()));
    b.action->setSeparator(item.Caption() == "-");
    break;
  case Prop::Checked:
    b.action->setCheckable(item.Checked());
    b.action->setChecked(item.Checked());
    break;
  case Prop::Visible:
    b.action->setVisible(item.Visible());
    break;
  case Prop::Enabled:
    b.action->setEnabled(item.Enabled());
    break;
  case Prop::Hint:
    b.action->setToolTip(displayText(item.Hint()));
    break;
  default:
    break;
  }
  return true;
}

} // namespace

const KindOps menuItemOps{.make = makeMenuItem, .update = updateMenuItem};

} // namespace tesmar::qt
