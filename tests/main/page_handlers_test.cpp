// The option page handlers: each twin's source set and its copies checked, with every handler of the chain
// run once; the handlers with a message, each a row of input, message and resulting controls; the
// averaging fields with and without a whole number of frames; the Options menu and the plot switches.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "main/handlers/page_handlers.hpp"
#include "main/handlers/options_ok.hpp"
#include "main/plots/plot_curves.hpp"
#include "main_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

using PageHandlers = ProgramTest;

// A control's value as one number: a check box's state, a radio group's item.
int valueOf(const Control& c) {
  // The pointer cast gives null for anything that is no check box. The reference cast below throws
  // for a control of a third kind, so a wrong name in a table stops the test instead of giving a
  // false value.
  if (auto* box = dynamic_cast<const CheckBox*>(&c))
    return box->Checked();
  return dynamic_cast<const RadioGroup&>(c).ItemIndex();
}
// Setting a value from code runs the control's OnClick when the value changes. The twin test
// depends on this, since it starts each chain here and not with a user's click.
void setValue(Control& c, int v) {
  if (auto* box = dynamic_cast<CheckBox*>(&c))
    box->setChecked(v != 0);
  else
    dynamic_cast<RadioGroup&>(c).setItemIndex(v);
}

// The controls are given by name and looked up in the form, so one table can hold check boxes and
// radio groups together.
struct TwinCase {
  const char* source;
  int value;
  std::vector<const char*> copies;
  // Handlers of the chain: each runs exactly once (a two-way copy writes back a value that is there).
  std::vector<const char*> runOnce;
};

// The rows run one after the other in a single program, and some build on earlier ones: CheckBox14
// going to 0 carries CheckBox13 along, which the next row then sets to 1. Moving a row can break
// its precondition.
TEST_F(PageHandlers, EachTwinsCopiesFollowItsSourceAndNoChainLoops) {
  firstStart();
  const TwinCase cases[] = {
      {"RadioGroup26", 1, {"RadioGroup15"}, {"RadioGroup26"}},
      {"RadioGroup27", 1, {"RadioGroup9"}, {"RadioGroup27"}},
      {"RadioGroup17", 0, {"RadioGroup32", "RadioGroup20"}, {"RadioGroup17", "RadioGroup32"}},
      {"RadioGroup32", 1, {"RadioGroup17", "RadioGroup20"}, {"RadioGroup32", "RadioGroup17"}},
      {"RadioGroup5", 2, {}, {"RadioGroup5"}},
      {"RadioGroup18", 0, {"RadioGroup19", "RadioGroup34"}, {"RadioGroup18"}},
      {"RadioGroup2", 8, {"RadioGroup8"}, {"RadioGroup2"}},
      {"CheckBox12", 0, {"CheckBox11"}, {"CheckBox12"}},
      {"CheckBox14", 0, {"CheckBox13", "CheckBox15"}, {"CheckBox14", "CheckBox13"}},
      {"CheckBox13", 1, {"CheckBox14", "CheckBox15"}, {"CheckBox13", "CheckBox14"}},
      {"CheckBox18", 1, {"CheckBox41"}, {"CheckBox18", "CheckBox41"}},
      {"CheckBox41", 0, {"CheckBox18"}, {"CheckBox41", "CheckBox18"}},
      {"CheckBox30", 1, {"CheckBox31"}, {"CheckBox30"}},
      {"CheckBox39", 1, {"CheckBox40"}, {"CheckBox39"}},
      {"CheckBox45", 1, {"CheckBox47"}, {"CheckBox45"}},
      {"CheckBox42", 1, {"CheckBox43", "CheckBox44"}, {"CheckBox42"}},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.source);
    Control& source = f.control(c.source);
    // Setting a value that is already there would start no chain, and the copies would match
    // without any handler having worked.
    ASSERT_NE(valueOf(source), c.value) << "the case must change its source";
    std::map<std::string, int> runs;
    std::map<std::string, std::function<void()>> saved;
    for (const char* name : c.runOnce) {
      Control& control = f.control(name);
      // The wrapper refers to the map of this row, which is gone when the row ends. Controls such
      // as RadioGroup32 occur in several rows, so the original handler has to be put back before
      // the next one.
      saved[name] = control.OnClick;
      // The initializer of inner copies the old handler before the assignment replaces it, so the
      // wrapper calls the original and not itself.
      control.OnClick = [&runs, name, inner = control.OnClick] {
        ++runs[name];
        inner();
      };
    }
    setValue(source, c.value);
    for (const char* name : c.copies)
      EXPECT_EQ(valueOf(f.control(name)), c.value) << name;
    for (const char* name : c.runOnce) {
      // For RadioGroup17 set to 0, its handler runs once and changes RadioGroup32, whose handler
      // also runs once. Writing 0 back to RadioGroup17 changes nothing, so the chain ends with a
      // count of 1 for both.
      EXPECT_EQ(runs[name], 1) << name;
      f.control(name).OnClick = saved[name];
    }
  }
}

