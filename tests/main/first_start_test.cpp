// The program's first start, without an init file: the message, the built-in options in every control that
// shows them, the window's own captions, colours and placeholders, and the init file those options make.
#include "main/handlers/options_ok.hpp"
#include "main/window/window_layout.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

using FirstStart = ProgramTest;

// Works on its own copy and searches again from the start after each replacement. So "by" must not
// contain "what", and "what" must not be empty, or the loop would never end. With "{program}" and
// a folder path, each pass removes one mark until find returns npos.
std::string replaceAll(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;)
    text.replace(at, what.size(), by);
  return text;
}

// Checks the state right after the start, with no option touched: first the message, then the
// values in the context, then what the controls show of them. A changed built-in value usually
// needs its new number in both halves, such as 15 for nc and "15" for Edit1.
TEST_F(FirstStart, ShowsTheMissingFileMessageAndSetsTheBuiltInOptions) {
  firstStart();
  const auto& shown = platform.dialogs().shown();
  // An assertion that ends the test, because the next check reads shown[0], which does not exist
  // when no message came.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("The \"" + initPath().string() + "\" file  (init file) does not exists.\r\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(initPath())) << "the built-in options never write the file";
  EXPECT_TRUE(ctx.mainWindow.initFileRead);

  EXPECT_EQ(ctx.input.inpFileDir, (platform.programDir() / "samples" / "*.spc").string());
  EXPECT_EQ(ctx.report.reportFileDir, results() + "/report.txt");
  EXPECT_EQ(ctx.initial.treeFileDir, results() + "/tree.vqt");
  EXPECT_EQ(ctx.session.prevTreeFileDir, results() + "/tree.vqt");
  EXPECT_EQ(ctx.collection.Table2CollectionFileDir, results() + "/Table2Collectionfile.txt");
  EXPECT_TRUE(std::filesystem::is_directory(results())) << "the default outputs' folder is made";
  EXPECT_EQ(ctx.store.nc, 15);
  EXPECT_EQ(ctx.session.CentroidsNb_glob, 255);
  // One below the largest 32-bit integer. The init file stores this value plus one, so 2147483646
  // is written as 2147483647 and anything larger could not be stored.
  EXPECT_EQ(ctx.input.BreakReadingPoint, 2147483646);
  EXPECT_EQ(ctx.prep.NbrOfFrames, 13);
  EXPECT_EQ(ctx.prep.AveragingTime, 13.0f);
  EXPECT_EQ(ctx.featureHeader.rate, 16000);

  EXPECT_EQ(f.Caption(), "Tesmar will process " + ctx.input.inpFileDir);
  EXPECT_EQ(f.Label26.Caption(), "Default settings");
  EXPECT_EQ(f.Label26.Font().color, colors::clTeal);
  EXPECT_EQ(f.Label66.Caption(), "Normal proceeding");
  EXPECT_EQ(f.Label66.Font().color, colors::clBlue);
  EXPECT_EQ(f.Edit1.Text(), "15");
  EXPECT_EQ(f.Edit2.Text(), "255");
  EXPECT_EQ(f.Edit4.Text(), "0..255") << "the include set is {0..7} while its field reads 0..255";
  // These labels show the include set itself, so they read [0..7] although Edit4 beside them reads
  // 0..255. The control's name is added to the failure text because the loop checks them all on
  // the same line.
  for (const Label* l : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    EXPECT_EQ(l->Caption(), "[0..7]") << l->name();
  EXPECT_EQ(f.Edit6.Text(), (platform.programDir() / "tesmar").string());
  EXPECT_EQ(f.Edit7.Text(), "XXXXXX") << "the isolation threshold is degressive";
  for (const Edit* e : {&f.Edit8, &f.Edit9, &f.Edit12, &f.Edit15, &f.Edit16, &f.Edit38, &f.Edit20, &f.Edit3})
    EXPECT_EQ(e->Text(), "XXXXXX") << e->name();
  for (const Label* l : {&f.Label45, &f.Label75, &f.Label91, &f.Label151})
    EXPECT_EQ(l->Caption(), "XXXXXX") << l->name();
  EXPECT_EQ(f.Edit30.Text(), "Y1");
  EXPECT_EQ(f.CheckBox28.Caption(), "Y4");
  EXPECT_EQ(f.RadioGroup24.Items().at(2), "Y3");
  EXPECT_EQ(f.RadioGroup12.ItemIndex(), 0);
  EXPECT_EQ(f.RadioGroup2.ItemIndex(), 4);
  EXPECT_FALSE(f.RadioGroup2.Enabled());
  EXPECT_EQ(f.RadioGroup24.ItemIndex(), -1) << "Distortion needs no classifier";
  EXPECT_FALSE(f.RadioGroup24.Enabled());
  EXPECT_TRUE(f.CheckBox22.Checked());
  EXPECT_EQ(f.Label158.Caption(), "");
  EXPECT_FALSE(f.GroupBox1.Visible());
  EXPECT_FALSE(f.GroupBox2.Visible());
  EXPECT_FALSE(f.PageControl2.Visible());
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  EXPECT_EQ(f.GroupBox1.Top(), 15);
  EXPECT_EQ(f.GroupBox1.Left(), f.GroupBox1.Width() + 100);
  // The caption sits just above the pages with a gap of 2, so its top depends on its own height
  // and moves if the font changes that.
  EXPECT_EQ(f.Label26.Top(), f.PageControl1.Top() - f.Label26.Height() - 2);
  EXPECT_EQ(f.windowState(), WindowState::Maximized);
  EXPECT_TRUE(f.Visible());

  // the engine's procedure variables follow the restored criteria
  EXPECT_EQ(ctx.criteria.SetChoiceDivisionEvaluation, engine::DivisionEvaluation_distortion);
  EXPECT_EQ(ctx.criteria.FeaturesChoiceDivisionEvaluation, engine::DivisionEvaluation_distortion);
}

// Compares the whole text of the written file, so a change in spacing, in the order of lines or in
// a built-in value must also be made in the golden file. The golden text holds {program} and
// {results} where the paths depend on the folders of this run.
TEST_F(FirstStart, TheBuiltInOptionsWriteTheGoldenInitFile) {
  firstStart();
  initWrite(ctx, ">test");
  std::string golden = readFile(std::filesystem::path(TESMAR_MAIN_DATA) / "init_defaults.txt");
  golden = replaceAll(golden, "{program}", platform.programDir().string());
  golden = replaceAll(golden, "{results}", results());
  EXPECT_EQ(initFileText(), golden);
}

TEST_F(FirstStart, TheFirstOkWritesTheInitFileOfTwentyTwoLines) {
  firstStart();
  // The start itself writes no init file, so the file read below can only come from this click. If
  // the click is not accepted there is nothing to compare, and the test stops here.
  ASSERT_EQ(Button1Click(ctx), OkResult::Accepted);
  const auto lines = linesOf(initFileText());
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Tesmar Init File");
  EXPECT_TRUE(ctx.mainWindow.optionsSelected);
  EXPECT_FALSE(f.PageControl1.Visible()) << "every field converted: the option pages close";
  EXPECT_EQ(f.PageControl1.Hint(), "");
}

TEST_F(FirstStart, TheIterationHistoryHeaderHasItsColumns) {
  firstStart();
  const auto& lines = f.Memo2.Lines();
  // Two lines of column titles and one row for step 0. The count is asserted first since the
  // checks below index all three lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "Step   Curr Processed   Node mean     Fission  Sons  Son set    Son mean  Brot  Brot set"
            "   Brot mean            Optim");
  EXPECT_EQ(lines[1],
            " nbr iterat leaf node    distance    distance  node     card    distance  node      card"
            "    distance  Fission  compon");
  EXPECT_EQ(lines[2],
            "   0      0         0           0           0     0        0           0     0         0"
            "           0        -      -");
  // The expected texts are split over two literals each, where a lost or doubled space is hard to
  // see. The lengths catch such a slip even when the same slip is made in the expected text. The
  // row for step 0 is one character shorter than the titles.
  EXPECT_EQ(lines[0].size(), 117u);
  EXPECT_EQ(lines[1].size(), 117u);
  EXPECT_EQ(lines[2].size(), 116u);
}

