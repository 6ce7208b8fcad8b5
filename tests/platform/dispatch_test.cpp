/*
 * Checks what happens to an exception that leaves a handler: a standard one becomes an error
 * dialog and the program goes on, while ProgramHalt travels on to the caller. The dialog must be
 * scripted before the action that causes it.
 */
#include "support/headless_test.hpp"

namespace tesmar {
namespace {

using testing::HeadlessTest;

class Dispatch : public HeadlessTest {};

TEST_F(Dispatch, AnyStdExceptionShowsTheStandardErrorMessageAndTheProgramGoesOn) {
  struct Case {
    std::function<void()> body;
    std::string text;
  } cases[] = {
      {[] { throw RangeError(); }, "Range check error"},
      {[] { throw OverflowError(); }, "Integer overflow"},
      {[] { throw ConvertError("'x' is not a valid integer value"); }, "'x' is not a valid integer value"},
      {[] { throw std::runtime_error("anything"); }, "anything"},
  };
  for (auto& c : cases) {
    platform.dialogs().expectExact(DlgType::Error, c.text, Btn::OK);
    bool after = false;
    // after is set only if body returns, so it shows that the rest of the action is skipped
    // although dispatch itself returns normally.
    dispatch(platform, [&] {
      c.body();
      after = true;
    });
    EXPECT_FALSE(after);
  }
}

TEST_F(Dispatch, ProgramHaltPassesThrough) {
  try {
    dispatch(platform, [] { throw ProgramHalt{3}; });
    FAIL() << "ProgramHalt was swallowed";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.exitCode, 3);
  }
}

// The click on A runs A's handler, which checks B, whose handler throws. The exception leaves both
// handlers and is reported once, at platform.user, so one dialog is expected. Both boxes stay
// checked: the state changes before the handler runs and is not taken back.
TEST_F(Dispatch, NestedHandlersFailTogetherUpToTheOutermostUserAction) {
  Form form("F");
  const ControlDecl t[] = {{.kind = ControlKind::CheckBox, .name = "A"}, {.kind = ControlKind::CheckBox, .name = "B"}};
  form.build(t);
  auto& a = form.get<CheckBox>("A");
  auto& b = form.get<CheckBox>("B");
  bool restOfA = false;
  a.OnClick = [&] {
    b.setChecked(true);
    restOfA = true;
  };
  b.OnClick = [] { throw RangeError(); };
  platform.dialogs().expect(DlgType::Error, "Range check error");
  platform.user([&] { a.userClick(); });
  EXPECT_FALSE(restOfA);
  EXPECT_TRUE(a.Checked());
  EXPECT_TRUE(b.Checked());
}

} // namespace
} // namespace tesmar