// RadioGroup13 and RadioGroup14 only display the method. Their handlers put the old item back, and
// the click must not reach RadioGroup12, which holds the choice.
TEST_F(PageHandlers, AClickOnACopyOfTheDividingMethodChangesNothingVisible) {
  firstStart();
  const int method = f.RadioGroup12.ItemIndex();
  for (RadioGroup* copy : {&f.RadioGroup13, &f.RadioGroup14}) {
    // The group has the items 0 and 1, so 1 - method is the other one, whichever the start has
    // chosen.
    copy->userSelect(1 - method);
    EXPECT_EQ(f.RadioGroup13.ItemIndex(), method);
    EXPECT_EQ(f.RadioGroup14.ItemIndex(), method);
  }
  EXPECT_EQ(f.RadioGroup12.ItemIndex(), method);
}

// Input raises the messages, and check then looks at the controls and may go on operating them.
// The single answer goes to all messages of a row.
struct MessageCase {
  const char* description;
  std::function<void(ProgramContext&)> input;
  std::vector<std::pair<DlgType, std::string>> messages; // exact texts, answered OK or as given below
  Btn answer;
  std::function<void(ProgramContext&)> check;
};

TEST_F(PageHandlers, EachHandlerWithAMessageShowsItAndLeavesItsControls) {
  // One row expects this text twice: clicking one hibernation box also checks its copies, and the
  // advice comes up again on the way.
  const std::string hibernate =
      "The check box \r\n\r\n\"Hibernate when finished?\"\r\n\r\nshould be left turned on "
      "if you wanted to hibernate after finishig computings.\r\nOtherwise the program "
      "will show message about it and wait for your answer!";
  const std::string missing = (std::filesystem::temp_directory_path() / "tesmar_no_such_dir").string();
  const MessageCase cases[] = {
      {"checking either hibernation box advises twice",
       [](ProgramContext& c) { c.form1.CheckBox35.userClick(); },
       {{DlgType::Plain, hibernate}, {DlgType::Plain, hibernate}},
       Btn::OK,
       [](ProgramContext& c) {
         EXPECT_TRUE(c.form1.CheckBox33.Checked());
         EXPECT_TRUE(c.form1.CheckBox17.Checked());
         EXPECT_EQ(c.form1.PageControl1.ActivePageIndex(), 0);
       }},
      {"leaf sets advised against, the path with its marks",
       [](ProgramContext& c) {
         // CheckBox26 governs the boxes for the report's contents. Unchecking it clears and
         // disables CheckBox8, as the next row shows, so it is turned on before the content box is
         // clicked.
         c.form1.CheckBox26.setChecked(true);
         c.form1.CheckBox7.userClick();
       },
       {{DlgType::Plain,
         "Rather do not print subsets represented by nodes, if the divided event's set is large "
         "unless you need it for control purposes.\r\nUncheck the \"Print&outs\\Report "
         "contents\\Lea&f sets\" to avoid this output."}},
       Btn::OK,
       [](ProgramContext& c) { EXPECT_TRUE(c.form1.CheckBox7.Checked()); }},
      {"centroids advised against",
       [](ProgramContext& c) {
         c.form1.CheckBox26.setChecked(true);
         c.form1.CheckBox8.userClick();
       },
       {{DlgType::Plain,
         "Rather do not print centroids represented by nodes, if the component's number is big "
         "unless you need it for control purposes.\r\nUncheck the \"Print&outs\\Report "
         "contents\\Ce&ntroids\" to avoid this output."}},
       Btn::OK,
       [](ProgramContext& c) {
         // The check goes one step further than the message: with the governing box off, the
         // centroids box must lose both its mark and its use.
         c.form1.CheckBox26.setChecked(false);
         EXPECT_FALSE(c.form1.CheckBox8.Checked());
         EXPECT_FALSE(c.form1.CheckBox8.Enabled());
       }},
      {"a report path in a missing folder, answered No, is kept and saved",
       [missing](ProgramContext& c) {
         // Setting the text alone does not check the folder; that happens in the handler for
         // leaving the field, which is called here directly.
         c.form1.Edit17.setText(missing + "/r.txt");
         c.form1.Edit17.OnExit();
       },
       {{DlgType::Error, "The \"" + missing + "\"; directory in\r\n\"" + missing +
                             "/r.txt\"\r\n does not exist, change it!"}},
       Btn::No,
       [missing](ProgramContext& c) {
         EXPECT_EQ(c.report.reportFileDir, missing + "/r.txt");
         // Leaving the field also saves the options, so the path must be found in the file even
         // though its folder does not exist.
         EXPECT_NE(readFile(c.platform.programDir() / "TesmarInit.txt").find(missing + "/r.txt"),
                   std::string::npos);
       }},
      {"a multiplier that is no number under Centroids",
       [](ProgramContext& c) {
         // Method 1 makes the multiplier field usable and puts 1 into it. The faulty text that
         // follows must not get through, so the stored multiplier is 1 afterwards.
         c.form1.RadioGroup12.userSelect(1);
         c.form1.Edit3.setText("1,2x");
         c.form1.Edit3.OnExit();
       },
       {{DlgType::Plain, "\"1,2x\" is not a float number!\r\n(may be comma instead of dot is recquiread)"}},
       Btn::OK,
       [](ProgramContext& c) {
         EXPECT_EQ(c.initial.multStdDev, 1.0f);
         EXPECT_EQ(c.form1.PageControl1.ActivePageIndex(), 3);
       }},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.description);
    // Each row gets a new program on the same platform, so checks left on by one row cannot raise
    // or hide a message in another.
    ProgramContext run(platform);
    // An earlier row may have saved its options, for example the path in the missing folder.
    // Without removing the file, the next start would load them, and the message about the absent
    // file queued below would not come.
    std::filesystem::remove(initPath());
    platform.dialogs().expect(DlgType::Plain, " does not exists.");
    startProgram(run);
    for (const auto& [type, text] : c.messages)
      platform.dialogs().expectExact(type, text, c.answer);
    c.input(run);
    // This is asked before the check, because some checks operate controls themselves. At this
    // point all messages must have come from the input alone.
    EXPECT_EQ(platform.dialogs().pending(), 0u);
    c.check(run);
  }
}

