// The handlers of the options model: the binding of the algorithm choices, the method and criterion groups,
// the degressive threshold's twins, and the fields that act when they are left.
#include "engine/division/set_choice.hpp"
#include "main/options/method_handlers.hpp"
#include "main/options/option_bindings.hpp"
#include "main/options/option_edits.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

using OptionHandlers = ProgramTest;

// One row of the checker table. The classifier is the zero-based item of RadioGroup24, so item 2
// stands for category 3 and expects the <3> instance of a checker; -1 means no item is selected.
struct CheckerCase {
  int method;
  bool cartLike;
  int criterion;
  int classifier;
  engine::TResponseChecker expected; // nullptr: left as it was
};

// Every row runs in the same started program, so a row sets all four controls itself and relies on
// nothing from the row before. Method 0 follows the criterion directly, while method 1 does so
// only with the CART-like box on; the last row has that box off and must leave the checker alone.
TEST_F(OptionHandlers, TheResponseCheckerFollowsCriterionClassifierAndMethod) {
  firstStart();
  const engine::TResponseChecker before = engine::checkcathError<1>;
  const CheckerCase cases[] = {
      {0, false, 0, -1, engine::checkDistortion}, {0, false, 1, 2, engine::checkcathError<3>},
      {0, false, 2, 3, engine::checkcathIR<4>},   {1, true, 2, 3, engine::checkcathIR<4>},
      {1, true, 1, 0, engine::checkcathError<1>}, {1, false, 2, 3, nullptr},
  };
  for (const CheckerCase& c : cases) {
    SCOPED_TRACE("method " + std::to_string(c.method) + " criterion " + std::to_string(c.criterion) +
                 " classifier " + std::to_string(c.classifier));
    // The classifier is set last, so that nothing the method or criterion handlers do to
    // RadioGroup24 can replace the row's item.
    f.RadioGroup12.userSelect(c.method);
    f.CheckBox42.setChecked(c.cartLike);
    f.RadioGroup22.userSelect(c.criterion);
    f.RadioGroup24.setItemIndex(c.classifier);
    // The selections above may already have bound a checker. Putting the old one back here means
    // that the comparison below measures what the hook does and not what the clicks did.
    ctx.criteria.ResponseChecker = before;
    // through the engine's hook, as the tree file's reader calls it after restoring a run's criteria
    engine::window(ctx.hooks).ResponseCheckerSettings();
    EXPECT_EQ(ctx.criteria.ResponseChecker, c.expected ? c.expected : before);
  }
}

// With criterion 1 a classifier is needed, and item -1 names none. SetResponse then reports error
// 51, binds the distortion checker and moves the criterion groups checked below to item 0, so that
// controls and bound function agree again.
TEST_F(OptionHandlers, AClassifierOutsideTheCategoriesFallsBackToDistortion) {
  firstStart();
  f.RadioGroup22.userSelect(1);
  f.RadioGroup24.setItemIndex(-1);
  f.RadioGroup23.setItemIndex(-1);
  // The text is compared letter by letter, so its spelling must stay the same as in the program.
  // It is queued before the call because the message appears while SetResponse is running.
  platform.dialogs().expectExact(DlgType::Plain,
                                 "Error51, some error with \"Classifier for set choice\" occuread\r\n"
                                 "End of the error 51 description.");
  SetResponse(ctx);
  EXPECT_EQ(ctx.criteria.ResponseChecker, engine::checkDistortion);
  EXPECT_EQ(f.RadioGroup23.ItemIndex(), 0);
  EXPECT_EQ(f.RadioGroup7.ItemIndex(), 0);
  EXPECT_EQ(f.RadioGroup16.ItemIndex(), 0);
}

// Each selection is checked in the bound function pointer, in the group that shows the strategy
// and in the copies on other pages. The set-choice side hangs on RadioGroup22 and the
// feature-choice side on RadioGroup23, and the two are given different criteria so that a mix-up
// would show.
TEST_F(OptionHandlers, TheCriteriaAndTheStrategyAreBoundByTheirGroups) {
  firstStart();
  f.RadioGroup22.userSelect(2);
  EXPECT_EQ(ctx.criteria.SetChoiceDivisionEvaluation, engine::DivisionEvaluation_IR);
  EXPECT_EQ(f.RadioGroup26.ItemIndex(), 1) << "supervised";
  EXPECT_TRUE(f.RadioGroup24.Enabled());
  EXPECT_EQ(f.RadioGroup24.ItemIndex(), 0);
  f.RadioGroup23.userSelect(1);
  EXPECT_EQ(ctx.criteria.FeaturesChoiceDivisionEvaluation, engine::DivisionEvaluation_Err);
  EXPECT_EQ(f.RadioGroup27.ItemIndex(), 1);
  EXPECT_TRUE(f.RadioGroup25.Enabled());
  EXPECT_EQ(f.RadioGroup21.ItemIndex(), 1) << "the copies follow";
  EXPECT_EQ(f.RadioGroup30.ItemIndex(), 1);
  f.RadioGroup12.userSelect(1);
  f.RadioGroup24.userSelect(3);
  // Item 3 gives category 4, the item plus one. The IR family comes from criterion 2 of
  // RadioGroup22, which was chosen before the method was switched and has to survive that switch.
  EXPECT_EQ(ctx.search.InspectTree, (engine::cathIRInspectTree<4>));
  EXPECT_EQ(f.RadioGroup1.ItemIndex(), 3);
  EXPECT_EQ(f.RadioGroup29.ItemIndex(), 3);
}

