/*
 * Keeps the state of a window's controls and passes its changes on. A typical setter drops a value
 * equal to the present one, stores the new one, calls notify and only then runs a handler, so
 * handlers and views read the new state. notify tells the attached view, and for visibility and
 * geometry first tells the form that its canvas layout changed. Changes that can hide or disable a
 * control end by asking the form to release a focus that can no longer be held. Declared texts are
 * converted from UTF-8 on construction, while setters store the bytes they are given.
 */
#include "controls.hpp"

#include <algorithm>

#include "failures.hpp"
#include "form.hpp"
#include "text1250.hpp"
#include "text_metrics.hpp"

namespace tesmar {
namespace {

// An empty text gives no items, but a trailing separator gives an empty last one: "a\n" becomes
// "a" and "". The text must not be null.
std::vector<std::string> splitItems(const char* text) {
  std::vector<std::string> items;
  std::string_view s = text;
  if (s.empty())
    return items;
  for (;;) {
    auto nl = s.find('\n');
    items.push_back(fromUtf8(s.substr(0, nl)));
    // This has to leave the loop before the prefix is removed: npos + 1 wraps to 0, which would
    // remove nothing and repeat the last item forever.
    if (nl == std::string_view::npos)
      break;
    s.remove_prefix(nl + 1);
  }
  return items;
}

// Controls that hold text typed by the user (edits, memos, lists, combo boxes and grids) have the window
// colour of their own in the window library, not their parent's; a declaration that names no colour gets it.
TColor colorOf(const ControlDecl& decl) {
  if (decl.color != parentColor)
    return decl.color;
  switch (decl.kind) {
  case ControlKind::Edit:
  case ControlKind::Memo:
  case ControlKind::ComboBox:
  case ControlKind::ListBox:
  case ControlKind::StringGrid:
    return colors::clWindow;
  default:
    // The marker is kept, not resolved here, so Control::Color looks the parent's colour up at
    // each read and follows its later changes.
    return parentColor;
  }
}

} // namespace

// The table is indexed by the enum's value, so its entries must stay in the order of ControlKind.
std::string_view kindName(ControlKind kind) {
  static constexpr std::string_view names[] = {
      "Label",    "CheckBox", "RadioGroup", "Edit",       "Button",      "GroupBox", "Panel",    "Bevel",
      "Memo",     "ComboBox", "ListBox",    "StringGrid", "PageControl", "TabSheet", "MenuItem", "ScrollBar",
  };
  return names[static_cast<int>(kind)];
}

// A null parent means the control lies directly on the window. The font is copied from the parent
// or form here, so later changes of their font do not reach this control, unlike an inherited
// colour. Geometry is stored as edges: left 10 and width 100 give right 110.
Control::Control(Form& form, Control* parent, const ControlDecl& decl)
    : form_(form), parent_(parent), kind_(decl.kind), name_(decl.name), caption_(fromUtf8(decl.caption)),
      visible_(decl.visible), enabled_(decl.enabled), color_(colorOf(decl)), font_(parent ? parent->Font() : form.Font()),
      hint_(fromUtf8(decl.hint)), tag_(decl.tag),
      geom_{decl.left, decl.top, decl.left + decl.width, decl.top + decl.height} {
  if (decl.fontHeight != 0)
    font_.height = decl.fontHeight;
  if (*decl.fontName)
    font_.name = decl.fontName;
  if (decl.fontColor != parentColor)
    font_.color = decl.fontColor;
  // A declaration can add bold but not remove it: a child of a bold parent starts bold even when
  // its own flag is false.
  font_.bold = font_.bold || decl.bold;
  // Children are listed in the order of their construction, which is also the order of a page
  // control's pages.
  if (parent)
    parent->children_.push_back(this);
}

void Control::notify(Prop what) {
  // what is drawn on the window avoids the windowed controls as they stand now
  if (what == Prop::Visible || what == Prop::Geometry)
    form_.canvasLayoutChanged();
  if (view_)
    view_->changed(what);
}

void Control::fire(const Handler& handler) {
  if (handler)
    handler();
}

void Control::setCaption(std::string_view caption) {
  if (caption_ == caption)
    return;
  caption_ = caption;
  notify(Prop::Caption);
  // Comes after the caption is stored because a label measures Caption() here; a changed size then
  // sends its own Geometry notice.
  adjustSize();
}

void Control::setVisible(bool visible) {
  if (visible_ == visible)
    return;
  visible_ = visible;
  notify(Prop::Visible);
  // A hidden tab sheet lets its page control choose another page here, before the focus is checked
  // against the resulting state.
  visibilityChanged();
  form_.releaseUnreachableFocus();
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  notify(Prop::Enabled);
  form_.releaseUnreachableFocus();
}

TColor Control::Color() const {
  if (color_ != parentColor)
    return color_;
  return parent_ ? parent_->Color() : form_.Color();
}

void Control::setColor(TColor color) {
  if (color_ == color)
    return;
  color_ = color;
  notify(Prop::Color);
}

void Control::setFont(const TFont& font) {
  if (font_ == font)
    return;
  font_ = font;
  notify(Prop::Font);
  adjustSize();
}

// Works on a copy, so that setFont still sees a difference from font_; changing font_ directly
// would make it return early, with no notice or resizing.
void Control::setFontColor(TColor color) {
  TFont f = font_;
  f.color = color;
  setFont(f);
}

void Control::setFontBold(bool bold) {
  TFont f = font_;
  f.bold = bold;
  setFont(f);
}

void Control::setFontHeight(int height) {
  TFont f = font_;
  f.height = height;
  setFont(f);
}

void Control::setHint(std::string_view hint) {
  if (hint_ == hint)
    return;
  hint_ = hint;
  notify(Prop::Hint);
}

void Control::setBounds(int left, int top, int width, int height) {
  Rect g{left, top, left + width, top + height};
  if (g == geom_)
    return;
  geom_ = g;
  notify(Prop::Geometry);
}

// Adds the origins of the containers up to the window. An edit at left 5 in a group box at left 20
// gives 25.
Rect Control::windowRect() const {
  Rect r = geom_;
  for (Control* p = parent_; p; p = p->parent_) {
    // a tab sheet lies inside its page control at the page control's origin
    if (p->kind() == ControlKind::TabSheet)
      continue;
    r.left += p->Left();
    r.right += p->Left();
    r.top += p->Top();
    r.bottom += p->Top();
  }
  return r;
}

bool Control::Showing() const {
  return form_.Visible() && ShownOnForm();
}

// The walk starts with the control itself, so a sheet that is not the active page is not shown
// either, even when its own visible flag is set.
bool Control::ShownOnForm() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_)
      return false;
    if (c->kind() == ControlKind::TabSheet && c->parent_ && c->parent_->kind() == ControlKind::PageControl &&
        static_cast<const PageControl*>(c->parent_)->ActivePage() != c)
      return false;
  }
  return true;
}

