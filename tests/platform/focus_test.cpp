// The focus as the window library moves it: the exit handler first, the move stopped by an exit handler
// that moves the focus itself, the focus taken off controls that are hidden or disabled, and the page that
// becomes active when the active page's tab is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failures.hpp"
#include "platform/form.hpp"

namespace tesmar {
namespace {

// Page1 is the active page at first. InBox lies two levels below it, so it can lose the focus
// through its group box as well as through its page.
const ControlDecl table[] = {
    {.kind = ControlKind::PageControl, .name = "Pages", .left = 0, .top = 0, .width = 400, .height = 300},
    {.kind = ControlKind::TabSheet, .name = "Page1", .parent = "Pages", .caption = "One"},
    {.kind = ControlKind::TabSheet, .name = "Page2", .parent = "Pages", .caption = "Two"},
    {.kind = ControlKind::TabSheet, .name = "Page3", .parent = "Pages", .caption = "Three"},
    {.kind = ControlKind::Edit, .name = "A", .parent = "Page1"},
    {.kind = ControlKind::Edit, .name = "B", .parent = "Page1"},
    {.kind = ControlKind::Edit, .name = "C", .parent = "Page1"},
    {.kind = ControlKind::GroupBox, .name = "Box", .parent = "Page1"},
    {.kind = ControlKind::Edit, .name = "InBox", .parent = "Box"},
    {.kind = ControlKind::Edit, .name = "OnPage2", .parent = "Page2"},
};

// Public: the cases' actions reach the window through it.
class Focus : public ::testing::Test {
public:
  // Each control logs its enter and exit, and the exit line also records which control is active
  // at that moment. That shows whether the handler runs before or after the focus has moved.
  Focus() {
    form.build(table);
    form.Show();
    for (auto& c : form.controls()) {
      Control* ctl = c.get();
      c->OnEnter = [this, ctl] { log.push_back("enter " + ctl->name()); };
      c->OnExit = [this, ctl] {
        Control* active = form.ActiveControl();
        log.push_back("exit " + ctl->name() + " (active " + (active ? active->name() : "none") + ")");
      };
    }
    // A change of page goes into the same log as the focus, so an exact comparison of the log also
    // proves that this handler did not run.
    pages().OnChange = [this] { log.push_back("page change"); };
  }
  Edit& edit(const char* name) { return form.get<Edit>(name); }
  PageControl& pages() { return form.get<PageControl>("Pages"); }
  std::string active() const { return form.ActiveControl() ? form.ActiveControl()->name() : "none"; }
  // Gives a control the focus and forgets what that ran.
  void start(const char* name) {
    // The log is cleared after the focus is set, so a case sees only what its own action ran.
    edit(name).SetFocus();
    log.clear();
  }