// The method goes to 1 and back to 0, so that both directions are checked: what method 1 fills and
// enables, method 0 must blank, disable or hide again.
TEST_F(OptionHandlers, TheMethodSwitchesTheControlsOfEachMethod) {
  firstStart();
  // Criterion 1 is chosen first so that the way back has something to show. Method 1 empties
  // RadioGroup23 to -1, and the return to method 0 must bring it to 1, a value that a plain reset
  // to the first item would not give.
  f.RadioGroup22.userSelect(1);
  f.RadioGroup12.userSelect(1);
  EXPECT_EQ(f.Edit3.Text(), "1");
  EXPECT_TRUE(f.Edit3.Enabled());
  EXPECT_EQ(f.RadioGroup23.ItemIndex(), -1);
  EXPECT_FALSE(f.RadioGroup23.Enabled());
  EXPECT_EQ(f.RadioGroup25.ItemIndex(), -1);
  EXPECT_EQ(f.RadioGroup27.ItemIndex(), -1);
  EXPECT_TRUE(f.CheckBox42.Visible());
  EXPECT_TRUE(f.CheckBox43.Visible());
  EXPECT_EQ(f.RadioGroup5.ItemIndex(), 1);
  EXPECT_TRUE(f.CheckBox16.Enabled());
  EXPECT_EQ(f.RadioGroup13.ItemIndex(), 1);
  f.RadioGroup12.userSelect(0);
  EXPECT_EQ(f.RadioGroup23.ItemIndex(), 1) << "CART takes the set-choice criterion";
  EXPECT_TRUE(f.RadioGroup23.Enabled());
  EXPECT_EQ(f.Edit3.Text(), "XXXXXX");
  EXPECT_EQ(f.RadioGroup5.ItemIndex(), -1);
  EXPECT_FALSE(f.CheckBox42.Visible());
  EXPECT_FALSE(f.CheckBox16.Enabled());
}

TEST_F(OptionHandlers, NoClassificationRefusesTheClassifyingCriteria) {
  firstStart();
  f.CheckBox1.userClick();
  platform.dialogs().expectExact(
      DlgType::Plain, "\"Recognition Error\" and \" Information Radius\"\r\nare not available, when\r\n"
                      "\"Options\\Classifications\\No\"\r\nwas chosen!, it will be set to\r\n"
                      "\"Distortion\"\r\ninstead");
  // The index is set by code and not by a user's click, yet the handler runs all the same: it
  // shows the message and puts item 0 in place of the refused 2 before the call returns.
  f.RadioGroup22.setItemIndex(2);
  EXPECT_EQ(f.RadioGroup22.ItemIndex(), 0);
  EXPECT_EQ(f.RadioGroup26.ItemIndex(), 0) << "unsupervised";
  EXPECT_EQ(ctx.criteria.SetChoiceDivisionEvaluation, engine::DivisionEvaluation_distortion);
}