bool Control::enabledInTree() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_)
      return false;
  return true;
}

bool Control::Focusable() const {
  switch (kind_) {
  case ControlKind::CheckBox:
  case ControlKind::RadioGroup:
  case ControlKind::Edit:
  case ControlKind::Button:
  case ControlKind::Memo:
  case ControlKind::ComboBox:
  case ControlKind::ListBox:
  case ControlKind::StringGrid:
  case ControlKind::PageControl:
  case ControlKind::ScrollBar:
    return true;
  default:
    return false;
  }
}

bool Control::CanFocus() const {
  return form_.Visible() && CanHoldFocus();
}

bool Control::CanHoldFocus() const {
  return Focusable() && ShownOnForm() && enabledInTree();
}

bool Control::Focused() const { return form_.ActiveControl() == this; }

void Control::SetFocus() {
  if (!CanFocus())
    throw RunError("Cannot focus a disabled or invisible window");
  form_.focus(this);
}

void Control::Repaint() { notify(Prop::Repaint); }

// Left and top stay fixed and only the size follows the text. The base constructor does not call
// this, so a declared size stands until the caption or font changes or something else calls it.
void Label::adjustSize() {
  if (const TextMetrics* metrics = form().textMetrics()) {
    Size s = labelSize(Caption(), Font(), *metrics);
    setBounds(Left(), Top(), s.width, s.height);
  }
}

// The handler changes the local copy by reference, so the caller must go on with the returned key;
// 0 means it was swallowed.
char Control::userKeyPress(char key) {
  if (OnKeyPress)
    OnKeyPress(key);
  return key;
}

CheckBox::CheckBox(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), checked_(decl.checked) {}

void CheckBox::setChecked(bool checked) {
  if (checked_ == checked)
    return;
  checked_ = checked;
  notify(Prop::Checked);
  fire(OnClick);
}

// The index starts at -1 and the declared one goes through storeItemIndex, which clamps it to the
// items already split. No handler runs.
ItemsControl::ItemsControl(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), items_(splitItems(decl.items)), itemIndex_(-1) {
  storeItemIndex(decl.itemIndex);
}

