/*
 * Checks how a form built from a declaration table behaves: which actions run a control's
 * handlers, when the focus may move, how table texts are converted, and which tables, names and
 * grid cells are refused. The main fixture builds one table, shows the form and then hangs
 * counting handlers on each control, so a test acts on a control and compares the counts. Changes
 * made by the program and by the user go through different calls, since some handlers run for only
 * one of them. The table and grid tests build small forms of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/failures.hpp"
#include "platform/form.hpp"

namespace tesmar {
namespace {

// Parents stand before their children here. The starting values matter to the tests: both check
// boxes are checked, the radio group and the combo box are at item 0, and the edit holds "10".
const ControlDecl table[] = {
    {.kind = ControlKind::PageControl, .name = "Pages", .left = 0, .top = 0, .width = 400, .height = 300},
    {.kind = ControlKind::TabSheet, .name = "Page1", .parent = "Pages", .caption = "&First"},
    {.kind = ControlKind::TabSheet, .name = "Page2", .parent = "Pages", .caption = "&Second"},
    {.kind = ControlKind::CheckBox, .name = "Check", .parent = "Page1", .caption = "Check", .checked = true},
    {.kind = ControlKind::CheckBox, .name = "Twin", .parent = "Page2", .caption = "Twin", .checked = true},
    {.kind = ControlKind::RadioGroup, .name = "Radio", .parent = "Page1", .items = "a\nb\nc", .itemIndex = 0},
    {.kind = ControlKind::Edit, .name = "Edit", .parent = "Page1", .caption = "10"},
    {.kind = ControlKind::Edit, .name = "Other", .parent = "Page1", .caption = ""},
    {.kind = ControlKind::Edit, .name = "Hidden", .parent = "Page1", .visible = false},
    {.kind = ControlKind::Edit, .name = "OnPage2", .parent = "Page2"},
    {.kind = ControlKind::ComboBox, .name = "Combo", .parent = "Page1", .items = "x\ny", .itemIndex = 0},
    {.kind = ControlKind::Label, .name = "Caption", .caption = "Zażółć"},
    {.kind = ControlKind::Edit, .name = "Shown", .parent = "Page1", .fontName = "Courier New", .readOnly = true},
};

// The handlers are set after build, so the starting values from the table count as no change. The
// counters are maps, so a control whose handler never ran reads as 0.
class Controls : public ::testing::Test {
protected:
  Controls() {
    form.build(table);
    form.Show();
    for (auto& c : form.controls()) {
      Control* ctl = c.get();
      c->OnClick = [this, ctl] { ++clicks[ctl->name()]; };
      c->OnChange = [this, ctl] { ++changes[ctl->name()]; };
      c->OnExit = [this, ctl] { ++exits[ctl->name()]; };
    }
  }
  Form form{"TestForm"};
  std::map<std::string, int> clicks, changes, exits;
};

TEST_F(Controls, CheckBoxClickRunsOnEveryChangeAndOnlyThen) {
  auto& box = form.get<CheckBox>("Check");
  struct Step {
    // The box starts checked, so the first step sets what it already has. Each later step starts
    // from the state the one before it left.
    bool set;
    int clicksAfter;
  } steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 2}, {true, 2}};
  for (auto s : steps) {
    box.setChecked(s.set);
    EXPECT_EQ(box.Checked(), s.set);
    EXPECT_EQ(clicks["Check"], s.clicksAfter);
  }
  // A user click toggles: the box was left checked, so it becomes unchecked and the handler runs a
  // third time.
  box.userClick();
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(clicks["Check"], 3);
}

TEST_F(Controls, RadioGroupClickRunsOnAChangeToAnotherItemButNotToNone) {
  auto& radio = form.get<RadioGroup>("Radio");
  // The steps form one chain. 7 is clamped to 2 while the index is 1, which is a change and
  // clicks; -5 is clamped to -1, which is no item and so runs nothing.
  struct Step {
    int set;
    int indexAfter;
    int clicksAfter;
  } steps[] = {
      {0, 0, 0},   // the item it has
      {2, 2, 1},   // another item
      {-1, -1, 1}, // no item: no click
      {-1, -1, 1},
      {1, 1, 2},
      {7, 2, 3},   // beyond the last item: clamped to it
      {-5, -1, 3}, // below -1: clamped to -1
  };
  for (auto s : steps) {
    radio.setItemIndex(s.set);
    EXPECT_EQ(radio.ItemIndex(), s.indexAfter) << "set " << s.set;
    EXPECT_EQ(clicks["Radio"], s.clicksAfter) << "set " << s.set;
  }
}

TEST_F(Controls, EditChangeRunsWhenTheTextDiffers) {
  auto& edit = form.get<Edit>("Edit");
  edit.setText("10");
  EXPECT_EQ(changes["Edit"], 0);
  // "10" to "11" is the first change, the repeated "11" is none, and the user's clearing of the
  // field is the second.
  edit.setText("11");
  edit.setText("11");
  edit.userEdit("");
  EXPECT_EQ(changes["Edit"], 2);
  EXPECT_EQ(edit.Text(), "");
}

TEST_F(Controls, ComboBoxChangeRunsOnlyOnTheUsersChoice) {
  auto& combo = form.get<ComboBox>("Combo");
  combo.setItemIndex(1);
  EXPECT_EQ(changes["Combo"], 0);
  // Item 1 is already selected by the program, so even the user's choice of it is no change.
  combo.userSelect(1);
  EXPECT_EQ(changes["Combo"], 0);
  combo.userSelect(0);
  EXPECT_EQ(changes["Combo"], 1);
  EXPECT_EQ(combo.Text(), "x");
}

// A view is told of an item only when its text changes, whatever the kind of list.
TEST_F(Controls, AnItemSetToTheTextItHasTellsTheViewNothing) {
  struct Recorder : ControlView {
    std::vector<Prop> told;
    void changed(Prop what) override { told.push_back(what); }
  };
  // Both kinds are driven through their common base ItemsControl, so one rule is checked for the
  // two.
  for (const char* name : {"Radio", "Combo"}) {
    auto& list = form.get<ItemsControl>(name);
    Recorder view;
    list.setView(&view);
    const std::string first = list.Items()[0];
    list.setItem(0, first);
    EXPECT_TRUE(view.told.empty()) << name;
    list.setItem(1, "new");
    list.setItem(1, "new");
    // Of the two equal calls only the first changes the text, hence a single Items notice.
    EXPECT_EQ(view.told, std::vector<Prop>{Prop::Items}) << name;
    EXPECT_EQ(list.Items()[1], "new") << name;
    EXPECT_EQ(list.Items()[0], first) << name;
    // An index equal to the item count is refused: setItem replaces an item and does not append
    // one.
    EXPECT_THROW(list.setItem(list.ItemCount(), first), RangeError) << name;
    // The view is a local of this pass and the list outlives it, so it is detached before it goes
    // out of scope.
    list.setView(nullptr);
  }
}

// Each handler copies its state to the other box. Setting a to false runs a's handler, which sets
// b to false; b's handler then sets a to the false it already has, which runs nothing and ends the
// chain.
TEST_F(Controls, TwinHandlersReEnterAndStopWhenTheValuesAgree) {
  auto& a = form.get<CheckBox>("Check");
  auto& b = form.get<CheckBox>("Twin");
  std::vector<std::string> order;
  a.OnClick = [&] {
    order.push_back("a");
    b.setChecked(a.Checked());
  };
  b.OnClick = [&] {
    order.push_back("b");
    a.setChecked(b.Checked());
  };
  a.setChecked(false);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(b.Checked());
}

TEST_F(Controls, ExitRunsWhenTheFocusLeaves) {
  auto& edit = form.get<Edit>("Edit");
  auto& other = form.get<Edit>("Other");
  edit.SetFocus();
  EXPECT_TRUE(edit.Focused());
  EXPECT_EQ(exits["Edit"], 0);
  // Focusing the control that already has the focus does not count as leaving it.
  edit.SetFocus();
  EXPECT_EQ(exits["Edit"], 0);
  other.SetFocus();
  EXPECT_EQ(exits["Edit"], 1);
  EXPECT_EQ(exits["Other"], 0);
}

// A control can take the focus only when it and what contains it can be reached: being hidden,
// lying on a page that is not active or lying on a disabled page rules it out, and a label does
// not take it here.
TEST_F(Controls, FocusIsRefusedWhereTheUserCouldNotPutIt) {
  auto& pages = form.get<PageControl>("Pages");
  EXPECT_EQ(pages.ActivePage(), &form.get<TabSheet>("Page1"));
  EXPECT_THROW(form.get<Edit>("Hidden").SetFocus(), RunError);
  EXPECT_FALSE(form.get<Edit>("OnPage2").CanFocus()); // its page is not the active one
  pages.setActivePageIndex(1);
  EXPECT_TRUE(form.get<Edit>("OnPage2").CanFocus());
  form.get<TabSheet>("Page2").setEnabled(false);
  EXPECT_FALSE(form.get<Edit>("OnPage2").CanFocus());
  EXPECT_FALSE(form.get<Label>("Caption").CanFocus());
}

TEST_F(Controls, TableTextsBecomeWindows1250AndItemsAreSplit) {
  // The table text is UTF-8 in the source, where the four Polish letters take two bytes each; in
  // Windows-1250 each becomes one byte, so the caption is six bytes long.
  EXPECT_EQ(form.get<Label>("Caption").Caption(), "Za\xBF\xF3\xB3\xE6");
  EXPECT_EQ(form.get<RadioGroup>("Radio").Items(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(form.get<CheckBox>("Check").parent(), &form.control("Page1"));
  EXPECT_TRUE(form.get<Edit>("Shown").ReadOnly());
  EXPECT_EQ(form.get<Edit>("Shown").Font().name, "Courier New");
  EXPECT_FALSE(form.get<Edit>("Edit").ReadOnly());
  EXPECT_EQ(form.get<Edit>("Edit").Font().name, form.Font().name); // the parent's
}

// The form's colour reaches the label through ParentColor, while the edit and the combo box keep
// clWindow.
TEST_F(Controls, TextControlsHaveTheWindowColourOfTheirOwn) {
  form.setColor(colors::clBtnShadow);
  EXPECT_EQ(form.get<Edit>("Edit").Color(), colors::clWindow);
  EXPECT_EQ(form.get<ComboBox>("Combo").Color(), colors::clWindow);
  EXPECT_FALSE(form.get<Edit>("Edit").ParentColor());
  EXPECT_EQ(form.get<Label>("Caption").Color(), colors::clBtnShadow);
  EXPECT_TRUE(form.get<Label>("Caption").ParentColor());
}

// Each control is found by its exact name, in the table's order; a name that only resembles one is not.
TEST_F(Controls, EachControlIsFoundByItsNameAlone) {
  ASSERT_EQ(form.controls().size(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i)
    EXPECT_EQ(form.find(table[i].name), form.controls()[i].get()) << table[i].name;
  // Near misses in case, trailing space, length and an added digit all give nullptr, as does the
  // empty name.
  for (const char* name : {"check", "Check ", "Chec", "Check1", "", "PAGES"})
    EXPECT_EQ(form.find(name), nullptr) << '"' << name << '"';
}

// find answers an unknown name with nullptr, but control raises RangeError for one. The typed
// lookup fails here too, since no CheckBox was declared under "E".
TEST(FormTable, BadTablesAndLookupsAreRefused) {
  Form form("F");
  const ControlDecl orphan[] = {{.kind = ControlKind::Edit, .name = "E", .parent = "Missing"}};
  EXPECT_THROW(form.build(orphan), RangeError);
  const ControlDecl twice[] = {{.kind = ControlKind::Edit, .name = "E"}, {.kind = ControlKind::Label, .name = "E"}};
  Form form2("G");
  EXPECT_THROW(form2.build(twice), RangeError);
  EXPECT_THROW(form2.control("Nope"), RangeError);
  EXPECT_THROW(form2.get<CheckBox>("E"), RangeError);
}

// The form's one control: a grid of the given size.
StringGrid& gridIn(Form& form, int columns, int rows) {
  const ControlDecl t[] = {{.kind = ControlKind::StringGrid, .name = "Grid", .columns = columns, .rows = rows}};
  form.build(t);
  return form.get<StringGrid>("Grid");
}

TEST(StringGridCells, OutsideTheGridIsARangeError) {
  Form form("F");
  StringGrid& grid = gridIn(form, 3, 2);
  grid.setCell(2, 1, "z");
  EXPECT_EQ(grid.Cell(2, 1), "z");
  EXPECT_THROW(grid.setCell(3, 0, "x"), RangeError);
  // Growing the grid keeps the texts already in its cells.
  grid.setSize(4, 2);
  EXPECT_EQ(grid.Cell(2, 1), "z");
}

// A row's cells written at once from a column on: those named take their texts, the others keep theirs; a
// row or a run of cells that leaves the grid is a RangeError and writes no cell.
TEST(StringGridCells, ARowIsWrittenFromAColumnOnWithinTheGrid) {
  Form form("F");
  StringGrid& grid = gridIn(form, 4, 2);
  grid.setCell(0, 1, "head");
  grid.setCell(2, 1, "old");
  const std::string_view texts[] = {"a", "", "c"};
  grid.setCells(1, 1, texts);
  const std::vector<std::string> row{grid.Cell(0, 1), grid.Cell(1, 1), grid.Cell(2, 1), grid.Cell(3, 1)};
  EXPECT_EQ(row, (std::vector<std::string>{"head", "a", "", "c"}));
  struct Case {
    int row, fromCol;
    std::size_t count;
  };
  // In a grid of 4 columns and 2 rows: a row past the end, a row before the start, a run over
  // columns 2 to 4, an empty run that starts beyond column 4, and a start before column 0.
  for (Case c : {Case{2, 0, 1}, Case{-1, 0, 1}, Case{0, 2, 3}, Case{0, 5, 0}, Case{0, -1, 1}}) {
    EXPECT_THROW(grid.setCells(c.row, c.fromCol, std::span(texts).first(c.count)), RangeError)
        << c.row << " " << c.fromCol;
    // The third case would begin in this cell, so its being empty shows that the whole run is
    // checked before the first write.
    EXPECT_EQ(grid.Cell(2, 0), "");
  }
  // An empty run may start right after the last column: 4 + 0 is still within 4.
  grid.setCells(0, 4, {});
}

} // namespace
} // namespace tesmar
