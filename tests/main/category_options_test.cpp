// The categorical variables' options: names taken from their fields into every control that shows them,
// the default names, the on/off boxes with their counts, "&No" when all four are off, and the count labels
// that lead to the classification page.
#include "main/options/category_options.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

using CategoryOptions = ProgramTest;

TEST_F(CategoryOptions, ANameIsItsFieldsFirstSevenCharactersEverywhere) {
  struct Case {
    int k;
    const char* typed;
    const char* name;
  };
  // The text is cut to seven characters first and stripped at its end afterwards: "abcdef  xyz"
  // becomes "abcdef " and then "abcdef".
  const Case cases[] = {
      {1, "ab", "ab"}, {2, "ABCDEFGHIJ", "ABCDEFG"}, {2, "  ab   ", "  ab"}, // leading blanks stay
      {3, "", "Y3"},   {4, "abcdef  xyz", "abcdef"}, // the cut text loses the blanks that end it
  };
  firstStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CathControls controls = cathControls(f, c.k);
    controls.nameField.userEdit(c.typed);
    controls.nameField.OnExit();
    EXPECT_EQ(ctx.registry.YName(c.k), c.name);
    // The field must show the stored name too, not the longer text that was typed.
    EXPECT_EQ(controls.nameField.Text(), c.name);
    EXPECT_EQ(controls.box.Caption(), c.name);
    EXPECT_EQ(controls.countLabel.Caption(), c.name);
    EXPECT_EQ(controls.readingLabel.Caption(), c.name);
    EXPECT_EQ(controls.classLabel.Caption(), c.name);
    // Variables count from 1, radio items from 0.
    for (RadioGroup* radio : classifierRadios(f))
      EXPECT_EQ(radio->Items().at(std::size_t(c.k - 1)), c.name) << radio->name();
    EXPECT_EQ(f.Label122.Caption(), "Name:");
  }
}

TEST_F(CategoryOptions, TheEngineTakesTheNamesFromTheFieldsThroughItsHook) {
  firstStart();
  // OnExit is not called here, so the name has to reach the registry through YnameActualize.
  f.Edit31.setText("speaker");
  // Set by hand to stand for events already read, the state in which the legend label must follow
  // as well.
  ctx.input.dataread = true;
  engine::window(ctx.hooks).YnameActualize();
  EXPECT_EQ(ctx.registry.YName(2), "speaker");
  EXPECT_EQ(f.Label58.Caption(), "speaker") << "events were read: the legend too";
}

TEST_F(CategoryOptions, TheDefaultNamesKeepTheSecondOnesBlank) {
  firstStart();
  f.Label122.OnClick();
  EXPECT_EQ(f.Label122.Caption(), "Default names:");
  // The blank after cath2 is part of the name: default names must not get the trimming that a
  // typed name gets.
  const char* names[] = {"cath1", "cath2 ", "cath3", "cath4"};
  for (int k = 1; k <= 4; ++k) {
    CathControls c = cathControls(f, k);
    EXPECT_EQ(ctx.registry.YName(k), names[k - 1]);
    EXPECT_EQ(c.nameField.Text(), names[k - 1]);
    EXPECT_EQ(c.summary.Caption(), names[k - 1]);
    EXPECT_EQ(f.RadioGroup31.Items().at(std::size_t(k - 1)), names[k - 1]);
  }
}

TEST_F(CategoryOptions, BoxesShowTheirCountsAndAllFourOffMeanNoClassification) {
  firstStart();
  // Set before the clicks, so that the second one can be seen to bring the number back in place of
  // the placeholder.
  ctx.registry.cathNbr(2) = 7;
  f.CheckBox3.userClick();
  EXPECT_EQ(f.Edit10.Text(), "XXXXXX");
  EXPECT_EQ(f.Label139.Caption(), "XXXXXX");
  EXPECT_FALSE(f.CheckBox51.Checked());
  f.CheckBox3.userClick();
  EXPECT_EQ(f.Edit10.Text(), "7");
  EXPECT_TRUE(f.CheckBox51.Checked());
  f.CheckBox28.userClick();
  EXPECT_EQ(f.Label152.Caption(), "XXXXXX");
  f.CheckBox28.userClick();
  EXPECT_EQ(f.Label152.Caption(), "") << "the fourth empties its step label when it is checked";

  // Cleared first, so that the true at the end can only come from the clicks below.
  ctx.mainWindow.ovrGraphs = false;
  for (CheckBox* box : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4})
    box->userClick();
  // Three boxes off must not be enough; the switch to no classification has to wait for the
  // fourth.
  EXPECT_FALSE(f.CheckBox1.Checked());
  f.CheckBox28.userClick();
  EXPECT_TRUE(f.CheckBox1.Checked()) << "no category is on";
  EXPECT_TRUE(f.CheckBox48.Checked());
  EXPECT_FALSE(f.CheckBox28.Enabled());
  EXPECT_TRUE(ctx.mainWindow.ovrGraphs);
}

TEST_F(CategoryOptions, AChangeOfCategorySwitchesTheOverlayOff) {
  firstStart();
  f.CheckBox10.setChecked(true);
  // The click below raises this message, so it has to be announced beforehand.
  platform.dialogs().expectExact(DlgType::Plain,
                                 "The \"Overlay graphs\" was turned off to check the drawings scaling.");
  f.CheckBox4.userClick();
  EXPECT_FALSE(f.CheckBox10.Checked());
}

TEST_F(CategoryOptions, ACountLabelLeadsToItsBox) {
  firstStart();
  const std::pair<Label*, int> labels[] = {
      {&f.Label13, 1}, {&f.Label14, 2}, {&f.Label24, 3}, {&f.Label146, 4}};
  for (const auto& [label, k] : labels) {
    // Back to the first page in each round, otherwise the page opened by the previous label would
    // satisfy the check.
    f.PageControl1.setActivePageIndex(0);
    label->OnClick();
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 2) << label->name();
    EXPECT_TRUE(cathControls(f, k).box.Focused()) << label->name();
  }

  // A disabled box cannot take the focus. Label24 leads to variable 3, whose box is CheckBox4, and
  // the message has to name that box.
  f.CheckBox4.setEnabled(false);
  platform.dialogs().expectExact(DlgType::Plain,
                                 "Could not set focus on the box \"CheckBox4\" called from the procedure "
                                 "\"pageSetCheck\"");
  f.Label24.OnClick();
}

} // namespace
} // namespace tesmar::mainwin::testing