// The answer Yes leads from the error message straight to a save dialog. The path chosen there
// replaces the typed one in the variable and in the field.
TEST_F(PageHandlers, AMissingFolderAnsweredYesOpensTheSaveDialogTitledByTheHandler) {
  firstStart();
  const std::string chosen = (platform.programDir() / "chosen.vqt").string();
  // Both dialogs open during one OnExit call, so they are queued together in the order in which
  // they appear. The first argument of expectFile is true for a save dialog and false for one that
  // opens a file.
  platform.dialogs().expect(DlgType::Error, "directory in", Btn::Yes).expectFile(true, chosen, "Edit18Exit");
  f.Edit18.setText("/no/such/folder/t.vqt");
  f.Edit18.OnExit();
  EXPECT_EQ(ctx.initial.treeFileDir, chosen);
  EXPECT_EQ(f.Edit18.Text(), chosen);
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 4);
}

// Each button is checked for the title of its dialog, the filter it preselects and the two places
// that take the path. The filter index differs by kind of file: 2 for the report, 4 for the tree
// and 5 for the event data.
TEST_F(PageHandlers, TheBrowseButtonsTakeTheChosenPathIntoTheirVariableAndField) {
  firstStart();
  const std::string report = (platform.programDir() / "out" / "r.txt").string();
  platform.dialogs().expectFile(true, report, ">Button17Click=\"...\">\"Report file saving path\"");
  f.Button17.Click();
  EXPECT_EQ(ctx.report.reportFileDir, report);
  EXPECT_EQ(f.Edit17.Text(), report);
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 2);
  platform.dialogs().expectFile(true, std::nullopt, "Table2Collection file saving path");
  // The path is noted before the click, since Cancel, given as nullopt above, has to leave
  // whatever the start has put there.
  const std::string collection = ctx.collection.Table2CollectionFileDir;
  f.Button10.Click();
  EXPECT_EQ(ctx.collection.Table2CollectionFileDir, collection) << "Cancel keeps the path";

  const std::string tree = (platform.programDir() / "out" / "t.vqt").string();
  platform.dialogs().expectFile(true, tree, ">Button18Click=\"...\">\"Quantization tree file saving path\"");
  f.Button18.Click();
  EXPECT_EQ(ctx.initial.treeFileDir, tree);
  EXPECT_EQ(f.Edit18.Text(), tree);
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 4);

  // the input's button opens a file that exists
  const std::string input = (platform.programDir() / "events.spc").string();
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // button is clicked.
  std::ofstream(input) << "x";
  platform.dialogs().expectFile(false, input, "Open event data file");
  f.Button2.Click();
  EXPECT_EQ(ctx.input.inpFileDir, input);
  EXPECT_EQ(f.Edit5.Text(), input);
  EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 5);
}