bool ItemsControl::storeItemIndex(int index) {
  // With three items, 9 becomes 2 and -5 becomes -1; with no items both bounds are -1, so nothing
  // can be selected.
  index = std::clamp(index, -1, int(items_.size()) - 1);
  if (index == itemIndex_)
    return false;
  itemIndex_ = index;
  notify(Prop::ItemIndex);
  return true;
}

void ItemsControl::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // An index still in range is kept even if its text is now different. Its reset to -1 sends no
  // ItemIndex notice, only the Items one below, and runs no handler.
  if (itemIndex_ >= int(items_.size()))
    itemIndex_ = -1;
  notify(Prop::Items);
}

void ItemsControl::addItem(std::string_view item) {
  items_.emplace_back(item);
  notify(Prop::Items);
}

void ItemsControl::setItem(int index, std::string_view text) {
  if (index < 0 || index >= int(items_.size()))
    throw RangeError("List index out of bounds (" + std::to_string(index) + ")");
  // Windows give their lists every item again whenever they synchronize them, and a view shows all the items
  // anew (a radio group makes its buttons again): a text already there needs neither.
  if (items_[index] == text)
    return;
  items_[index] = text;
  notify(Prop::Items);
}

RadioGroup::RadioGroup(Form& form, Control* parent, const ControlDecl& decl)
    : ItemsControl(form, parent, decl), columns_(std::max(1, decl.columns)) {}

void RadioGroup::setItemIndex(int index) {
  if (storeItemIndex(index) && itemIndex_ >= 0)
    fire(OnClick);
}

void RadioGroup::setColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_)
    return;
  columns_ = columns;
  notify(Prop::Items);
}

void ComboBox::setItemIndex(int index) { storeItemIndex(index); }

// With no item selected the text is the caption, which holds the declared text.
std::string ComboBox::Text() const { return itemIndex_ >= 0 ? items_[itemIndex_] : Caption(); }

void ComboBox::userSelect(int index) {
  if (storeItemIndex(index))
    fire(OnChange);
}

void ListBox::setItemIndex(int index) { storeItemIndex(index); }

// Choosing the item already selected runs the handler too, unlike in a combo box.
void ListBox::userSelect(int index) {
  storeItemIndex(index);
  fire(OnClick);
}

Edit::Edit(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), text_(fromUtf8(decl.caption)), readOnly_(decl.readOnly) {}

// A handler may set the text again: if it turns "12a" into "12", the nested call runs it once
// more, and it ends there because "12" is then already stored.
void Edit::setText(std::string_view text) {
  if (text_ == text)
    return;
  text_ = text;
  notify(Prop::Text);
  fire(OnChange);
}

Memo::Memo(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), lines_(splitItems(decl.items)) {}

void Memo::addLine(std::string_view line) {
  lines_.emplace_back(line);
  notify(Prop::Text);
}

void Memo::clear() {
  if (lines_.empty())
    return;
  lines_.clear();
  notify(Prop::Text);
}

void Memo::setLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  notify(Prop::Text);
}

// The last line gets its line end too: "a" and "b" give "a\r\nb\r\n".
std::string Memo::Text() const {
  std::string text;
  for (const auto& line : lines_)
    text += line + "\r\n";
  return text;
}

// A grid has at least one column and one row. Cells lie row by row at row * cols_ + col, so with 4
// columns, column 1 of row 2 is element 9.
StringGrid::StringGrid(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), cols_(std::max(1, decl.columns)), rows_(std::max(1, decl.rows)),
      cells_(std::size_t(cols_) * std::size_t(rows_)) {}

void StringGrid::setSize(int cols, int rows) {
  cols = std::max(1, cols);
  rows = std::max(1, rows);
  std::vector<std::string> cells(std::size_t(cols) * std::size_t(rows));
  // Only the part common to both sizes is kept, and each cell moves to the new row length: going
  // from 3 to 5 columns, column 1 of row 2 moves from element 7 to 11.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      cells[std::size_t(r) * cols + c] = std::move(cells_[std::size_t(r) * cols_ + c]);
  cells_ = std::move(cells);
  cols_ = cols;
  rows_ = rows;
  notify(Prop::Cells);
}

const std::string& StringGrid::Cell(int col, int row) const {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
    throw RangeError("Grid index out of range");
  return cells_[std::size_t(row) * cols_ + col];
}

