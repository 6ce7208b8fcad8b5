#include "form_window.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "qt_platform.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {

std::optional<char> keyChar(const QKeyEvent& event) {
  switch (event.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return '\r';
  case Qt::Key_Escape:
    return char(27);
  case Qt::Key_Backspace:
    return char(8);
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return std::nullopt; // moves the focus; no key handler sees it
  default:
    break;
  }
  QString text = event.text();
  if (text.isEmpty())
    return std::nullopt;
  std::string bytes = fromQ(text);
  // a character outside the code page types nothing the handler could see
  if (bytes.size() != 1 || toQ(bytes) != text)
    return std::nullopt;
  return bytes[0];
}

FormWindow::FormWindow(QtPlatform& platform, Form& form, bool mainWindow)
    : platform_(platform), form_(form), main_(mainWindow),
      designClient_(form.ClientWidth(), form.ClientHeight()), scroll_(new QScrollArea),
      content_(new CanvasWidget(surface_)) {
  QtPlatform::ApplyScope scope(platform_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  content_->setAutoFillBackground(true);
  content_->setMouseTracking(true);
  scroll_->setWidget(content_);
  setCentralWidget(scroll_);
  surface_.setOnDrawn([this](const QRect& area) { content_->update(area); });
  content_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);
  connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { scrolled(false, v); });
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { scrolled(true, v); });

  buildControls();
  form_.setView(this);
  form_.canvas().setSurface(&surface_);
  for (FormProp p : {FormProp::Caption, FormProp::Color, FormProp::Font, FormProp::Geometry, FormProp::Scroll,
                     FormProp::Visible})
    changed(p);
}

FormWindow::~FormWindow() {
  // the widgets go first, while the bindings their signals reach still exist; nothing reaches the model now
  dying_ = true;
  delete takeCentralWidget();
  delete menuWidget();
}

void FormWindow::buildControls() {
  for (const auto& c : form_.controls()) {
    auto binding = std::make_unique<ControlBinding>(*this, *c);
    ControlBinding& b = *binding;
    byControl_[c.get()] = &b;
    bindings_.push_back(std::move(binding));
    QWidget* parent = c->parent() ? widgetOf(*c->parent()) : nullptr;
    b.build(parent ? parent : content_);
  }
  // labels and bevels are painted on their parent, under every windowed control
  for (const auto& b : bindings_)
    if (b->ops.graphic && b->widget)
      b->widget->lower();
}

ControlBinding* FormWindow::binding(const Control& control) const {
  auto it = byControl_.find(&control);
  return it == byControl_.end() ? nullptr : it->second;
}

QWidget* FormWindow::widgetOf(const Control& control) const {
  ControlBinding* b = binding(control);
  return b ? b->widget : nullptr;
}

Control* FormWindow::controlOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = byWidget_.find(w);
    if (it != byWidget_.end())
      return &it->second->control;
    if (w == content_)
      break;
  }
  return nullptr;
}

void FormWindow::user(const std::function<void()>& action) {
  // a signal that showing the model causes (a page control choosing another tab when its current one is
  // hidden) is not the user's, even where the widget sending it was not blocked
  if (!dying_ && !platform_.applying())
    platform_.user(action);
}

void FormWindow::watch(QWidget* widget, ControlBinding& owner) {
  byWidget_[widget] = &owner;
  widget->installEventFilter(this);
  connect(widget, &QObject::destroyed, this, [this](QObject* gone) { byWidget_.erase(gone); });
}

void FormWindow::contentChanged() {
  QSize need = designClient_;
  for (const auto& b : bindings_)
    if (!b->control.parent() && b->widget)
      need = need.expandedTo(QSize(b->widget->geometry().right() + 1, b->widget->geometry().bottom() + 1));
  need = need.expandedTo(QSize(form_.HorzScrollBar().range, form_.VertScrollBar().range));
  content_->setMinimumSize(need);
}

void FormWindow::changed(FormProp what) {
  if (fromView_ || dying_)
    return;
  QtPlatform::ApplyScope scope(platform_);
  switch (what) {
  case FormProp::Caption:
    setWindowTitle(toQ(form_.Caption()));
    break;
  case FormProp::Visible:
  case FormProp::WindowState:
    showState();
    break;
  case FormProp::Geometry:
    showGeometry();
    break;
  case FormProp::Scroll:
    showScroll();
    break;
  case FormProp::Color:
    showColor();
    break;
  case FormProp::Font:
    setFont(toQFont(form_.Font()));
    break;
  case FormProp::Focus:
    showFocus();
    break;
  }
}

void FormWindow::showFocus() {
  if (Control* active = form_.ActiveControl()) {
    if (QWidget* w = widgetOf(*active))
      w->setFocus(Qt::OtherFocusReason);
    return;
  }
  // no control has the focus: the window itself holds it, as the window library's form does
  if (controlOf(focusWidget()))
    content_->setFocus(Qt::OtherFocusReason);
}

void FormWindow::showState() {
  if (!form_.Visible()) {
    hide();
    return;
  }
  switch (form_.windowState()) {
  case WindowState::Maximized:
    showMaximized();
    break;
  case WindowState::Minimized:
    showMinimized();
    break;
  case WindowState::Normal:
    showNormal();
    break;
  }
  if (form_.windowState() != WindowState::Minimized) {
    raise();
    activateWindow();
  }
}

