/*
 * Builds a window's controls from a table and keeps the window's state, telling the attached view
 * what changed. A setter that notifies first drops a value equal to the current one, then stores
 * the new one, so the view reads the new state when told. The user's actions go through the same
 * setters before the window's own handlers run. Focus moves can nest, because exit and enter
 * handlers may call back into the form.
 */
#include "form.hpp"

#include <algorithm>
#include <utility>

#include "failures.hpp"

namespace tesmar {
namespace {

std::unique_ptr<Control> make(Form& form, Control* parent, const ControlDecl& d) {
  switch (d.kind) {
  case ControlKind::Label:
    return std::make_unique<Label>(form, parent, d);
  case ControlKind::CheckBox:
    return std::make_unique<CheckBox>(form, parent, d);
  case ControlKind::RadioGroup:
    return std::make_unique<RadioGroup>(form, parent, d);
  case ControlKind::Edit:
    return std::make_unique<Edit>(form, parent, d);
  case ControlKind::Button:
    return std::make_unique<Button>(form, parent, d);
  case ControlKind::GroupBox:
    return std::make_unique<GroupBox>(form, parent, d);
  case ControlKind::Panel:
    return std::make_unique<Panel>(form, parent, d);
  case ControlKind::Bevel:
    return std::make_unique<Bevel>(form, parent, d);
  case ControlKind::Memo:
    return std::make_unique<Memo>(form, parent, d);
  case ControlKind::ComboBox:
    return std::make_unique<ComboBox>(form, parent, d);
  case ControlKind::ListBox:
    return std::make_unique<ListBox>(form, parent, d);
  case ControlKind::StringGrid:
    return std::make_unique<StringGrid>(form, parent, d);
  case ControlKind::PageControl:
    return std::make_unique<PageControl>(form, parent, d);
  case ControlKind::TabSheet:
    return std::make_unique<TabSheet>(form, parent, d);
  case ControlKind::MenuItem:
    return std::make_unique<MenuItem>(form, parent, d);
  case ControlKind::ScrollBar:
    return std::make_unique<ScrollBar>(form, parent, d);
  }
  // Reached only by a kind that has no case above.
  throw RangeError("unknown control kind");
}

} // namespace

Form::Form(std::string name) : name_(std::move(name)) {}

void Form::build(std::span<const ControlDecl> table) {
  for (const ControlDecl& d : table) {
    // Checked before the control is made: emplace would keep the first entry, and the second
    // control could not be found by name.
    if (find(d.name))
      throw RangeError(std::string("control ") + d.name + " declared twice");
    Control* parent = nullptr;
    // An empty parent name puts the control directly on the window.
    if (*d.parent) {
      parent = find(d.parent);
      if (!parent)
        throw RangeError(std::string("parent ") + d.parent + " of " + d.name + " is not declared before it");
    }
    controls_.push_back(make(*this, parent, d));
    // The map points at objects owned through controls_; they stay where they are when the vector
    // grows.
    byName_.emplace(d.name, controls_.back().get());
  }
  // a page control shows its first page until told otherwise
  for (auto& c : controls_)
    if (c->kind() == ControlKind::PageControl) {
      // Done after the whole table, because a sheet's row comes later than that of its parent.
      auto& pc = static_cast<PageControl&>(*c);
      if (!pc.ActivePage() && !pc.pages().empty())
        pc.setActivePage(pc.pages().front());
    }
}

Control* Form::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

Control& Form::control(std::string_view name) const {
  Control* c = find(name);
  if (!c)
    throw RangeError("no control " + std::string(name) + " on " + name_);
  return *c;
}

void Form::notify(FormProp what) {
  if (view_)
    view_->changed(what);
}

void Form::setCaption(std::string_view caption) {
  if (caption_ == caption)
    return;
  caption_ = caption;
  notify(FormProp::Caption);
}

void Form::setVisible(bool visible) {
  if (visible_ == visible)
    return;
  visible_ = visible;
  notify(FormProp::Visible);
}

void Form::setWindowState(WindowState state) {
  if (state_ == state)
    return;
  state_ = state;
  notify(FormProp::WindowState);
}

void Form::setColor(TColor color) {
  if (color_ == color)
    return;
  color_ = color;
  notify(FormProp::Color);
}

void Form::setFont(const TFont& font) {
  if (font_ == font)
    return;
  font_ = font;
  notify(FormProp::Font);
}

void Form::setBounds(int left, int top, int width, int height) {
  // Kept as edges: left 10 and width 200 give right 210, and Width() subtracts them again.
  Rect r{left, top, left + width, top + height};
  if (r == bounds_)
    return;
  bounds_ = r;
  notify(FormProp::Geometry);
}

void Form::setClientSize(int width, int height) {
  if (client_ == Size{width, height})
    return;
  client_ = {width, height};
  notify(FormProp::Geometry);
}

void Form::setHorzScroll(int range, int position) {
  // A negative range counts as 0, which also keeps the bounds of the clamp in order. With range
  // 100, position 130 becomes 100.
  ScrollRange s{std::max(0, range), std::clamp(position, 0, std::max(0, range))};
  if (s.range == hscroll_.range && s.position == hscroll_.position)
    return;
  hscroll_ = s;
  notify(FormProp::Scroll);
}

void Form::setVertScroll(int range, int position) {
  ScrollRange s{std::max(0, range), std::clamp(position, 0, std::max(0, range))};
  if (s.range == vscroll_.range && s.position == vscroll_.position)
    return;
  vscroll_ = s;
  notify(FormProp::Scroll);
}

void Form::focus(Control* control) {
  // Numbers this move. If A's exit handler, run by move 5 towards B, calls focus(A), that is move
  // 6; back in move 5 the numbers differ, so it stops and A keeps the focus.
  const unsigned move = ++focusMoves_;
  if (active_ == control) {
    // the focus stays (a move in progress ends here); the view shows it where the model has it
    notify(FormProp::Focus);
    return;
  }
  Control* old = active_;
  // A control whose exit handler is already running is not asked again when that handler moves the
  // focus elsewhere.
  if (old && old != leaving_ && old->OnExit) {
    // Puts the previous value back even when the handler throws; otherwise leaving_ would keep
    // naming this control, and its exit handler would be skipped from then on.
    struct Leaving {
      Control*& slot;
      Control* saved;
      ~Leaving() { slot = saved; }
    } leaving{leaving_, std::exchange(leaving_, old)};
    old->OnExit();
    if (focusMoves_ != move)
      return;
  }
  active_ = control;
  // The view is told before the enter handler runs, so a move made by that handler reaches the
  // view after this one.
  notify(FormProp::Focus);
  if (control && control->OnEnter)
    control->OnEnter();
}

void Form::releaseUnreachableFocus() {
  // The exit handler may move the focus itself, so active_ need not be null afterwards.
  if (active_ && !active_->CanHoldFocus())
    focus(nullptr);
}

const CanvasClip& Form::canvasClip() const {
  if (clipStale_) {
    // Rebuilt on the first request after a layout change, so several changes in a row cost one
    // pass.
    std::vector<Rect> covered;
    // a control inside another is clipped by it: the windows placed on the client area cover all
    for (const auto& c : controls_)
      if (!c->parent() && c->Visible() && c->kind() != ControlKind::Label &&
          c->kind() != ControlKind::Bevel && c->kind() != ControlKind::MenuItem)
        covered.push_back(c->windowRect());
    clip_ = CanvasClip(std::move(covered));
    clipStale_ = false;
  }
  return clip_;
}

void Form::setTextMetrics(const TextMetrics* metrics) {
  // Only the pointer is kept, so the metrics must live as long as the form uses them.
  metrics_ = metrics;
  for (const auto& c : controls_)
    c->adjustSize();
}

void Form::userResize(int width, int height) {
  if (client_ == Size{width, height})
    return;
  // The size is stored first, so that OnResize reads the new one. A size set by the program does
  // not run OnResize.
  setClientSize(width, height);
  if (OnResize)
    OnResize();
}

void Form::userScroll(bool vertical, int position) {
  // The position is clamped to the present range. OnScroll follows even when the position stays
  // the same.
  if (vertical)
    setVertScroll(vscroll_.range, position);
  else
    setHorzScroll(hscroll_.range, position);
  if (OnScroll)
    OnScroll(vertical);
}

} // namespace tesmar
