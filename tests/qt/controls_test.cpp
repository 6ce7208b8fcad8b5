// The controls in their widgets: the user's actions reach the model through the dispatcher and run each
// handler once; the program's changes show in the widgets without running any handler a second time.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "platform/text1250.hpp"
#include "qt_test.hpp"
#include "sample_form.hpp"

namespace tesmar {
namespace {

using testing::SampleForm;

// Checks both directions between a form's model and its Qt widgets. SetUp attaches the form to the
// platform, after which a test finds the widget of a control and sends it real mouse and key
// events, or changes the model and reads the widget. Tests that act as the user show the window
// first. Tests that change texts, lines or geometry from the program must let the events run
// before they look at the widget. Handlers are lambdas that count their calls, so a change echoed
// back by a widget would show as one call too many.
class Controls : public testing::QtTest {
protected:
  // Stays above the references, since members are initialised in the order of their declaration
  // and the references are taken from this form.
  SampleForm form;
  CheckBox& check = form.get<CheckBox>("CheckBox1");
  RadioGroup& radio = form.get<RadioGroup>("RadioGroup1");
  Edit& edit1 = form.get<Edit>("Edit1");
  Edit& edit2 = form.get<Edit>("Edit2");
  Button& button1 = form.get<Button>("Button1");
  Button& button2 = form.get<Button>("Button2");

  void SetUp() override { platform.attach(form); }