// The expected hints are built from the paths in the context, not from fixed text, because the
// paths depend on the folders of this run. The hints must therefore be composed after the options
// are restored.
TEST_F(FirstStart, HintsQuoteTheRestoredPathsAndCaptions) {
  firstStart();
  EXPECT_EQ(f.GroupBox3.Hint(), "Prints to file" + ctx.report.reportFileDir);
  EXPECT_EQ(f.Edit15.Hint(),
            "Count of events contained in external data file (" + ctx.input.inpFileDir + ").");
  EXPECT_EQ(f.Edit18.Hint(),
            "Do'nt change the extension (=\".vqt\" now) otherwise, in second pass program will be "
            "unable to find tree file in order to read first centroids!");
  EXPECT_EQ(f.Edit12.Hint(), "Count of events read from external data file (" + ctx.input.inpFileDir +
                                 ").\r\nConfront it with the \"Events features\\Break data reading at\".");
  EXPECT_EQ(f.RadioGroup32.Hint(),
            "Synchronised with the \"Options\\Printouts\\Table caption form\" radiogroup");
  EXPECT_EQ(
      f.TabSheet3.Hint(),
      "Classifications of the events are needed mainly for evaluation of discrimination power. You do not "
      "need it to create quantization tree in the \"unsupervised\" mode\r\n(see \"Options\\Set-picking & "
      "processing methods\\Sets dividing method\").");
}