void FormWindow::showGeometry() {
  QSize client(form_.ClientWidth(), form_.ClientHeight());
  // the model's size differs from the window's only when the program set it
  if (!client.isEmpty() && client != scroll_->viewport()->size()) {
    designClient_ = designClient_.expandedTo(client);
    contentChanged();
    // the client area is the window less its menu bar (the scroll area has no frame)
    resize(client.width(), client.height() + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
  }
  QRect bounds(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  if (!bounds.isEmpty() && bounds != frameGeometry()) {
    move(bounds.topLeft());
    resize(bounds.size() - (frameGeometry().size() - size()));
  }
}

void FormWindow::showScroll() {
  contentChanged();
  const ScrollRange& h = form_.HorzScrollBar();
  const ScrollRange& v = form_.VertScrollBar();
  if (h.range > 0)
    scroll_->horizontalScrollBar()->setValue(h.position);
  if (v.range > 0)
    scroll_->verticalScrollBar()->setValue(v.position);
}

void FormWindow::showColor() {
  QPalette pal = content_->palette();
  pal.setColor(QPalette::Window, toQColor(form_.Color()));
  content_->setPalette(pal);
  surface_.setBackground(form_.Color());
}

void FormWindow::scrolled(bool vertical, int value) {
  if (platform_.applying() || dying_)
    return;
  // a form without a scroll range of its own does not scroll itself: the area only lets a small screen reach
  // its controls
  if ((vertical ? form_.VertScrollBar() : form_.HorzScrollBar()).range <= 0)
    return;
  user([this, vertical, value] { form_.userScroll(vertical, value); });
}

void FormWindow::syncBounds() {
  if (dying_ || !isVisible())
    return;
  QRect frame = frameGeometry();
  QScopedValueRollback<bool> fromView(fromView_, true);
  form_.setBounds(frame.x(), frame.y(), frame.width(), frame.height());
}

void FormWindow::scheduleClientSync() {
  if (clientSyncPending_ || dying_)
    return;
  clientSyncPending_ = true;
  // the size settles once the window's layout has run; the resize handler runs then, as a user action
  QTimer::singleShot(0, this, [this] { syncClient(); });
}

void FormWindow::syncClient() {
  clientSyncPending_ = false;
  if (!isVisible())
    return;
  // a minimized window has no client area
  QSize client = isMinimized() ? QSize(0, 0) : scroll_->viewport()->size();
  user([this, client] { form_.userResize(client.width(), client.height()); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (main_) {
    platform_.requestHalt(0);
    return;
  }
  user([this] { form_.Hide(); });
}

void FormWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (dying_)
    return;
  if (event->type() == QEvent::WindowStateChange) {
    WindowState state = isMinimized()   ? WindowState::Minimized
                        : isMaximized() ? WindowState::Maximized
                                        : WindowState::Normal;
    {
      QScopedValueRollback<bool> fromView(fromView_, true);
      form_.setWindowState(state);
    }
    scheduleClientSync();
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_.OnActivate) {
    QTimer::singleShot(0, this, [this] {
      user([this] {
        if (form_.OnActivate)
          form_.OnActivate();
      });
    });
  }
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  syncBounds();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  syncBounds();
}

bool FormWindow::keyPress(ControlBinding& owner, QObject* target, QKeyEvent* event) {
  // a key the focused widget did not take goes on to its parents: only the focused control sees it
  if (sendingKey_ || !owner.control.OnKeyPress ||
      target != static_cast<QWidget*>(target)->window()->focusWidget())
    return false;
  std::optional<char> key = keyChar(*event);
  if (!key)
    return false;
  char result = *key;
  user([&] { result = owner.control.userKeyPress(*key); });
  if (result == *key)
    return false;
  // the handler swallowed the key (0) or typed another one in its place
  if (result != 0) {
    QScopedValueRollback<bool> sending(sendingKey_, true);
    QKeyEvent replaced(QEvent::KeyPress, result == '\r' ? Qt::Key_Return : Qt::Key_unknown,
                       event->modifiers(), toQ(std::string(1, result)));
    QCoreApplication::sendEvent(target, &replaced);
  }
  return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (dying_)
    return false;
  if (watched == content_) {
    if (event->type() == QEvent::Resize) {
      surface_.ensureSize(content_->size());
      QtPlatform::ApplyScope scope(platform_);
      showScroll();
    } else if (event->type() == QEvent::MouseMove && form_.OnMouseMove) {
      QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      user([this, p] {
        if (form_.OnMouseMove)
          form_.OnMouseMove({p.x(), p.y()});
      });
    }
    return false;
  }
  if (watched == scroll_->viewport()) {
    if (event->type() == QEvent::Resize) {
      scheduleClientSync();
    } else if (event->type() == QEvent::Wheel && form_.OnMouseWheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      QPoint p = content_->mapFrom(scroll_->viewport(), wheel->position().toPoint());
      int delta = wheel->angleDelta().y();
      bool handled = false;
      user([&] {
        if (form_.OnMouseWheel)
          form_.OnMouseWheel(delta, {p.x(), p.y()}, handled);
      });
      // a wheel turn the handler did not take scrolls the window
      return handled;
    }
    return false;
  }
  auto it = byWidget_.find(watched);
  if (it == byWidget_.end())
    return false;
  ControlBinding& owner = *it->second;
  if (event->type() == QEvent::KeyPress)
    return keyPress(owner, watched, static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::MouseButtonRelease && owner.ops.plainClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // a release that a part of the control did not take reaches the control again, and its parents
    bool again = mouse->timestamp() == lastClick_;
    lastClick_ = mouse->timestamp();
    if (!again && mouse->button() == Qt::LeftButton &&
        static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
      user([&owner] {
        if (owner.control.OnClick)
          owner.control.OnClick();
      });
  }
  return false;
}

} // namespace tesmar::qt