  // Looks the buttons up anew on each call, because a change of the items can change them. The
  // tests take button n as item n.
  QList<QRadioButton*> radioButtons() { return widget(form, radio)->findChildren<QRadioButton*>(); }
};

TEST_F(Controls, CheckBoxClickedByTheUserTogglesTheModelAndRunsItsHandlerOnce) {
  showActive(form);
  int clicks = 0;
  // Records what the model held while the handler ran: the new state must be there before the
  // handler, not after it.
  bool checkedInHandler = false;
  check.OnClick = [&] {
    ++clicks;
    checkedInHandler = check.Checked();
  };
  auto* box = widget<QCheckBox>(form, check);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(check.Checked());
  EXPECT_TRUE(checkedInHandler);
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_FALSE(check.Checked());
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, RadioItemClickedByTheUserRunsTheHandlerOnceAndTheSameItemRunsNothing) {
  showActive(form);
  int clicks = 0;
  radio.OnClick = [&] { ++clicks; };
  auto buttons = radioButtons();
  // Stops the test before a missing button is indexed.
  ASSERT_EQ(buttons.size(), 3);
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(radio.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  // The item is already chosen, so the count stays at 1, and the click must not uncheck the button
  // either.
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(buttons[1]->isChecked());
}

TEST_F(Controls, AHandlerThatWritesItsOwnControlBackIsShownAsTheModelEnds) {
  showActive(form);
  // a handler refusing the user's choice: the widget shows what the model holds at the end
  radio.OnClick = [&] { radio.setItemIndex(0); };
  // Qt checks the third button by itself on the click, so finding it unchecked afterwards shows
  // that the window wrote the model's final state back to the widgets.
  QTest::mouseClick(radioButtons()[2], Qt::LeftButton);
  EXPECT_EQ(radio.ItemIndex(), 0);
  EXPECT_TRUE(radioButtons()[0]->isChecked());
  EXPECT_FALSE(radioButtons()[2]->isChecked());
}

TEST_F(Controls, ProgramChangesShowInTheWidgetsAndRunOnlyTheModelsOwnHandlers) {
  int checkClicks = 0, radioClicks = 0, editChanges = 0, comboChanges = 0, listClicks = 0, pageChanges = 0,
      scrollChanges = 0;
  check.OnClick = [&] { ++checkClicks; };
  radio.OnClick = [&] { ++radioClicks; };
  edit1.OnChange = [&] { ++editChanges; };
  auto& combo = form.get<ComboBox>("ComboBox1");
  combo.OnChange = [&] { ++comboChanges; };
  auto& list = form.get<ListBox>("ListBox1");
  list.OnClick = [&] { ++listClicks; };
  auto& pages = form.get<PageControl>("PageControl1");
  pages.OnChange = [&] { ++pageChanges; };
  auto& scroll = form.get<ScrollBar>("ScrollBar1");
  scroll.OnChange = [&] { ++scrollChanges; };

  check.setChecked(true);
  radio.setItemIndex(2);
  edit1.setText("abc");
  combo.setItemIndex(1);
  list.setItemIndex(2);
  pages.setActivePage(&form.get<TabSheet>("TabSheet2"));
  scroll.setPosition(30);
  // Runs the outstanding events before the counts are read, so that a late signal from a widget
  // would be counted too.
  settle();

  EXPECT_TRUE(widget<QCheckBox>(form, check)->isChecked());
  EXPECT_TRUE(radioButtons()[2]->isChecked());
  EXPECT_EQ(widget<QLineEdit>(form, edit1)->text(), "abc");
  EXPECT_EQ(widget<QComboBox>(form, combo)->currentIndex(), 1);
  EXPECT_EQ(widget<QListWidget>(form, list)->currentRow(), 2);
  EXPECT_EQ(widget<QTabWidget>(form, pages)->currentIndex(), 1);
  EXPECT_EQ(widget<QScrollBar>(form, scroll)->value(), 30);
  // the model's rules: a check box, a radio group, an edit and a scroll bar fire on a change by the program;
  // a combo box, a list box and a page control only on the user's choice
  EXPECT_EQ(checkClicks, 1);
  EXPECT_EQ(radioClicks, 1);
  EXPECT_EQ(editChanges, 1);
  EXPECT_EQ(scrollChanges, 1);
  EXPECT_EQ(comboChanges, 0);
  EXPECT_EQ(listClicks, 0);
  EXPECT_EQ(pageChanges, 0);

  // Minus one means no choice. Qt ignores a plain uncheck of the chosen button in an exclusive
  // group, so clearing needs more than setChecked(false). It runs no handler: the count stays at
  // 1.
  radio.setItemIndex(-1);
  for (QRadioButton* b : radioButtons())
    EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(radioClicks, 1);
}

TEST_F(Controls, TypingIntoAnEditRunsItsChangeHandlerAndLeavingItRunsItsExitHandler) {
  showActive(form);
  std::vector<std::string> seen;
  int exits = 0, enters = 0;
  // Keeps the text as the model holds it during the handler, one entry for each change.
  edit1.OnChange = [&] { seen.push_back(edit1.Text()); };
  edit1.OnEnter = [&] { ++enters; };
  edit1.OnExit = [&] { ++exits; };
  auto* line = widget<QLineEdit>(form, edit1);
  QTest::mouseClick(line, Qt::LeftButton);
  EXPECT_EQ(form.ActiveControl(), &edit1);
  EXPECT_EQ(enters, 1);
  // Moves the cursor behind the existing "12", so that the typed 3 makes "123".
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClicks(line, "3");
  // a Polish letter typed by the user is a Windows-1250 byte in the model
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ł"));
  QApplication::sendEvent(line, &letter);
  // The two entries stand for two keystrokes. In Windows-1250 the letter is the single byte 0xB3,
  // so the second text has four bytes, where UTF-8 would have five.
  EXPECT_EQ(seen, (std::vector<std::string>{"123", fromUtf8("123ł")}));
  EXPECT_EQ(exits, 0);

  QTest::mouseClick(widget<QLineEdit>(form, edit2), Qt::LeftButton);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(form.ActiveControl(), &edit2);
}

TEST_F(Controls, FocusGivenByTheProgramRunsTheHandlersOnceAndMovesTheWidgetFocus) {
  auto& w = showActive(form);
  int exits = 0;
  edit1.OnExit = [&] { ++exits; };
  edit1.SetFocus();
  EXPECT_EQ(w.focusWidget(), widget(form, edit1));
  edit2.SetFocus();
  // A focus change by the program can also come back as a focus event of the widget; letting it
  // run first makes sure that it does not count as a second exit.
  settle();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(w.focusWidget(), widget(form, edit2));
  EXPECT_EQ(form.ActiveControl(), &edit2);
}

TEST_F(Controls, KeyHandlerSeesEnterAs13AndMaySwallowOrReplaceAKey) {
  showActive(form);
  std::string keys;
  // The key is passed by reference: setting it to 0 swallows it, and another character takes its
  // place in the edit.
  edit1.OnKeyPress = [&](char& key) {
    keys += key;
    if (key == '\r')
      key = 0;
    if (key == 'b')
      key = 'c';
  };
  auto* line = widget<QLineEdit>(form, edit1);
  edit1.SetFocus();
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClick(line, 'a');
  QTest::keyClick(line, 'b');
  // The handler notes each key before changing it, so b is recorded although c is written. The
  // text goes from "12" over the swallowed Enter to "12a" and then "12ac".
  EXPECT_EQ(keys, "\rab");
  EXPECT_EQ(edit1.Text(), "12ac");
  EXPECT_EQ(line->text(), "12ac");
  // a key typed into another control is not this control's, even where it passes through its widgets
  edit2.SetFocus();
  QTest::keyClick(widget<QLineEdit>(form, edit2), Qt::Key_Return);
  EXPECT_EQ(keys, "\rab");
}

TEST_F(Controls, ButtonClickRunsItsHandlerInsideTheDispatcher) {
  showActive(form);
  int clicks = 0;
  button1.OnClick = [&] { ++clicks; };
  button2.OnClick = [] { throw RangeError("Range check error"); };
  QTest::mouseClick(widget<QPushButton>(form, button1), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  // Enter on the button that has the focus clicks it
  button1.SetFocus();
  QTest::keyClick(widget<QPushButton>(form, button1), Qt::Key_Return);
  EXPECT_EQ(clicks, 2);

  // a failing handler ends with the standard error message and the program goes on
  QTest::mouseClick(widget<QPushButton>(form, button2), Qt::LeftButton);
  // An assertion, as the next lines index the first dialog.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].type, DlgType::Error);
  EXPECT_EQ(dialogs.shown[0].text, "Range check error");
  QTest::mouseClick(widget<QPushButton>(form, button1), Qt::LeftButton);
  // Three clicks in all: the mouse, Enter, and this one after the failure.
  EXPECT_EQ(clicks, 3);
}

TEST_F(Controls, AHaltInsideANestedWaitEndsEveryLoopAndReachesTheProgram) {
  showActive(form);
  bool unwound = false;
  button1.OnClick = [&] {
    // Its destructor runs when the outer handler is left in whatever way, so the flag proves that
    // the handler did not stay on the stack.
    struct Unwinding {
      bool& flag;
      ~Unwinding() { flag = true; }
    } unwinding{unwound};
    // The timer fires only once events run again, which is inside the wait below, so the second
    // button is clicked while the first one's handler is still running.
    QTimer::singleShot(0, [&] { QTest::mouseClick(widget<QPushButton>(form, button2), Qt::LeftButton); });
    // The condition is never true, so only the halt can end this wait.
    platform.waitUntil([] { return false; });
  };
  button2.OnClick = [] { throw ProgramHalt{5}; };
  // The click returns normally: the halt does not travel through Qt's event code as an exception
  // but is kept as pendingHalt. It is no error either, so no dialog appears.
  QTest::mouseClick(widget<QPushButton>(form, button1), Qt::LeftButton);
  EXPECT_TRUE(unwound);
  EXPECT_EQ(platform.pendingHalt(), 5);
  EXPECT_TRUE(dialogs.shown.empty());
  try {
    // Here the kept halt is thrown to the caller, outside the handlers. The failure on the next
    // line is reached only if pump returns.
    platform.pump();
    ADD_FAILURE() << "the pump did not throw the halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, 5);
  }
  // nothing the user does runs any more
  QTest::mouseClick(widget<QCheckBox>(form, check), Qt::LeftButton);
  EXPECT_FALSE(check.Checked());
}

TEST_F(Controls, ChoicesInListsPagesAndScrollBarsRunTheirHandlersOnce) {
  showActive(form);
  auto& combo = form.get<ComboBox>("ComboBox1");
  auto& list = form.get<ListBox>("ListBox1");
  auto& pages = form.get<PageControl>("PageControl1");
  auto& scroll = form.get<ScrollBar>("ScrollBar1");
  int comboChanges = 0, listClicks = 0, pageChanges = 0, scrollChanges = 0;
  combo.OnChange = [&] { ++comboChanges; };
  list.OnClick = [&] { ++listClicks; };
  pages.OnChange = [&] { ++pageChanges; };
  scroll.OnChange = [&] { ++scrollChanges; };

  auto* comboWidget = widget<QComboBox>(form, combo);
  comboWidget->setFocus();
  // Down moves from no choice to the first item, so the index becomes 0.
  QTest::keyClick(comboWidget, Qt::Key_Down);
  EXPECT_EQ(combo.ItemIndex(), 0);
  EXPECT_EQ(combo.Text(), "one");
  EXPECT_EQ(comboChanges, 1);

  auto* listWidget = widget<QListWidget>(form, list);
  // An item view takes its mouse events on the viewport, and visualItemRect gives the position in
  // the viewport's coordinates.
  QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {},
                    listWidget->visualItemRect(listWidget->item(1)).center());
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(listClicks, 1);

  auto* tabs = widget<QTabWidget>(form, pages);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
  EXPECT_EQ(pages.ActivePage(), &form.get<TabSheet>("TabSheet2"));
  EXPECT_EQ(pageChanges, 1);

  // Acts like a user's step on the arrow, from 0 to 1, where setValue would be a change by the
  // program.
  widget<QScrollBar>(form, scroll)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(scroll.Position(), 1);
  EXPECT_EQ(scrollChanges, 1);
}

TEST_F(Controls, MenuCommandsAndClicksOnLabelsRunTheirClickHandlers) {
  showActive(form);
  int exits = 0, files = 0, runs = 0, labels = 0;
  form.get<MenuItem>("Exit1").OnClick = [&] { ++exits; };
  form.get<MenuItem>("File1").OnClick = [&] { ++files; };
  form.get<MenuItem>("Run1").OnClick = [&] { ++runs; };
  form.get<Label>("Label1").OnClick = [&] { ++labels; };
  qt::FormWindow& w = windowOf(form);
  // Triggering the action stands for choosing the command, without opening the menu on the screen.
  w.binding(form.get<MenuItem>("Exit1"))->action->trigger();
  w.binding(form.get<MenuItem>("Run1"))->action->trigger();
  // opening a menu runs the click handler of its item, as the window library does
  emit w.binding(form.get<MenuItem>("File1"))->menu->aboutToShow();
  // QLabel has no clicked signal, so the window has to turn the mouse event into the model's click
  // itself.
  QTest::mouseClick(widget(form, form.get<Label>("Label1")), Qt::LeftButton);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(files, 1);
  EXPECT_EQ(labels, 1);
}

TEST_F(Controls, PropertiesOfTheModelShowInTheWidgets) {
  auto& label = form.get<Label>("Label1");
  auto& panel = form.get<Panel>("Panel1");
  auto& sheet2 = form.get<TabSheet>("TabSheet2");
  auto& exit1 = form.get<MenuItem>("Exit1");
  qt::FormWindow& w = windowOf(form);

  // accelerators: buttons and check boxes underline them as the window library does, labels show the text
  EXPECT_EQ(widget<QCheckBox>(form, check)->text(), "&Check");
  EXPECT_EQ(widget<QLabel>(form, label)->text(), "Name & more");
  check.setCaption(fromUtf8("Zapisz wyniki ąę"));
  platform.pump(); // texts and geometry are shown when the events run
  EXPECT_EQ(widget<QCheckBox>(form, check)->text(), QString::fromUtf8("Zapisz wyniki ąę"));
  // The model's line break is a carriage return and a line feed, while the tooltip gets the line
  // feed alone.
  check.setHint("first\r\nsecond");
  EXPECT_EQ(widget(form, check)->toolTip(), "first\nsecond");
  check.setBounds(15, 12, 150, 24);
  platform.pump();
  EXPECT_EQ(widget(form, check)->geometry(), QRect(15, 12, 150, 24));
  check.setEnabled(false);
  EXPECT_FALSE(widget(form, check)->isEnabled());
  check.Hide();
  // Asks for the widget's own hidden state; isVisible would also be false just because the window
  // is not shown.
  EXPECT_TRUE(widget(form, check)->isHidden());
  EXPECT_TRUE(widget(form, panel)->isHidden());

  check.setFontHeight(-20);
  check.setFontBold(true);
  check.setFontColor(colors::clRed);
  // A negative font height is the size in pixels without its sign, so -20 gives 20.
  EXPECT_EQ(widget(form, check)->font().pixelSize(), 20);
  EXPECT_TRUE(widget(form, check)->font().bold());
  // The Active group is named because the check box was disabled above, and without it the palette
  // would answer for the Disabled group.
  EXPECT_EQ(widget(form, check)->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));

  panel.setColor(colors::clNavy);
  // Without this flag a child widget does not paint its palette's window colour, and the panel
  // would keep the look of its parent.
  EXPECT_TRUE(widget(form, panel)->autoFillBackground());
  EXPECT_EQ(widget(form, panel)->palette().color(QPalette::Window), QColor(0, 0, 128));
  // edit fields are white until they get a colour of their own
  EXPECT_EQ(widget(form, edit1)->palette().color(QPalette::Base), QColor(255, 255, 255));
  edit1.setColor(colors::clMoneyGreen);
  EXPECT_EQ(widget(form, edit1)->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));

