#include "control_binding.hpp"

#include <QAction>
#include <QButtonGroup>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <array>
#include <utility>

#include "form_window.hpp"
#include "kinds.hpp"
#include "qt_platform.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {

const KindOps& kindOps(ControlKind kind) {
  // in the order of ControlKind
  static const std::array<const KindOps*, 16> table{
      &labelOps,       &checkBoxOps, &radioGroupOps, &editOps,      &buttonOps,  &groupBoxOps,
      &panelOps,       &bevelOps,    &memoOps,       &comboBoxOps,  &listBoxOps, &stringGridOps,
      &pageControlOps, &tabSheetOps, &menuItemOps,   &scrollBarOps,
  };
  return *table[static_cast<std::size_t>(kind)];
}

ControlBinding::ControlBinding(FormWindow& w, Control& c) : window(w), control(c), ops(kindOps(c.kind())) {}

ControlBinding::~ControlBinding() {
  if (pending_)
    window.platform().forget(*this);
}

namespace {

// The properties whose showing waits for the events to run: those a computing loop sets on every pass.
constexpr std::array<Prop, 3> deferredProps{Prop::Caption, Prop::Text, Prop::Geometry};

unsigned bit(Prop p) {
  return 1u << static_cast<unsigned>(p);
}

} // namespace

void ControlBinding::build(QWidget* parent) {
  QtPlatform::ApplyScope scope(window.platform());
  widget = ops.make(*this, parent);
  if (widget) {
    watch(widget);
    for (QWidget* part : widget->findChildren<QWidget*>())
      watch(part);
  }
  control.setView(this);
  // items before the chosen item, the font before the size that follows from it, visibility last
  for (Prop p : {Prop::Items, Prop::Caption, Prop::Text, Prop::Checked, Prop::ItemIndex, Prop::Cells,
                 Prop::Position, Prop::ActivePage, Prop::TabVisible, Prop::Font, Prop::Hint, Prop::Enabled,
                 Prop::Geometry, Prop::Visible})
    show(p);
  built_ = true;
}

void ControlBinding::changed(Prop what) {
  if (built_ && std::find(deferredProps.begin(), deferredProps.end(), what) != deferredProps.end()) {
    if (!pending_)
      window.platform().showLater(*this);
    pending_ |= bit(what);
    return;
  }
  show(what);
}

void ControlBinding::showPending() {
  const unsigned props = std::exchange(pending_, 0u);
  for (Prop p : deferredProps)
    if (props & bit(p))
      show(p);
}

void ControlBinding::show(Prop what) {
  QtPlatform::ApplyScope scope(window.platform());
  QSignalBlocker blockWidget(widget);
  QSignalBlocker blockAction(action);
  QSignalBlocker blockGroup(group);
  if (ops.update(*this, what) || !widget)
    return;
  showCommon(what);
}

void ControlBinding::showCommon(Prop what) {
  switch (what) {
  case Prop::Visible:
    widget->setVisible(control.Visible());
    break;
  case Prop::Enabled:
    widget->setEnabled(control.Enabled());
    break;
  case Prop::Font:
    widget->setFont(toQFont(control.Font()));
    applyPalette();
    applyGeometry();
    break;
  case Prop::Color:
    applyPalette();
    break;
  case Prop::Hint:
    widget->setToolTip(displayText(control.Hint()));
    break;
  case Prop::Geometry:
    applyGeometry();
    break;
  case Prop::Repaint:
    widget->update();
    break;
  default:
    break;
  }
}

void ControlBinding::applyPalette() {
  QPalette pal = widget->palette();
  QColor text = toQColor(control.Font().color);
  // the disabled look stays the style's
  for (auto state : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(state, role, text);
  bool own = !control.ParentColor();
  if (ops.windowColour) {
    pal.setColor(QPalette::Base, toQColor(own ? control.Color() : colors::clWindow));
  } else {
    pal.setColor(QPalette::Window, toQColor(control.Color()));
    // a windowed control placed on the window paints its whole area, so that the canvas beneath it never
    // shows through (what was drawn there while it was hidden stays covered); the controls inside it stand on
    // its background, and a label or a bevel is painted on its parent: they fill only with a colour of their
    // own
    widget->setAutoFillBackground(own || (!ops.graphic && !control.parent()));
  }
  widget->setPalette(pal);
}

void ControlBinding::applyGeometry() {
  if (!widget)
    return;
  widget->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
  if (ops.relayout)
    ops.relayout(*this);
  if (!control.parent())
    window.contentChanged();
}

void ControlBinding::user(const std::function<void()>& action) {
  window.user(action);
}

void ControlBinding::watch(QWidget* w) {
  window.watch(w, *this);
}

} // namespace tesmar::qt
