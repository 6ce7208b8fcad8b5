// Group boxes, panels, bevels, page controls and their tab sheets.
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

#include "form_window.hpp"
#include "kinds.hpp"
#include "platform/text_metrics.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {
namespace {

QWidget* makeGroupBox(ControlBinding&, QWidget* parent) {
  return new QGroupBox(parent);
}

bool updateGroupBox(ControlBinding& b, Prop what) {
  if (what != Prop::Caption)
    return false;
  b.as<QGroupBox>()->setTitle(toQ(b.control.Caption()));
  return true;
}

// A raised panel with its caption in the middle.
class PanelWidget : public QFrame {
public:
  explicit PanelWidget(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }
  void setCaption(const QString& caption) {
    caption_ = caption;
    // QFrame does not know of this caption, so the repaint has to be requested here.
    update();
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    // The frame is painted first and the caption over it, centred in the area inside the frame.
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }

private:
  QString caption_;
};

QWidget* makePanel(ControlBinding&, QWidget* parent) {
  return new PanelWidget(parent);
}

bool updatePanel(ControlBinding& b, Prop what) {
  if (what != Prop::Caption)
    return false;
  static_cast<PanelWidget*>(b.widget)->setCaption(toQ(labelText(b.control.Caption())));
  return true;
}

QWidget* makeBevel(ControlBinding&, QWidget* parent) {
  auto* w = new QFrame(parent);
  w->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // Clicks pass through to whatever lies beneath, so a bevel laid over other controls does not
  // take their mouse input.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  return w;
}

bool updateBevel(ControlBinding&, Prop) {
  return false;
}

QWidget* makePageControl(ControlBinding& b, QWidget* parent) {
  auto* w = new QTabWidget(parent);
  // the program's own page changes are blocked, so a change of the current tab is the user's
  QObject::connect(w, &QTabWidget::currentChanged, [&b](int index) {
    b.user([&b, index] {
      auto& pc = b.model<PageControl>();
      auto pages = pc.pages();
      // Qt reports -1 when no tab is left, and the pages are read only when the action runs, so
      // the index is checked against the list as it is then. The tabs have to be in the same order
      // as pages() for the index to name the right page.
      if (index >= 0 && index < int(pages.size()))
        pc.userSelectPage(pages[index]);
    });
  });
  return w;
}

bool updatePageControl(ControlBinding& b, Prop what) {
  if (what != Prop::ActivePage)
    return false;
  auto& pc = b.model<PageControl>();
  // With no active page, or one that has no widget, the current tab stays as it is.
  if (pc.ActivePage())
    if (QWidget* page = b.window.widgetOf(*pc.ActivePage()))
      b.as<QTabWidget>()->setCurrentWidget(page);
  return true;
}

// Finds the tab widget that holds a sheet by way of the parent control's widget. The result is
// null when the sheet has no parent or the parent's widget is not a QTabWidget; callers take that
// to mean the sheet is a plain area.
QTabWidget* tabsOf(const ControlBinding& sheet) {
  return qobject_cast<QTabWidget*>(sheet.control.parent() ? sheet.window.widgetOf(*sheet.control.parent())
                                                          : nullptr);
}

QWidget* makeTabSheet(ControlBinding& b, QWidget* parent) {
  // Made without a parent because either branch below gives it one: addTab takes the page over,
  // and setParent does so for a plain area.
  auto* page = new QWidget;
  if (QTabWidget* tabs = tabsOf(b)) {
    // the first tab added becomes the current one: not a choice of the user
    QSignalBlocker block(tabs);
    tabs->addTab(page, QString());
    // The cast relies on tabs being non-null, which means the parent's widget is a QTabWidget, the
    // kind makePageControl creates. The blocker still holds here, so selecting the page does not
    // reach the user's page change handler either.
    if (static_cast<PageControl*>(b.control.parent())->ActivePage() == &b.control)
      tabs->setCurrentWidget(page);
  } else {
    // a tab sheet outside a page control is shown as a plain area
    page->setParent(parent);
  }
  return page;
}

// Sets the whole tab anew whichever property changed, so the order in which properties arrive does
// not matter. The tab shows only if TabVisible and Visible are both true.
void showTab(ControlBinding& b) {
  QTabWidget* tabs = tabsOf(b);
  if (!tabs)
    return;
  auto& sheet = b.model<TabSheet>();
  int index = tabs->indexOf(b.widget);
  tabs->setTabText(index, toQ(sheet.Caption()));
  tabs->setTabVisible(index, sheet.TabVisible() && sheet.Visible());
  tabs->setTabEnabled(index, sheet.Enabled());
  tabs->setTabToolTip(index, displayText(sheet.Hint()));
}

bool updateTabSheet(ControlBinding& b, Prop what) {
  switch (what) {
  case Prop::Caption:
  case Prop::TabVisible:
  case Prop::Visible:
  case Prop::Hint:
    // Without a tab, Caption and TabVisible have nothing to appear on and count as handled, while
    // Visible and Hint are reported as not handled.
    if (!tabsOf(b))
      return what == Prop::Caption || what == Prop::TabVisible;
    showTab(b);
    return true;
  case Prop::Enabled:
    showTab(b);
    // Unlike the cases above, this reports false even after the tab has been updated.
    return false;
  case Prop::Geometry:
    // a page fills its page control
    return tabsOf(b) != nullptr;
  default:
    return false;
  }
}

} // namespace

const KindOps groupBoxOps{.make = makeGroupBox, .update = updateGroupBox, .plainClick = true};
const KindOps panelOps{.make = makePanel, .update = updatePanel, .plainClick = true};
const KindOps bevelOps{.make = makeBevel, .update = updateBevel, .graphic = true};
const KindOps pageControlOps{.make = makePageControl, .update = updatePageControl};
const KindOps tabSheetOps{.make = makeTabSheet, .update = updateTabSheet, .plainClick = true};

} // namespace tesmar::qt
