#pragma once
// The controls of the two windows, as plain objects. The computing code reads and writes them as the
// original read and wrote its window library's controls; a backend only shows them.
//
// Firing rules (here and nowhere else):
// - a check box's click handler runs whenever its checked state changes, whoever changes it;
// - a radio group's click handler runs when its item changes to another item, not when it is set to -1;
// - an edit's change handler runs when its text is set to a different text;
// - assigning the value a control already has runs nothing;
// - a control's exit handler runs when the focus leaves it, and the focus moves only after it (see Form);
// - handlers may re-enter: a handler that writes a control runs that control's handler at once.
// A combo box, a list box and a page control run their change (click) handler only on a user's choice,
// through the user* operations; a scroll bar runs its change handler on every change of its position.
// Hiding or disabling the control that has the focus, or a container holding it, takes the focus off it,
// with its exit handler. A label is sized to its caption once its window has a text measure (see Label).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.hpp"
#include "geometry.hpp"

namespace tesmar {

class Form;
class TabSheet;

enum class ControlKind {
  Label,
  CheckBox,
  RadioGroup,
  Edit,
  Button,
  GroupBox,
  Panel,
  Bevel,
  Memo,
  ComboBox,
  ListBox,
  StringGrid,
  PageControl,
  TabSheet,
  MenuItem,
  ScrollBar,
};

std::string_view kindName(ControlKind kind);

// What changed in a control, for its view.
enum class Prop {
  Caption,
  Text,
  Checked,
  ItemIndex,
  Items,
  Visible,
  Enabled,
  Color,
  Font,
  Hint,
  Geometry,
  Cells,
  ActivePage,
  TabVisible,
  Position,
  Repaint,
};

// Marks a colour or font colour that the control takes from its parent.
constexpr TColor parentColor = 0xFF000000;

// One row of a window's control table. Texts are UTF-8 in the source and become Windows-1250 bytes when the
// control is made. Fields are in the order a designated initializer must follow.
struct ControlDecl {
  ControlKind kind = ControlKind::Label;
  const char* name = "";
  const char* parent = "";  // "" for the window itself
  const char* caption = ""; // caption, or the text of an edit or a combo box
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const char* items = ""; // items (radio group, combo box, list box) or lines (memo), separated by "\n"
  bool checked = false;
  int itemIndex = -1;
  bool visible = true;
  bool enabled = true;
  TColor color = parentColor;
  int fontHeight = 0; // 0: the parent's
  TColor fontColor = parentColor;
  bool bold = false;
  const char* hint = "";
  int columns = 1; // radio group columns; string grid columns
  int rows = 0;    // string grid rows
  int tag = 0;
  const char* fontName = ""; // "": the parent's
  bool readOnly = false;     // an edit that shows a value and takes no typing
};

// The view of a control (a backend's widget), told of every change of the model.
class ControlView {
public:
  virtual ~ControlView() = default;
  virtual void changed(Prop what) = 0;
};

using Handler = std::function<void()>;
using KeyHandler = std::function<void(char& key)>;

class Control {
public:
  Control(Form& form, Control* parent, const ControlDecl& decl);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Control* parent() const { return parent_; }
  Form& form() const { return form_; }
  const std::vector<Control*>& children() const { return children_; }

  const std::string& Caption() const { return caption_; }
  void setCaption(std::string_view caption);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  void Show() { setVisible(true); }
  void Hide() { setVisible(false); }
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  TColor Color() const;
  void setColor(TColor color);
  // The colour is the parent's (no colour of its own).
  bool ParentColor() const { return color_ == parentColor; }
  const TFont& Font() const { return font_; }
  void setFont(const TFont& font);
  void setFontColor(TColor color);
  void setFontBold(bool bold);
  void setFontHeight(int height);
  const std::string& Hint() const { return hint_; }
  void setHint(std::string_view hint);
  int Tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  int Left() const { return geom_.left; }
  int Top() const { return geom_.top; }
  int Width() const { return geom_.right - geom_.left; }
  int Height() const { return geom_.bottom - geom_.top; }
  void setLeft(int left) { setBounds(left, Top(), Width(), Height()); }
  void setTop(int top) { setBounds(Left(), top, Width(), Height()); }
  void setWidth(int width) { setBounds(Left(), Top(), width, Height()); }
  void setHeight(int height) { setBounds(Left(), Top(), Width(), height); }
  void setBounds(int left, int top, int width, int height);
  // Left, top, right, bottom in the coordinates of the window's client area.
  Rect windowRect() const;

  // Visible, with every container visible and every page it lies on the active one, and the window shown.
  bool Showing() const;
  // Showing, were its window shown.
  bool ShownOnForm() const;
  // Enabled with every container.
  bool enabledInTree() const;
  bool Focusable() const; // a kind that can hold the focus
  bool CanFocus() const;
  // A kind that can hold the focus, shown on its window and enabled with every container (the window itself
  // may be hidden: it gets the focus back when it is shown again).
  bool CanHoldFocus() const;
  bool Focused() const;
  // Moves the focus here; fails as the window library does for a control that cannot take it. On the control
  // that has the focus already it runs nothing, but brings the view's focus back to it and ends a move of
  // the focus in progress (an exit handler keeping the focus on its field).
  void SetFocus();
  void Repaint();

  Handler OnClick;
  Handler OnChange;
  Handler OnEnter;
  Handler OnExit;
  KeyHandler OnKeyPress;

  // A key typed by the user into the control: the key handler may change or swallow it (set it to 0).
  char userKeyPress(char key);

