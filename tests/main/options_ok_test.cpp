// The OK of the option pages: its refusals with their messages (no file written, "refused" for the run
// button), the fields that do not convert (the pages stay open, the file is still written), the checks of
// the classifiers' categories and folders, and the second reading it starts after a change of preprocessing.
#include <functional>

#include "main/options/option_checks.hpp"
#include "main/handlers/options_ok.hpp"
#include "main_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

// One press of OK: setup changes the started program, the dialogs are queued, and check looks at
// the controls afterwards. A dialog with an empty text is matched by its type alone. The one
// answer is given to every dialog of the row.
struct OkCase {
  const char* name;
  std::function<void(ProgramContext&)> setup;
  std::vector<std::pair<DlgType, std::string>> dialogs; // exact texts, in order
  Btn answer;
  OkResult result;
  std::function<void(ProgramContext&)> check;
};

// GoogleTest finds this function through the namespace of OkCase, so it must stay beside the
// struct. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const OkCase& c, std::ostream* os) {
  *os << c.name;
}

// Refused and Accepted do not simply mean open and closed pages: a field that fails to convert
// gives Accepted and still keeps the pages open. The table is built before any fixture exists, so
// its lambdas capture nothing and receive the context as an argument.
const OkCase okCases[] = {
    {"nc below 0 is refused",
     [](ProgramContext& ctx) { ctx.form1.Edit1.userEdit("-1"); },
     {{DlgType::Plain, "Included features index treshold must be >=0!"}},
     Btn::OK,
     OkResult::Refused,
     [](ProgramContext& ctx) {
       // A refusal leads the user to the fault: the page of the field is shown and the field has
       // the focus.
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 0);
       EXPECT_TRUE(ctx.form1.Edit1.Focused());
     }},
    {"a break point of 3 is refused",
     [](ProgramContext& ctx) {
       ctx.form1.CheckBox36.userClick();
       // The largest number that the lower limit still refuses, since the rule is greater than 3.
       // The 255 in the message is the current number of groups.
       ctx.form1.Edit29.setText("3");
     },
     {{DlgType::Plain,
       "\"Break data reading at\" must be >3!\r\nIt is recommended that it were >= than \"Number of "
       "groups\", i.e. actually >=255."}},
     Btn::OK,
     OkResult::Refused,
     [](ProgramContext& ctx) {
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 5);
       EXPECT_TRUE(ctx.form1.CheckBox36.Checked());
       EXPECT_TRUE(ctx.form1.PageControl1.Visible());
       EXPECT_TRUE(ctx.form1.Label26.Visible());
     }},
    {"a break point whose stored form does not fit is refused",
     [](ProgramContext& ctx) {
       ctx.form1.CheckBox36.userClick();
       // The largest signed 32-bit integer, one above the limit. It still converts as a number, so
       // the refusal has to come from the range check and not from the conversion.
       ctx.form1.Edit29.setText("2147483647");
     },
     {{DlgType::Plain,
       "\"Break data reading at\" must be <=2147483646!\r\nA larger break point can not be saved "
       "with the options."}},
     Btn::OK,
     OkResult::Refused,
     [](ProgramContext& ctx) { EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 5); }},
    {"five insert steps, the user changes them",
     [](ProgramContext& ctx) {
       // The range 1..5 has five elements, one more than the four that pass without a question.
       // The set is stored directly, so the handlers of its edit field take no part.
       std::string steps = "1..5";
       ctx.sets.InsertMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), steps);
     },
     {{DlgType::Confirmation, "Warning!\r\nIt's up to you, but the \"&Insertings in  printouts.  Save leaves "
                              "parameters after these steps:\" "
                              "rather should'nt have >4 elements!, now it has 5 elements\r\nWuould you like "
                              "to change it or to check off "
                              "the check box?"}},
     Btn::Yes,
     OkResult::Refused,
     [](ProgramContext& ctx) {
       // Yes means that the user wants to change the steps, so OK stops here, writes no file and
       // shows their page.
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 4);
       EXPECT_TRUE(ctx.form1.PageControl1.Visible());
     }},
    {"five insert steps, the user keeps them",
     [](ProgramContext& ctx) {
       // The same five steps as in the row above, but answered No, which accepts them and closes
       // the pages. The wording was compared there, so this row checks only the kind of dialog.
       std::string steps = "1..5";
       ctx.sets.InsertMegaSet = sets::MegaSetConstructor(ctx.platform.dialogs(), steps);
     },
     {{DlgType::Confirmation, ""}},
     Btn::No,
     OkResult::Accepted,
     [](ProgramContext& ctx) { EXPECT_FALSE(ctx.form1.PageControl1.Visible()); }},
    {"a number of groups that is not a number",
     [](ProgramContext& ctx) { ctx.form1.Edit2.setText("abc"); },
     {{DlgType::Plain, "\"abc\" is not an integer number!"}},
     Btn::OK,
     OkResult::Accepted,
     [](ProgramContext& ctx) {
       // The failed text does not reach the stored count, which keeps its 255. The options are
       // saved with that value while the user is led back to the field.
       EXPECT_EQ(ctx.session.CentroidsNb_glob, 255);
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 0);
       EXPECT_TRUE(ctx.form1.PageControl1.Visible()) << "a field failed: the pages stay open";
       EXPECT_TRUE(ctx.form1.PageControl2.Visible());
       EXPECT_TRUE(ctx.form1.Edit2.Focused());
     }},
    {"a negative number of groups",
     [](ProgramContext& ctx) { ctx.form1.Edit2.setText(" -5 "); },
     {{DlgType::Plain, "\" -5 \" is not an integer number!"}},
     Btn::OK,
     OkResult::Accepted,
     [](ProgramContext& ctx) { EXPECT_EQ(ctx.session.CentroidsNb_glob, 255); }},
    {"an averaging time written with a comma",
     [](ProgramContext& ctx) {
       ctx.input.extension = ".spc";
       ctx.form1.CheckBox30.userClick();
       // All four averaging fields first get a valid 20, so that the comma put into Edit20
       // afterwards is the one fault and brings exactly one message.
       for (Edit* e : {&ctx.form1.Edit20, &ctx.form1.Edit22, &ctx.form1.Edit23, &ctx.form1.Edit21})
         e->setText("20");
       ctx.form1.Edit20.setText("2,5");
     },
     {{DlgType::Plain, "\"2,5\" is not a float number!\r\n(may be comma instead of dot is recquiread)"}},
     Btn::OK,
     OkResult::Accepted,
     [](ProgramContext& ctx) {
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 5);
       // Reading does not stop at the field that failed: these three values come from the fields
       // that are still valid.
       EXPECT_EQ(ctx.prep.FrameStep, 20.0) << "the other fields are taken";
       EXPECT_EQ(ctx.featureHeader.rate, 20);
       EXPECT_EQ(ctx.prep.NbrOfFrames, 20);
     }},
    {"a report folder that does not exist",
     [](ProgramContext& ctx) { ctx.form1.Edit17.setText("/nonexistent/dir/report.txt"); },
     {{DlgType::Error,
       "The \"/nonexistent/dir\" directory\r\n(in the path \"/nonexistent/dir/report.txt\")\r\ndoes "
       "not exist, change it!"}},
     Btn::Yes,
     OkResult::Accepted,
     [](ProgramContext& ctx) {
       // Yes does not open a file dialog here, unlike leaving a path field with the same answer.
       // The pages stay open with the focus in the path, and the options are saved all the same.
       EXPECT_TRUE(ctx.form1.PageControl1.Visible());
       EXPECT_EQ(ctx.form1.PageControl1.ActivePageIndex(), 1);
       EXPECT_TRUE(ctx.form1.Edit17.Focused());
     }},
    {"a classifier whose category is off",
     [](ProgramContext& ctx) {
       ctx.form1.RadioGroup22.userSelect(1);
       ctx.form1.RadioGroup24.userSelect(1);
       // Item 1 of the classifier group means category 2, whose box this is. The click turns it
       // off again after the classifier was chosen, and OK must then turn it on with a message.
       ctx.form1.CheckBox3.userClick();
     },
     {{DlgType::Plain,
       "\"Options\\Classifications\\Y2\" was turned on due to your choices in the \"Options\\Set-"
       "picking & processing methods\"."}},
     Btn::OK,
     OkResult::Accepted,
     [](ProgramContext& ctx) {
       EXPECT_TRUE(ctx.form1.CheckBox3.Checked());
       EXPECT_TRUE(ctx.form1.CheckBox51.Checked());
       EXPECT_EQ(ctx.criteria.ResponseChecker, engine::checkcathError<2>);
     }},
};