// The same switch appears as five boxes on different pages. One box turns it off and another turns
// it on again, which shows that the copying does not depend on a single leading box.
TEST_F(OptionHandlers, TheDegressiveThresholdKeepsItsTwinsTogether) {
  firstStart();
  // The click below works out the proposed threshold from this count, so it has to be set
  // beforehand. With the 255 groups of the first start the divisor is 16 x 255 = 4080.
  ctx.store.trueEventNbr = 10000;
  // The switch is on after the first start, so this first click turns it off and makes Edit7 a
  // field with a fixed number.
  f.CheckBox20.userClick();
  for (const CheckBox* twin : {&f.CheckBox19, &f.CheckBox22, &f.CheckBox34, &f.CheckBox49})
    EXPECT_FALSE(twin->Checked()) << twin->name();
  EXPECT_EQ(f.Label158.Caption(), "Degressive isolation  treshold of set cardinals is switched off");
  EXPECT_TRUE(f.Edit7.Enabled());
  EXPECT_EQ(f.Edit7.Text(), "2") << "Round(10000 / (16 x 255)) = Round(2.45)";
  EXPECT_EQ(ctx.search.rareEventNbr1, 2);
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 6);
  f.CheckBox22.userClick();
  for (const CheckBox* twin : {&f.CheckBox19, &f.CheckBox20, &f.CheckBox34, &f.CheckBox49})
    EXPECT_TRUE(twin->Checked()) << twin->name();
  EXPECT_EQ(f.Edit7.Text(), "XXXXXX");
  EXPECT_EQ(f.Label160.Caption(), "XXXXXX");
  EXPECT_EQ(f.Label158.Caption(), "");

  f.Edit13.setText("4");
  // The button clears both thresholds at once. The degressive switch is on at this point, so it
  // must also go off, or Edit7 would keep its XXXXXX instead of showing 0.
  f.Button23.Click();
  EXPECT_FALSE(f.CheckBox22.Checked());
  EXPECT_EQ(f.Edit7.Text(), "0");
  EXPECT_EQ(ctx.exclude.rareEventNbr2, 0);
  EXPECT_EQ(f.Label162.Caption(), "0");
}

// One text typed into the field, with the messages it raises, the group count K kept afterwards,
// the text the field ends with and the state of the repaint button.
struct GroupsCase {
  const char* typed;
  std::vector<std::string> messages; // fragments
  std::int32_t K;
  const char* field;
  bool repaintEnabled;
};

TEST_F(OptionHandlers, TheNumberOfGroupsIsTakenWhenItsFieldIsLeft) {
  // Three outcomes are told apart. A usable number is taken as typed; 1, 0 and an empty field are
  // raised to 2, and the field is rewritten; a text that does not convert, and -3 counts as one,
  // leaves both the stored count and the typed text as they were.
  const GroupsCase cases[] = {
      {"100", {}, 100, "100", false},
      {"300", {}, 300, "300", true},
      {"1", {}, 2, "2", false}, // CART divides in at least two steps
      {"", {}, 2, "2", false},
      {"0", {"Number of groups is<=0!"}, 2, "2", false},
      {"-3", {"\"-3\" is not an integer number!"}, 255, "-3", true},
      {"abc", {"\"abc\" is not an integer number!"}, 255, "abc", true},
  };
  firstStart();
  for (const GroupsCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each row starts from 255 groups with the button enabled. So 100, being below 255, must
    // disable it, 300 must leave it on, and a refused text changes neither the count nor the
    // button.
    ctx.session.CentroidsNb_glob = 255;
    f.Button3.setEnabled(true);
    f.Edit2.setText(c.typed);
    for (const std::string& m : c.messages)
      platform.dialogs().expect(DlgType::Plain, m);
    Edit2Exit(ctx);
    EXPECT_EQ(ctx.session.CentroidsNb_glob, c.K);
    EXPECT_EQ(f.Edit2.Text(), c.field);
    EXPECT_EQ(f.Button3.Enabled(), c.repaintEnabled) << "fewer groups than the last plots";
  }
  ctx.store.trueEventNbr = 10000;
  // The count is already 255 after the last row, and still leaving the field recomputes the
  // thresholds and ends the overlaying of plots. For Edit7, 10000 / 2040 is 4.90, and with 0.5
  // added it rounds to 5.
  f.Edit2.setText("255");
  f.CheckBox10.setChecked(true);
  platform.dialogs().expectExact(DlgType::Plain,
                                 "Graps can not be overlayed due to change of the abscissa scale");
  Edit2Exit(ctx);
  EXPECT_EQ(f.Edit7.Text(), "5") << "Round(10000 / (8 x 255) + 0.5)";
  EXPECT_FALSE(f.CheckBox10.Checked());
  // 1021 is 4 x 255 + 1, and the 37 expected for 9 groups in the next test fits the same formula.
  EXPECT_EQ(f.Edit16.Text(), "1021") << "the node heap of 255 CART divisions";
}

// Enter in "Number of groups" takes the number as leaving the field does and sizes the run's arrays for it.
TEST_F(OptionHandlers, EnterInTheNumberOfGroupsSizesTheRunArrays) {
  firstStart();
  f.Edit2.setText("9");
  // '\r' is the Enter key. Edit2Exit is not called in this test, so the new count can come only
  // from the key handler.
  f.Edit2.userKeyPress('\r');
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 9);
  EXPECT_EQ(f.Edit16.Text(), "37") << "the node heap of 9 CART divisions";
}