  Form form{"F"};
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// A is still the active control while its exit handler runs. If the handler sets the focus itself,
// even to A, the move to B is given up: B is never entered, and going to C does not run A's exit a
// second time.
TEST_F(Focus, TheExitHandlerRunsFirstAndAMoveItMakesItselfEndsTheFirst) {
  struct Case {
    const char* what;
    std::function<void(Focus&)> onExitOfA; // besides logging
    const char* activeAfter;
    Log log;
  } cases[] = {
      {"the focus moves on", nullptr, "B", {"exit A (active A)", "enter B"}},
      {"the exit handler keeps the focus",
       [](Focus& f) { f.edit("A").SetFocus(); },
       "A",
       {"exit A (active A)"}},
      {"the exit handler sends it elsewhere",
       [](Focus& f) { f.edit("C").SetFocus(); },
       "C",
       {"exit A (active A)", "enter C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start("A");
    auto logExit = edit("A").OnExit;
    // The logging handler is copied into the new one, since assigning OnExit replaces it.
    edit("A").OnExit = [&, logExit] {
      logExit();
      if (c.onExitOfA)
        c.onExitOfA(*this);
    };
    edit("B").SetFocus();
    EXPECT_EQ(active(), c.activeAfter);
    EXPECT_EQ(log, c.log);
    // The logging handler is put back before the focus is released, so the case's own handler
    // cannot move the focus again during the clean-up.
    edit("A").OnExit = logExit;
    form.focus(nullptr);
  }
}

// Moving from A to B runs A's handler, which takes the focus back and ends the move there. B is
// not entered, so B's handler has no turn and the count stays at 1.
TEST_F(Focus, TwoFieldsThatKeepTheFocusWhileWrongDoNotSendItToEachOtherWithoutEnd) {
  int exits = 0;
  for (const char* name : {"A", "B"})
    edit(name).OnExit = [&, name] {
      // a field whose text is wrong says so and takes the focus back; the bound stops a loop early
      if (++exits < 20)
        edit(name).SetFocus();
    };
  start("A");
  edit("B").SetFocus();
  // Both exit handlers were replaced and no longer log, so exits is what shows that B was not
  // left; the empty log shows that B was not entered.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(active(), "A");
  EXPECT_TRUE(log.empty()) << "B never held the focus: it was neither entered nor left";
}

// The focus goes to no control rather than to a neighbour, and the control that loses it still
// gets its exit handler, while it is active.
TEST_F(Focus, HidingOrDisablingTheFocusedControlOrAContainerTakesTheFocusOffIt) {
  struct Case {
    const char* what;
    const char* focused;
    std::function<void(Focus&)> action;
  } cases[] = {
      {"hiding the control", "A", [](Focus& f) { f.edit("A").Hide(); }},
      {"disabling the control", "A", [](Focus& f) { f.edit("A").setEnabled(false); }},
      {"hiding its group box", "InBox", [](Focus& f) { f.form.control("Box").Hide(); }},
      {"disabling its group box", "InBox", [](Focus& f) { f.form.control("Box").setEnabled(false); }},
      {"showing another page", "A", [](Focus& f) { f.pages().setActivePageIndex(1); }},
      {"hiding its page's tab", "InBox",
       [](Focus& f) { f.form.get<TabSheet>("Page1").setTabVisible(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.focused);
    c.action(*this);
    EXPECT_EQ(active(), "none");
    // The exact log also covers the page cases: neither showing another page from the program nor
    // hiding the tab adds a "page change" line.
    EXPECT_EQ(log, Log{"exit " + std::string(c.focused) + " (active " + c.focused + ")"});
    // as it was, for the next case
    for (auto& ctl : form.controls()) {
      ctl->Show();
      ctl->setEnabled(true);
    }
    form.get<TabSheet>("Page1").setTabVisible(true);
    // The page is set last, after its tab is back, because two of the cases leave another page
    // active. Without this, start could not focus a control on Page1 in a later case.
    pages().setActivePageIndex(0);
  }
}

// Unlike hiding a control or its container, hiding the whole form runs no exit handler and leaves
// ActiveControl as it was.
TEST_F(Focus, HidingTheWindowKeepsTheFocusWhereItIs) {
  start("A");
  form.Hide();
  EXPECT_EQ(active(), "A");
  EXPECT_TRUE(log.empty());
}

// B is hidden on the active page, while OnPage2 is itself visible but on a page that is not shown.
// Both calls raise and leave the focus unset.
TEST_F(Focus, TheProgramCannotFocusWhatTheUserCouldNotReach) {
  edit("B").Hide();
  EXPECT_THROW(edit("B").SetFocus(), RunError);
  EXPECT_THROW(edit("OnPage2").SetFocus(), RunError);
  EXPECT_EQ(active(), "none");
}

// The next page with a visible tab takes over, or an earlier one when none follows. For example,
// with Page1 active and Page2 hidden first, hiding Page1 passes over Page2 and gives Page3.
TEST_F(Focus, HidingTheActivePagesTabMakesANeighbourActiveWithoutTheChangeHandler) {
  struct Case {
    const char* what;
    int active;
    std::vector<const char*> hidden; // in this order
    const char* activeAfter;
  } cases[] = {
      {"the next page", 1, {"Page2"}, "Page3"},
      {"the last page gives way to the one before", 2, {"Page3"}, "Page2"},
      {"another page's tab changes nothing", 1, {"Page3"}, "Page2"},
      {"hidden tabs are passed over", 0, {"Page2", "Page1"}, "Page3"},
      {"no tab left", 2, {"Page1", "Page2", "Page3"}, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pages().setActivePageIndex(c.active);
    for (const char* sheet : c.hidden)
      form.get<TabSheet>(sheet).setTabVisible(false);
    // ActivePage is null once no tab is left, which the last case relies on.
    EXPECT_EQ(pages().ActivePage() ? pages().ActivePage()->name() : "none", c.activeAfter);
    // Bringing the tabs back does not restore the active page; the next case sets its own index.
    for (const char* sheet : {"Page1", "Page2", "Page3"})
      form.get<TabSheet>(sheet).setTabVisible(true);
  }
  // hiding the sheet itself hides its tab
  pages().setActivePageIndex(1);
  form.control("Page2").Hide();
  EXPECT_EQ(pages().ActivePage(), &form.get<TabSheet>("Page3"));
  // The log is not cleared anywhere in this test, so the count also covers the calls to
  // setActivePageIndex.
  EXPECT_EQ(std::count(log.begin(), log.end(), "page change"), 0);
}

} // namespace
} // namespace tesmar