  void setView(ControlView* view) { view_ = view; }
  ControlView* view() const { return view_; }

protected:
  void notify(Prop what);
  static void fire(const Handler& handler);
  // After the caption or the font changed: a kind that sizes itself to its text does it here.
  virtual void adjustSize() {}
  // After the control was shown or hidden.
  virtual void visibilityChanged() {}

private:
  friend class Form;
  Form& form_;
  Control* parent_;
  ControlKind kind_;
  std::string name_;
  std::vector<Control*> children_;
  std::string caption_;
  bool visible_;
  bool enabled_;
  TColor color_;
  TFont font_;
  std::string hint_;
  int tag_;
  Rect geom_;
  ControlView* view_ = nullptr;
};

// An auto-sized label: its size follows its caption and font, measured by its window's text measure (as
// long as the window has none, the size stays the one declared or set).
class Label : public Control {
public:
  using Control::Control;

protected:
  void adjustSize() override;
};

class GroupBox : public Control {
public:
  using Control::Control;
};

class Panel : public Control {
public:
  using Control::Control;
};

class Bevel : public Control {
public:
  using Control::Control;
};

class Button : public Control {
public:
  using Control::Control;
  // Runs the click handler, as a click does.
  void Click() { fire(OnClick); }
};

class CheckBox : public Control {
public:
  CheckBox(Form& form, Control* parent, const ControlDecl& decl);
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  // A click of the user toggles the state.
  void userClick() { setChecked(!checked_); }

private:
  bool checked_;
};

// Controls with a list of item texts.
class ItemsControl : public Control {
public:
  ItemsControl(Form& form, Control* parent, const ControlDecl& decl);
  const std::vector<std::string>& Items() const { return items_; }
  int ItemCount() const { return int(items_.size()); }
  void setItems(std::vector<std::string> items);
  void addItem(std::string_view item);
  void clearItems() { setItems({}); }
  void setItem(int index, std::string_view text);
  int ItemIndex() const { return itemIndex_; }

protected:
  bool storeItemIndex(int index); // clamps to -1..count-1; true when it changed
  std::vector<std::string> items_;
  int itemIndex_;
};

class RadioGroup : public ItemsControl {
public:
  RadioGroup(Form& form, Control* parent, const ControlDecl& decl);
  void setItemIndex(int index);
  int Columns() const { return columns_; }
  void setColumns(int columns);
  // A click of the user on one item.
  void userSelect(int index) { setItemIndex(index); }

private:
  int columns_;
};

class ComboBox : public ItemsControl {
public:
  using ItemsControl::ItemsControl;
  void setItemIndex(int index);
  std::string Text() const;
  void userSelect(int index);
};

class ListBox : public ItemsControl {
public:
  using ItemsControl::ItemsControl;
  void setItemIndex(int index);
  void userSelect(int index);
};

class Edit : public Control {
public:
  Edit(Form& form, Control* parent, const ControlDecl& decl);
  const std::string& Text() const { return text_; }
  void setText(std::string_view text);
  // The user's editing: every keystroke sets the whole new text.
  void userEdit(std::string_view text) { setText(text); }
  bool ReadOnly() const { return readOnly_; }

private:
  std::string text_;
  bool readOnly_;
};

class Memo : public Control {
public:
  Memo(Form& form, Control* parent, const ControlDecl& decl);
  const std::vector<std::string>& Lines() const { return lines_; }
  void addLine(std::string_view line);
  void clear();
  void setLines(std::vector<std::string> lines);
  std::string Text() const; // lines joined by CR LF

private:
  std::vector<std::string> lines_;
};

class StringGrid : public Control {
public:
  StringGrid(Form& form, Control* parent, const ControlDecl& decl);
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void setSize(int cols, int rows);
  const std::string& Cell(int col, int row) const; // RangeError outside the grid
  void setCell(int col, int row, std::string_view text);
  // The cells of a row from column fromCol on, one for each text (RangeError where they leave the grid): a
  // row of hundreds of cells is written with one check of its bounds and told to its view once.
  void setCells(int row, int fromCol, std::span<const std::string_view> texts);

private:
  int cols_;
  int rows_;
  std::vector<std::string> cells_;
};

// A page of a page control. Its tab shows while the sheet is visible and its tab visible; when the tab of
// the active page stops showing, the page control makes a neighbouring page active, as the window library
// does: the next page whose tab shows, else the nearest one before it, else none. That runs no change
// handler.
class TabSheet : public Control {
public:
  using Control::Control;
  bool TabVisible() const { return tabVisible_; }
  void setTabVisible(bool visible);
  bool TabShowing() const { return tabVisible_ && Visible(); }

protected:
  void visibilityChanged() override;

private:
  void tabShowingChanged();
  bool tabVisible_ = true;
};

class PageControl : public Control {
public:
  using Control::Control;
  std::vector<TabSheet*> pages() const;
  TabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const;
  void setActivePage(TabSheet* page);
  void setActivePageIndex(int index);
  // A click of the user on a tab: changes the page and runs the change handler.
  void userSelectPage(TabSheet* page);

private:
  friend class TabSheet;
  void tabHidden(TabSheet* page);
  TabSheet* active_ = nullptr;
};

class MenuItem : public Control {
public:
  MenuItem(Form& form, Control* parent, const ControlDecl& decl);
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  void Click() { fire(OnClick); }

private:
  bool checked_;
};

class ScrollBar : public Control {
public:
  ScrollBar(Form& form, Control* parent, const ControlDecl& decl);
  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  void setRange(int min, int max);
  void setPosition(int position);

private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

} // namespace tesmar
