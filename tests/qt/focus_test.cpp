// The focus in the widgets follows the model's rules: a field that keeps the focus while its text is wrong
// keeps the widget focus too, the program's SetFocus brings the widget focus back, and hiding or disabling
// the focused control, or hiding the active page's tab, leaves the model and the widgets agreeing.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "qt_test.hpp"
#include "sample_form.hpp"

namespace tesmar {
namespace {

using testing::SampleForm;

class WidgetFocus : public testing::QtTest {
protected:
  SampleForm form;
  Edit& edit1 = form.get<Edit>("Edit1");
  Edit& edit2 = form.get<Edit>("Edit2");
  qt::FormWindow* window = nullptr;

  void SetUp() override {
    platform.attach(form);
    window = &showActive(form);
  }
  // The control whose widget has the keyboard focus, or nothing (the window itself, or another window).
  Control* widgetFocus() { return window->controlOf(QApplication::focusWidget()); }
};

TEST_F(WidgetFocus, TwoFieldsKeepingTheFocusWhileWrongKeepItWhereTheUserLeftTheFirst) {
  int exits = 0, enters = 0;
  for (Edit* e : {&edit1, &edit2}) {
    e->OnExit = [&, e] {
      // the text is wrong: the field says so and takes the focus back (the bound stops a loop early)
      dialogs.show({DlgType::Plain, e->name() + " is not an integer number!"});
      if (++exits < 20)
        e->SetFocus();
    };
    e->OnEnter = [&] { ++enters; };
  }
  edit1.SetFocus();
  enters = 0;
  QTest::mouseClick(widget<QLineEdit>(form, edit2), Qt::LeftButton);
  settle();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(enters, 0) << "Edit2 never held the focus";
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Edit1 is not an integer number!");
  EXPECT_EQ(form.ActiveControl(), &edit1);
  EXPECT_EQ(widgetFocus(), &edit1);
}

TEST_F(WidgetFocus, TheProgramsSetFocusOnTheActiveControlBringsTheWidgetFocusBack) {
  edit1.SetFocus();
  widget(form, edit1)->clearFocus();
  ASSERT_NE(widgetFocus(), &edit1);
  int enters = 0;
  edit1.OnEnter = [&] { ++enters; };
  edit1.SetFocus();
  EXPECT_EQ(widgetFocus(), &edit1);
  EXPECT_EQ(enters, 0) << "the control had the focus all along";
}

TEST_F(WidgetFocus, HidingOrDisablingTheFocusedControlTakesTheFocusOffItInTheModelAndTheWidgets) {
  struct Case {
    const char* what;
    const char* focused;
    std::function<void()> action;
  } cases[] = {
      {"hiding its group box", "CheckBox2", [&] { form.control("GroupBox1").Hide(); }},
      {"disabling its group box", "CheckBox2", [&] { form.control("GroupBox1").setEnabled(false); }},
      {"hiding the control", "Edit1", [&] { edit1.Hide(); }},
      {"disabling the control", "Edit1", [&] { edit1.setEnabled(false); }},
      {"showing another page", "Edit3", [&] { form.get<PageControl>("PageControl1").setActivePageIndex(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.get<PageControl>("PageControl1").setActivePageIndex(1);
    Control& focused = form.control(c.focused);
    int exits = 0;
    focused.OnExit = [&] { ++exits; };
    focused.SetFocus();
    ASSERT_EQ(widgetFocus(), &focused);
    c.action();
    settle();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(widgetFocus(), nullptr) << "the window holds the focus, no control";
    focused.OnExit = nullptr;
    for (const char* name : {"GroupBox1", "Edit1"}) {
      form.control(name).Show();
      form.control(name).setEnabled(true);
    }
  }
}

TEST_F(WidgetFocus, HidingTheActivePagesTabShowsTheNeighbourInTheModelAndTheTabs) {
  auto& pages = form.get<PageControl>("PageControl1");
  auto& sheet1 = form.get<TabSheet>("TabSheet1");
  auto& sheet2 = form.get<TabSheet>("TabSheet2");
  int changes = 0;
  pages.OnChange = [&] { ++changes; };
  auto* tabs = widget<QTabWidget>(form, pages);
  struct Case {
    TabSheet* active;
    TabSheet* hidden;
    TabSheet* after;
  } cases[] = {{&sheet2, &sheet2, &sheet1}, {&sheet1, &sheet1, &sheet2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hidden->name());
    pages.setActivePage(c.active);
    c.hidden->setTabVisible(false);
    settle();
    EXPECT_EQ(pages.ActivePage(), c.after);
    EXPECT_EQ(tabs->currentWidget(), widget(form, *c.after));
    c.hidden->setTabVisible(true);
  }
  EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace tesmar