// A path typed into any of the Directories page's fields is taken when the field is left, and the options
// are saved with it.
TEST_F(PageHandlers, EachPathFieldTakesTheTypedPathAndSavesTheOptions) {
  firstStart();
  // Both members are references, so path shows the variable's value after the handler has run and
  // not a copy from before it.
  const struct {
    Edit& edit;
    const std::string& path;
  } fields[] = {{f.Edit5, ctx.input.inpFileDir},
                {f.Edit17, ctx.report.reportFileDir},
                {f.Edit18, ctx.initial.treeFileDir},
                {f.Edit39, ctx.collection.Table2CollectionFileDir}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.edit.name());
    // The folder is the program's own and exists, so no message about a missing folder is due. The
    // field's name makes each path different, and finding it in the saved file proves that this
    // very field was stored.
    const std::string typed = (platform.programDir() / ("typed_" + field.edit.name() + ".txt")).string();
    field.edit.setText(typed);
    field.edit.OnExit();
    EXPECT_EQ(field.path, typed);
    EXPECT_NE(readFile(initPath()).find(typed), std::string::npos);
  }
}

// One typed value with the frame step in force, followed by the stored time and frame count and
// the texts of both fields. Edit20 holds the time and Edit21 the number of frames, and each is
// worked out from the other.
struct AveragingCase {
  const char* description;
  const char* extension;
  double frameStep;
  const char* edit;
  const char* typed;
  float time;          // AveragingTime after
  std::int32_t frames; // NbrOfFrames after
  const char* edit20;
  const char* edit21;
};

// With 10 ms frames a typed 25 gives 2.5 frames, which rounds to the even 2; Edit20 then shows 2 x
// 10 = 20 while the stored time stays 25. In the other direction 3 frames of 2.5 ms give 7.5. A
// step of 0, a negative step or one so small that the count does not fit has no usable result:
// both fields show XXXXXX.
TEST_F(PageHandlers, TheAveragingFieldsConvertThroughTheFrameStepOrSayThereIsNoWholeNumber) {
  const AveragingCase cases[] = {
      {"25 ms of 10 ms frames rounds to the even 2", ".spc", 10, "Edit20", "25", 25, 2, "20", "2"},
      {"3 frames of 2.5 ms", ".spc", 2.5, "Edit21", "3", 7.5, 3, "7.5", "3"},
      {"frames of a text input keep the time field", ".txt", 4, "Edit21", "6", 24, 6, "XXXXXX", "6"},
      {"not a number is 0 frames", ".spc", 10, "Edit21", "x", 0, 0, "0", "0"},
      {"no frame step", ".spc", 0, "Edit20", "25", 100, 10, "XXXXXX", "XXXXXX"},
      {"a negative frame step", ".spc", -5, "Edit21", "4", 100, 10, "XXXXXX", "XXXXXX"},
      {"more frames than can be counted", ".spc", 1e-30, "Edit20", "25", 100, 10, "XXXXXX", "XXXXXX"},
  };
  firstStart();
  for (const AveragingCase& c : cases) {
    SCOPED_TRACE(c.description);
    ctx.input.extension = c.extension;
    ctx.prep.FrameStep = c.frameStep;
    // These two values are the mark for the rows without a usable step, where 100 and 10 must come
    // through untouched.
    ctx.prep.AveragingTime = 100;
    ctx.prep.NbrOfFrames = 10;
    // Unchecking first makes sure that the second call is a change. Its handler then runs for each
    // row and sets up the fields for that row's extension and step.
    f.CheckBox30.setChecked(false);
    f.CheckBox30.setChecked(true);
    Edit& edit = f.get<Edit>(c.edit);
    edit.setText(c.typed);
    edit.OnExit();
    EXPECT_EQ(ctx.prep.AveragingTime, c.time);
    EXPECT_EQ(ctx.prep.NbrOfFrames, c.frames);
    EXPECT_EQ(f.Edit20.Text(), c.edit20);
    EXPECT_EQ(f.Edit21.Text(), c.edit21);
    EXPECT_EQ(f.Edit25.Text(), f.Edit20.Text()) << "the copies follow";
    EXPECT_EQ(f.Edit24.Text(), f.Edit21.Text());
    EXPECT_EQ(f.PageControl2.ActivePageIndex(), 2);
  }
}