// Each half is truncated on its own before the subtraction. Vertically that gives 600 / 2 - 51 / 2
// = 300 - 25 = 275, while halving the difference once, (600 - 51) / 2, would give 274.
// Horizontally it is 500 + 25 - 150 = 375, where 25 is the shift passed in.
TEST_F(FirstStart, ControlsAreCentredWithHalvesTruncated) {
  firstStart();
  Form window("w");
  window.setBounds(0, 0, 1001, 600);
  Label& label = f.Label4;
  label.setBounds(0, 0, 301, 51);
  controlCenter(label, window, 25, 0);
  EXPECT_EQ(label.Left(), 500 + 25 - 150);
  EXPECT_EQ(label.Top(), 300 - 25);

  // After a resize by the user the form's own left edge counts in the centre, and the two labels
  // are placed again from the pages' new position.
  f.userResize(1200, 800);
  EXPECT_EQ(f.PageControl1.Left(), (f.Left() + f.Width()) / 2 - f.PageControl1.Width() / 2);
  EXPECT_EQ(f.Label26.Left(), f.PageControl1.Left());
  EXPECT_EQ(f.Label158.Top(), f.Label26.Top());
}

TEST_F(FirstStart, TheRunsPlotCaptionsShowTheCategoriesThatAreOn) {
  firstStart();
  // The second category is on after the start, so this click turns it off. That is what hides
  // Label58 at the end of the test.
  f.CheckBox3.userClick();
  // The name goes straight into the registry, past the edit field and its handlers, so "phone" can
  // reach Label57 only if qGraphsCaptions reads the registry when it is called.
  ctx.registry.YName(1) = "phone";
  qGraphsCaptions(ctx);
  EXPECT_EQ(f.Label56.Caption(), "Mean distortion (average distances over tree leaves)");
  EXPECT_TRUE(f.Label56.Font().bold);
  EXPECT_EQ(f.Label56.Color(), f.Label64.Color());
  EXPECT_EQ(f.Label60.Caption(), "Relative recognition error");
  EXPECT_TRUE(f.Label64.Visible());
  EXPECT_FALSE(f.Label157.Visible());
  EXPECT_TRUE(f.Button24.Visible());
  EXPECT_EQ(f.Label57.Caption(), "phone");
  EXPECT_EQ(f.Label57.Top(), f.Label58.Top());
  EXPECT_TRUE(f.Label57.Visible());
  EXPECT_FALSE(f.Label58.Visible()) << "the second category is off";
}

} // namespace
} // namespace tesmar::mainwin::testing