// The field is checked on every change, and a bad text opens an input box that comes back until
// its answer converts. Here the empty field brings the first box, the answer x brings a second
// one, and 7 ends the loop.
TEST_F(OptionHandlers, TheEliminationThresholdAsksForAnIntegerUntilItHasOne) {
  firstStart();
  ctx.store.readEventNbr = 10000;
  platform.dialogs().expectInput(" is not correct integer number! Write eg.:", "x");
  platform.dialogs().expectInput(" is not correct integer number! Write eg.:", "7");
  // The boxes open inside this call, so both answers have to be queued before it.
  f.Edit13.userEdit("");
  EXPECT_EQ(ctx.exclude.rareEventNbr2, 7);
  EXPECT_EQ(f.Edit13.Text(), "7");
  EXPECT_EQ(f.Label162.Caption(), "7");
  // The prompt is the offending text followed by the message. The empty text therefore leaves a
  // leading blank, whereas 12x stands in front of the same words below.
  EXPECT_EQ(platform.dialogs().inputPrompts().at(0), " is not correct integer number! Write eg.:");

  // Cancelled, the box gives its proposal; with no group stored the proposal is made for one group.
  ctx.session.CentroidsNb_glob = 0;
  // The nullopt answer stands for Cancel.
  platform.dialogs().expectInput("12x is not correct integer number!", std::nullopt);
  f.Edit13.userEdit("12x");
  // The count of 0 is replaced by 1, which keeps the divisor at 16 instead of 0. 10000 / 16 is
  // 625, and 625.5 rounds to 626.
  EXPECT_EQ(ctx.exclude.rareEventNbr2, 626) << "Round(10000 / 16 + 0.5)";
}

TEST_F(OptionHandlers, TheIsolationThresholdStaysWithinTheEvents) {
  firstStart();
  // The degressive switch is on after the start and keeps Edit7 blanked, so it is turned off
  // before numbers are typed there.
  f.CheckBox22.userClick();
  // This count is the upper limit: 900 is cut to 500, -4 is raised to 0, and 42 lies between and
  // stays.
  ctx.store.wholeEventNbr = 500;
  const std::pair<const char*, const char*> cases[] = {{"-4", "0"}, {"900", "500"}, {"42", "42"}};
  for (auto [typed, shown] : cases) {
    f.Edit7.setText(typed);
    Edit7Exit(ctx);
    EXPECT_EQ(f.Edit7.Text(), shown);
    EXPECT_EQ(f.Label160.Caption(), shown);
  }
  f.Edit7.setText("x");
  platform.dialogs().expectExact(DlgType::Plain, "The \"x\" is not a proper integer number");
  Edit7Exit(ctx);
}

TEST_F(OptionHandlers, TheFeatureThresholdIsTakenOnEveryChange) {
  firstStart();
  // The handler runs while the text is being edited, without the field being left. A text that is
  // no number brings the message and keeps the starting threshold of 15.
  platform.dialogs().expectExact(DlgType::Plain, "1a is not an integer number!");
  f.Edit1.userEdit("1a");
  EXPECT_EQ(ctx.store.nc, 15);
  f.Edit1.userEdit("3");
  EXPECT_EQ(ctx.store.nc, 3);
  EXPECT_EQ(f.Label144.Caption(), "3");
  // The threshold itself belongs to the set, so 3 gives the four components 0 to 3. Label165 shows
  // the same set on another page.
  EXPECT_EQ(f.Label112.Caption(), "[0..3]");
  EXPECT_EQ(f.Label165.Caption(), "[0..3]");
  f.Edit1.userEdit("400");
  EXPECT_EQ(ctx.store.nc, 255) << "no component beyond the vector size";
  EXPECT_EQ(f.Edit1.Text(), "255");
}

TEST_F(OptionHandlers, TheExcludeSetTreatingHasItsCopy) {
  firstStart();
  f.RadioGroup3.userSelect(1);
  EXPECT_EQ(f.RadioGroup10.ItemIndex(), 1);
  // A stale number is put into the label so that the No! below can only have been written by the
  // handler.
  f.Label167.setCaption("3");
  f.RadioGroup3.userSelect(0);
  EXPECT_EQ(f.RadioGroup10.ItemIndex(), 0);
  EXPECT_EQ(f.Label167.Caption(), "No!");
  // each threshold's label shows and hides its explanation
  const std::pair<Label*, Memo*> notes[] = {{&f.Label36, &f.Memo8}, {&f.Label37, &f.Memo9}};
  for (const auto& [label, memo] : notes) {
    // The handler is a toggle, so this pair of calls relies on the memo being hidden after the
    // start.
    label->OnClick();
    EXPECT_TRUE(memo->Visible()) << label->name();
    label->OnClick();
    EXPECT_FALSE(memo->Visible()) << label->name();
  }
}

} // namespace
} // namespace tesmar::mainwin::testing