// Checking the box fills the averaging fields from the stored values, and OK must be able to read
// them back. A change of the stream in RadioGroup2 decides whether the box may stay on: item 8
// keeps it, item 3 clears it together with its copy and blanks the fields.
TEST_F(PageHandlers, DeconvolutionFillsItsFieldsForTheOptionsOkAndAStreamOutsideTheCepstraTurnsItOff) {
  firstStart();
  ctx.input.extension = ".spc";
  // The three values agree with each other, 5 frames of 10 ms being 50 ms, and they are set before
  // the box is checked because its handler fills the fields from them.
  ctx.prep.FrameStep = 10;
  ctx.prep.AveragingTime = 50;
  ctx.prep.NbrOfFrames = 5;
  f.CheckBox30.setChecked(true);
  EXPECT_EQ(f.Edit20.Text(), "50");
  EXPECT_EQ(f.Edit21.Text(), "5");
  EXPECT_EQ(f.Edit22.Text(), "10");
  EXPECT_EQ(f.Edit26.Text(), "10");
  EXPECT_TRUE(f.Edit21.Enabled());
  // No dialog is queued, so the result also shows that each filled field converts without a
  // message.
  EXPECT_TRUE(TakeParameters(ctx)) << "OK takes the fields it finds";
  f.RadioGroup2.setItemIndex(8);
  EXPECT_TRUE(f.CheckBox30.Checked()) << "a cepstrum keeps it";
  f.RadioGroup2.setItemIndex(3);
  EXPECT_FALSE(f.CheckBox30.Checked());
  EXPECT_FALSE(f.CheckBox31.Checked());
  EXPECT_EQ(f.Edit21.Text(), "XXXXXX");
}

// Each field is parsed into its set when it is left, and the label shows the set rebuilt from the
// stored form and not the typed text. Unchecking the box blanks the field.
TEST_F(PageHandlers, TheStepAndNodeFieldsTakeTheirSetsWhileTheirBoxesAreChecked) {
  firstStart();
  f.CheckBox29.setChecked(false);
  EXPECT_EQ(f.Edit19.Text(), "XXXXXX");
  EXPECT_FALSE(f.Edit19.Enabled());
  EXPECT_EQ(f.Label133.Caption(), "XXXXXX");
  f.CheckBox29.setChecked(true);
  EXPECT_TRUE(f.Edit19.Enabled());
  EXPECT_TRUE(f.Label131.Visible());
  // The blanks around the range and the comma must not matter. Step 4 is asked for below because
  // it is not written out in the text, so finding it proves that the range was expanded.
  f.Edit19.setText(" 3..5 ,8");
  f.Edit19.OnExit();
  EXPECT_TRUE(sets::inMegaSet(4, ctx.sets.InsertMegaSet));
  EXPECT_EQ(f.Label130.Caption(), sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet));
  EXPECT_EQ(f.Label133.Caption(), f.Label130.Caption());
  f.CheckBox5.setChecked(true);
  f.Edit34.setText("1, 2");
  f.Edit34.OnExit();
  EXPECT_TRUE(sets::inMegaSet(2, ctx.sets.fissionMegaSet));
  EXPECT_EQ(f.Label136.Caption(), sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet));
  f.CheckBox5.setChecked(false);
  EXPECT_EQ(f.Edit34.Text(), "XXXXXX");
  // Unchecking the box blanks the field but not this label, which goes on showing the stored set.
  EXPECT_EQ(f.Label136.Caption(), sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet));
}