// Each row becomes a test with its own fixture, so neither the context nor a saved options file
// passes from one row to the next.
class OkButton : public ProgramTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkButton, RefusesOrSavesWithItsMessages) {
  firstStart();
  const OkCase& c = GetParam();
  // The setup runs after the start, which would otherwise overwrite it with defaults. The dialogs
  // are queued after the setup, so they are meant for the OK below and not for the setup's own
  // clicks.
  c.setup(ctx);
  for (const auto& [type, text] : c.dialogs) {
    if (text.empty())
      platform.dialogs().expect(type, "", c.answer);
    else
      platform.dialogs().expectExact(type, text, c.answer);
  }
  EXPECT_EQ(Button1Click(ctx), c.result);
  // This works in both directions because the first start itself leaves no options file behind: a
  // file found here was written by OK.
  EXPECT_EQ(std::filesystem::exists(initPath()), c.result == OkResult::Accepted)
      << "only accepted options are saved";
  // The flag is set after a refusal as well, so it does not tell whether the options were
  // accepted.
  EXPECT_TRUE(ctx.mainWindow.optionsSelected);
  c.check(ctx);
}

// GoogleTest allows only letters, digits and underscores in a test name, while the row names are
// sentences, so they go through caseName first. The resulting names must stay unique.
INSTANTIATE_TEST_SUITE_P(Cases, OkButton, ::testing::ValuesIn(okCases),
                         [](const auto& info) { return caseName(info.param.name); });