  auto& pages = form.get<PageControl>("PageControl1");
  int pageChanges = 0;
  pages.OnChange = [&] { ++pageChanges; };
  pages.setActivePage(&sheet2);
  // The sheet was made active first, since hiding the current tab makes QTabWidget move to another
  // one and signal the change.
  sheet2.setTabVisible(false);
  EXPECT_FALSE(widget<QTabWidget>(form, pages)->isTabVisible(1));
  EXPECT_EQ(pageChanges, 0) << "the tab widget chose another tab, not the user";
  exit1.setEnabled(false);
  exit1.setChecked(true);
  EXPECT_FALSE(w.binding(exit1)->action->isEnabled());
  // Qt ignores setChecked on an action that is not checkable, so this also shows that the action
  // was made checkable.
  EXPECT_TRUE(w.binding(exit1)->action->isChecked());
  EXPECT_EQ(w.binding(exit1)->action->text(), "E&xit");
}

TEST_F(Controls, ALabelsSizeInTheModelIsTheSizeItShows) {
  auto& label = form.get<Label>("Label1");
  auto* shown = widget<QLabel>(form, label);
  // Compares the model's size with the size Qt asks for, then the widget's geometry with the
  // model's, so neither side can drift alone.
  auto expectShownSize = [&] {
    platform.pump(); // the label shows its new text when the events run
    // an empty label keeps the size of one blank, as the window library measures it
    QLabel blank(QStringLiteral(" "));
    blank.setFont(shown->font());
    QSize hint = shown->text().isEmpty() ? blank.sizeHint() : shown->sizeHint();
    EXPECT_EQ(QSize(label.Width(), label.Height()), hint) << label.Caption();
    EXPECT_EQ(shown->geometry(), QRect(label.Left(), label.Top(), label.Width(), label.Height()));
  };
  expectShownSize();
  // Growing, two lines, empty and short again: the size has to follow in both directions.
  for (const char* caption : {"A much longer caption than before", "Classification\r\nError [%]", "", "&x"}) {
    label.setCaption(caption);
    expectShownSize();
  }
  label.setFontHeight(-24);
  expectShownSize();
  // right-aligned to the grid's right edge by its width, as the program places its notes
  auto& grid = form.get<StringGrid>("StringGrid1");
  // Uses the model's width right after the font change, so a stale width would misplace the label.
  label.setLeft(grid.Left() + grid.Width() - label.Width());
  platform.pump();
  // QRect::right() is left + width - 1, hence the 1 added to reach the exclusive edge.
  EXPECT_EQ(shown->geometry().right() + 1, grid.Left() + grid.Width());
}

TEST_F(Controls, ListsMemosAndGridsShowTheirLines) {
  auto& memo = form.get<Memo>("Memo1");
  auto* memoWidget = widget<QPlainTextEdit>(form, memo);
  EXPECT_EQ(memoWidget->toPlainText(), "a\nb");
  memo.addLine("c");
  platform.pump(); // lines are shown when the events run
  EXPECT_EQ(memoWidget->toPlainText(), "a\nb\nc");
  memo.setLines({"x", "b", "c"});
  platform.pump();
  EXPECT_EQ(memoWidget->toPlainText(), "x\nb\nc");
  memo.clear();
  // Clearing and adding happen before a single pump, and the widget must show only the outcome.
  memo.addLine("first");
  platform.pump();
  EXPECT_EQ(memoWidget->toPlainText(), "first");

  auto& list = form.get<ListBox>("ListBox1");
  list.addItem("w");
  // Three items and the new one; the list shows its items without waiting for the events.
  EXPECT_EQ(widget<QListWidget>(form, list)->count(), 4);
  list.setItem(0, "v");
  EXPECT_EQ(widget<QListWidget>(form, list)->item(0)->text(), "v");

  auto& grid = form.get<StringGrid>("StringGrid1");
  // The model names the column first and Qt the row first, so cell (1, 0) is read back below as
  // item(0, 1).
  grid.setCell(1, 0, "wide heading");
  grid.setCell(2, 1, fromUtf8("ż"));
  settle();
  auto* table = widget<QTableWidget>(form, grid);
  ASSERT_EQ(table->columnCount(), 3);
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 1)->text(), "wide heading");
  EXPECT_EQ(table->item(1, 2)->text(), QString::fromUtf8("ż"));
  // a column is as wide as its widest text and 5 pixels more, besides the view's own cell margins and grid
  // line, so that the text shows whole
  const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
  EXPECT_EQ(table->columnWidth(1),
            QFontMetrics(table->font()).horizontalAdvance("wide heading") + 5 + margins);

  // Items fill the columns from the top down: with three items in two columns the first two share
  // a column and the third starts the next.
  radio.setColumns(2);
  auto buttons = radioButtons();
  EXPECT_EQ(buttons[0]->x(), buttons[1]->x());
  EXPECT_GT(buttons[2]->x(), buttons[0]->x());
  radio.setItems({"one", "two"});
  // Fetched again instead of using the list from before, whose buttons belong to the old items.
  EXPECT_EQ(radioButtons().size(), 2);
}

} // namespace
} // namespace tesmar