void StringGrid::setCell(int col, int row, std::string_view text) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
    throw RangeError("Grid index out of range");
  auto& cell = cells_[std::size_t(row) * cols_ + col];
  if (cell == text)
    return;
  cell = text;
  notify(Prop::Cells);
}

void StringGrid::setCells(int row, int fromCol, std::span<const std::string_view> texts) {
  // All bounds are checked before the first write, so a failure leaves the row untouched. fromCol
  // is tested first, which keeps the difference from being negative when it turns unsigned: 5
  // columns from column 3 leave room for 2 texts. Starting at cols_ is accepted only with no
  // texts.
  if (row < 0 || row >= rows_ || fromCol < 0 || fromCol > cols_ ||
      std::size_t(cols_ - fromCol) < texts.size())
    throw RangeError("Grid index out of range");
  bool changed = false;
  std::string* cell = cells_.data() + std::size_t(row) * cols_ + fromCol;
  for (std::string_view text : texts) {
    if (*cell != text) {
      cell->assign(text);
      changed = true;
    }
    ++cell;
  }
  if (changed)
    notify(Prop::Cells);
}

void TabSheet::setTabVisible(bool visible) {
  if (tabVisible_ == visible)
    return;
  tabVisible_ = visible;
  notify(Prop::TabVisible);
  tabShowingChanged();
  form().releaseUnreachableFocus();
}

void TabSheet::visibilityChanged() {
  tabShowingChanged();
}

void TabSheet::tabShowingChanged() {
  // Only a tab that stops showing matters; one that appears does not become active by itself.
  if (!TabShowing() && parent() && parent()->kind() == ControlKind::PageControl)
    static_cast<PageControl*>(parent())->tabHidden(this);
}

std::vector<TabSheet*> PageControl::pages() const {
  std::vector<TabSheet*> result;
  for (Control* c : children())
    if (c->kind() == ControlKind::TabSheet)
      result.push_back(static_cast<TabSheet*>(c));
  return result;
}

int PageControl::ActivePageIndex() const {
  auto all = pages();
  auto it = std::find(all.begin(), all.end(), active_);
  return it == all.end() ? -1 : int(it - all.begin());
}

void PageControl::setActivePage(TabSheet* page) {
  // Keeps the active page among this control's own pages, which tabHidden relies on to find it. A
  // null page is allowed and means none is active.
  if (page && page->parent() != this)
    throw RangeError("page " + page->name() + " is not on " + name());
  if (active_ == page)
    return;
  active_ = page;
  notify(Prop::ActivePage);
  // The controls of the page just left are no longer shown, so one of them may have to give up the
  // focus.
  form().releaseUnreachableFocus();
}

void PageControl::tabHidden(TabSheet* page) {
  if (page != active_)
    return;
  auto all = pages();
  auto at = std::find(all.begin(), all.end(), page);
  // With pages A, B and C and B hidden, C is taken if its tab shows. Otherwise the reverse search
  // below starts just before B and tries A.
  auto after = std::find_if(at + 1, all.end(), [](TabSheet* p) { return p->TabShowing(); });
  if (after != all.end()) {
    setActivePage(*after);
    return;
  }
  auto before =
      std::find_if(std::make_reverse_iterator(at), all.rend(), [](TabSheet* p) { return p->TabShowing(); });
  setActivePage(before != all.rend() ? *before : nullptr);
}

// An index outside the pages, such as -1, leaves no page active and does not throw.
void PageControl::setActivePageIndex(int index) {
  auto all = pages();
  setActivePage(index >= 0 && index < int(all.size()) ? all[index] : nullptr);
}

void PageControl::userSelectPage(TabSheet* page) {
  if (page == active_)
    return;
  setActivePage(page);
  fire(OnChange);
}

MenuItem::MenuItem(Form& form, Control* parent, const ControlDecl& decl)
    : Control(form, parent, decl), checked_(decl.checked) {}

void MenuItem::setChecked(bool checked) {
  if (checked_ == checked)
    return;
  checked_ = checked;
  notify(Prop::Checked);
}

ScrollBar::ScrollBar(Form& form, Control* parent, const ControlDecl& decl) : Control(form, parent, decl) {}

// A maximum below the minimum is raised to it. The view is told even if the position stays, since
// its limits may have changed. Narrowing 0..100 to 0..50 at position 80 then moves it to 50, with
// a second notice and the change handler.
void ScrollBar::setRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  notify(Prop::Position);
  setPosition(position_);
}

void ScrollBar::setPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_)
    return;
  position_ = position;
  notify(Prop::Position);
  fire(OnChange);
}

} // namespace tesmar