using OkAfterReading = ProgramTest;

int readings = 0;
void countReading(ProgramContext&, std::string&, std::string_view) {
  ++readings;
}

// Three presses of OK share the newPreprocess flag: during a reading it is left pending, the next
// OK uses it for one reading, and the last OK finds it cleared and reads nothing.
TEST_F(OkAfterReading, ReadsTheEventsAgainAfterAPreprocessingChangeButNeverInsideAReading) {
  firstStart();
  readings = 0;
  ctx.mainWindow.DataReading = countReading;
  // Events count as already read, which makes this a second reading and later lets the run button
  // appear.
  ctx.input.dataread = true;
  ctx.form1.CheckBox10.setChecked(true);

  ctx.mainWindow.newPreprocess = true;
  ctx.mainWindow.reading = true; // the reading waits for this OK and takes the new options itself
  EXPECT_EQ(Button1Click(ctx), OkResult::Accepted);
  EXPECT_EQ(readings, 0);

  // newPreprocess is not set again here. The OK during the reading must have kept it, or this one
  // would have no reason to read.
  ctx.mainWindow.reading = false;
  EXPECT_EQ(Button1Click(ctx), OkResult::Accepted);
  EXPECT_EQ(readings, 1);
  EXPECT_FALSE(ctx.mainWindow.newPreprocess);
  EXPECT_FALSE(ctx.form1.CheckBox10.Checked());

  EXPECT_EQ(Button1Click(ctx), OkResult::Accepted);
  EXPECT_EQ(readings, 1) << "nothing changed since";
  EXPECT_TRUE(ctx.form1.Button12.Visible()) << "events were read: the run can start";
  EXPECT_TRUE(ctx.form1.GroupBox2.Visible());
  EXPECT_TRUE(ctx.form1.Button12.Focused());
}

using OptionChecks = ProgramTest;

// The box for no classification contradicts a chosen classifier, and the classifier wins:
// classProofer turns that box off and the category boxes on, with two messages in a fixed order.
TEST_F(OptionChecks, NoClassificationGivesWayToAClassifier) {
  firstStart();
  f.CheckBox1.userClick();
  // If the category box were still checked here, the later check that it was turned on would prove
  // nothing, so the test stops.
  ASSERT_FALSE(f.CheckBox2.Checked());
  platform.dialogs().expectExact(
      DlgType::Plain, "check the tab sheet \"Options\\Set-picking & processing methods\" of this page "
                      "control!");
  platform.dialogs().expectExact(
      DlgType::Plain, "\"Options\\Classifications\\\"Y1\", \"Y2, \"Y3\" and \"Y4\" were turned on due to "
                      "your choices in\r\n\"Options\\Set-picking & processing methods\".");
  // The check is called directly with the set-choice classifier group, so no other part of the OK
  // adds messages.
  classProofer(ctx, f.RadioGroup24);
  EXPECT_FALSE(f.CheckBox1.Checked());
  EXPECT_FALSE(f.CheckBox48.Checked());
  for (const CheckBox* box : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox28, &f.CheckBox53})
    EXPECT_TRUE(box->Checked()) << box->name();
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 3);
}

// The usable features are the include set cut by the threshold. 40..50 has nothing in common with
// 0..15, so Label114 shows the set as typed, Label112 shows the empty result, and the run button
// is hidden.
TEST_F(OptionChecks, AFeatureSetOutsideTheComponentsIsReported) {
  firstStart();
  f.Edit4.userEdit("40..50");
  platform.dialogs().expect(DlgType::Plain,
                            "The features set can not be empty!! Correct the definition of the "
                            "\"Include set\" or the \"Exclude set\".\r\nYou must also take into "
                            "account the \"Included features index treshold\" parameter (=15 now).");
  // Typing the set raises no message; the check comes when the field is left, which is why the
  // dialog is queued between the two.
  f.Edit4.OnExit();
  EXPECT_EQ(f.Label114.Caption(), "[40..50]");
  EXPECT_EQ(f.Label112.Caption(), "[]");
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  EXPECT_FALSE(f.Button12.Visible());
}

} // namespace
} // namespace tesmar::mainwin::testing
