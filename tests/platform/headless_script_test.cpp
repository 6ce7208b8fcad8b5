// The headless platform's script: dialogs answered in order and matched on kind and text, user actions at
// pump calls, and failures for whatever the test did not foresee.
#include "support/headless_test.hpp"

namespace tesmar {
namespace {

using testing::HeadlessTest;

// Lets a test provoke script failures on purpose: failureOf catches each one and keeps its
// message, and TearDown compares the list with what the platform recorded.
class Script : public HeadlessTest {
protected:
  // Runs body and returns the message of the script failure it caused, or "" when it caused none.
  std::string failureOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const HeadlessFailure& f) {
      expectedFailures.push_back(f.message);
      return f.message;
    }
    return "";
  }
  // Runs in place of the inherited TearDown. The failures must match in order as well as in text,
  // and no scripted dialog may be left over.
  void TearDown() override {
    // the failures this test provoked on purpose are not failures of the test
    EXPECT_EQ(platform.failures(), expectedFailures);
    EXPECT_EQ(platform.dialogs().pending(), 0u);
  }
  std::vector<std::string> expectedFailures;
};

TEST_F(Script, DialogsAreAnsweredInOrderByKindAndText) {
  auto& d = platform.dialogs();
  // expect is met by a part of the text, as "break" in "Do you break?", whereas expectExact is
  // given the whole of it. std::nullopt stands for a cancelled input box or file dialog.
  d.expect(DlgType::Warning, "break", Btn::Cancel)
      .expectExact(DlgType::Box, "Finish?", Btn::No)
      .expectInput("integer", std::string("12"))
      .expectInput("again", std::nullopt)
      .expectFile(true, std::nullopt, "Save")
      .expectFile(false, std::string("/tmp/in.txt"));
  EXPECT_EQ(d.messageDlg("Do you break?", DlgType::Warning, {Btn::OK, Btn::Cancel, Btn::Abort}), Btn::Cancel);
  EXPECT_EQ(d.messageBox("Finish?", "", {Btn::Yes, Btn::No}), Btn::No);
  EXPECT_EQ(d.inputBox("Caption", "Give an integer", "5"), "12");
  EXPECT_EQ(d.inputBox("Caption", "Try again", "5"), "5"); // cancelled: the default
  EXPECT_EQ(d.fileDialog({.save = true, .title = "Save report"}), std::nullopt);
  EXPECT_EQ(d.fileDialog({.save = false, .title = "Open"}), std::optional<std::string>("/tmp/in.txt"));
  // Only the two message dialogs are listed in shown(); the input boxes and file dialogs are not.
  ASSERT_EQ(d.shown().size(), 2u);
  EXPECT_EQ(d.shown()[1].type, DlgType::Box);
}

// A dialog that fails to match still uses up its script entry: each case below adds its own, and
// TearDown requires that none is pending.
TEST_F(Script, WhatTheScriptDidNotForeseeFailsTheTest) {
  auto& d = platform.dialogs();
  EXPECT_NE(failureOf([&] { d.message("surprise"); }), "");

  d.expect(DlgType::Warning, "text");
  EXPECT_NE(failureOf([&] { d.messageDlg("text", DlgType::Error, Btn::OK); }), ""); // another type

  d.expect(DlgType::Plain, "expected words");
  EXPECT_NE(failureOf([&] { d.message("other words"); }), "");

  // Type and text match here, but the scripted answer Abort is not among the buttons the dialog
  // offers.
  d.expect(DlgType::Warning, "text", Btn::Abort);
  EXPECT_NE(failureOf([&] { d.messageDlg("text", DlgType::Warning, {Btn::OK, Btn::Cancel}); }), "");

  d.expectInput("x", std::nullopt);
  EXPECT_NE(failureOf([&] { d.message("a message where an input box was due"); }), "");
}

TEST_F(Script, UserActionsRunAtTheirPumpCallInsideTheDispatcher) {
  std::vector<int> ran;
  // The number decides when an action runs, not the order of registration: the action for pump 2
  // is added first and still runs second.
  platform.atPump(2, [&] { ran.push_back(2); }).atPump(1, [&] { ran.push_back(1); });
  platform.atPump(3, [] { throw RangeError(); });
  platform.pump();
  EXPECT_EQ(ran, std::vector<int>{1});
  platform.pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // The exception from the third action becomes an error dialog instead of leaving pump, and the
  // call still counts.
  platform.dialogs().expect(DlgType::Error, "Range check error");
  platform.pump();
  EXPECT_EQ(platform.pumps(), 3);
}

TEST_F(Script, WaitUntilPumpsTheScriptedActionsUntilTheConditionHolds) {
  bool stop = false;
  platform.atPump(4, [&] { stop = true; });
  platform.waitUntil([&] { return stop; });
  EXPECT_EQ(platform.pumps(), 4);
  // No action is left that could end this wait, and the condition stays false, so the wait ends in
  // a script failure instead of running on.
  EXPECT_NE(failureOf([&] { platform.waitUntil([] { return false; }); }), "");
}

TEST_F(Script, ServicesAreRecordedAndSettable) {
  EXPECT_TRUE(platform.instanceLock("Tesmar program is already launched"));
  // The first call took the lock for this name, so a second one with the same name is refused.
  EXPECT_FALSE(platform.instanceLock("Tesmar program is already launched"));
  platform.setHibernateResult(false);
  EXPECT_FALSE(platform.hibernate());
  platform.beep(400, 200);
  EXPECT_EQ(platform.beeps(), (std::vector<std::pair<int, int>>{{400, 200}}));
  platform.memory().setLimit(1000);
  // The limit itself still fits; one more does not.
  EXPECT_TRUE(platform.memory().fits(1000));
  EXPECT_FALSE(platform.memory().fits(1001));
  EXPECT_TRUE(std::filesystem::is_directory(platform.programDir()));
  EXPECT_EQ(platform.now(), (DateTime{2026, 12, 14, 10, 30, 15, 0}));
}

} // namespace
} // namespace tesmar