TEST_F(PageHandlers, TheOptionsMenuShowsThePagesAtTheFirstWithOk) {
  firstStart();
  f.Button1.Click();
  // OK must have closed the pages first, or finding them visible after the menu click would prove
  // nothing.
  ASSERT_FALSE(f.PageControl1.Visible());
  // The flag and the old message are set by hand so that the menu has something to change: it must
  // raise the one and clear the other.
  ctx.mainWindow.optionsSelected = false;
  f.Label66.setCaption("Program finished!");
  f.Parameters1.Click();
  EXPECT_TRUE(f.PageControl1.Visible());
  EXPECT_TRUE(f.PageControl2.Visible());
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  EXPECT_EQ(f.PageControl2.ActivePageIndex(), 0);
  // The second page control stands directly against the right edge of the first, so a change in
  // the width of one has to move the other.
  EXPECT_EQ(f.PageControl2.Left(), f.PageControl1.Left() + f.PageControl1.Width());
  EXPECT_EQ(f.ActiveControl(), &f.Button1);
  EXPECT_TRUE(ctx.mainWindow.optionsSelected);
  EXPECT_FALSE(f.Button12.Visible());
  EXPECT_FALSE(f.GroupBox2.Visible());
  EXPECT_EQ(f.Label66.Caption(), "");
  EXPECT_EQ(f.Label26.Top(), f.PageControl1.Top() - f.Label26.Height() - 2);
}

TEST_F(PageHandlers, TheReadingBoxsOptionsShowTheEventsFeaturesWithTheirCopiesBeside) {
  firstStart();
  f.Button1.Click();
  ctx.input.extension = ".spc";
  ctx.prep.FrameStep = 10;
  f.CheckBox30.setChecked(true);
  // The second control is put on another page and a copy is emptied, so the button has to switch
  // the page and fill the copy again and cannot pass by finding things in place.
  f.PageControl2.setActivePageIndex(0);
  f.Edit25.setText("");
  f.Button22.Click();
  EXPECT_TRUE(f.PageControl1.Visible());
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 5);
  // The focus goes to Button9 here, whereas the Options menu gives it to Button1.
  EXPECT_EQ(f.ActiveControl(), &f.Button9);
  EXPECT_TRUE(f.PageControl2.Visible());
  EXPECT_EQ(f.PageControl2.ActivePageIndex(), 2) << "the averaging copies";
  EXPECT_EQ(f.Edit25.Text(), f.Edit20.Text());
}

TEST_F(PageHandlers, ThePlotSwitchesWidenThePlotsAndBindTheClipping) {
  firstStart();
  f.CheckBox46.setChecked(true);
  // The widened panel reaches to 40 short of the form's width, measured from its own left edge, so
  // panels that start at different places end at the same one.
  EXPECT_EQ(f.Panel2.Width(), f.Width() - f.Panel2.Left() - 40);
  EXPECT_EQ(f.Panel7.Width(), f.Width() - f.Panel7.Left() - 40);
  EXPECT_TRUE(f.CheckBox15.Checked());
  // Switching back gives the four panels the fixed width of 300, whatever the form's width is.
  f.CheckBox46.setChecked(false);
  for (Panel* p : {&f.Panel2, &f.Panel3, &f.Panel4, &f.Panel7})
    EXPECT_EQ(p->Width(), 300);
  f.CheckBox38.setChecked(false);
  // The box changes which drawing function the pointer holds. Code that draws through the pointer
  // therefore follows the switch without asking for the box.
  EXPECT_EQ(ctx.mainPlots.IRdrawings, plots::IRdrawings_noClipping);
  f.CheckBox38.setChecked(true);
  EXPECT_EQ(ctx.mainPlots.IRdrawings, plots::IRdrawings_clipped);
  ctx.session.errStretchChange = false;
  // Inverting the current state guarantees a change whatever the start has set, and the change is
  // what raises the flag that was cleared above.
  f.CheckBox21.setChecked(!f.CheckBox21.Checked());
  EXPECT_TRUE(ctx.session.errStretchChange);
  f.Button3.Click(); // before any run: nothing to draw, no message
}

} // namespace
} // namespace tesmar::mainwin::testing
