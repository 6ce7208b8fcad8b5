// A new user's first session through the real widgets, from the program's start on a program folder that
// holds the bundled samples: the input chosen in the Data Reader's real open dialog (the text events file, or
// the feature file with the power spectrum chosen as its stream), the reading, "Start quantization" to a
// closed report in ~/Tesmar/Results/, then a second run through the Options menu to a second report. The
// pictures of both windows at the end are left in the build folder.
#include <QImage>
#include <deque>
#include <functional>
#include <iostream>

#include "gen/samples.hpp"
#include "reader/stream_table.hpp"
#include "session_widgets.hpp"

namespace tesmar {
namespace {

class SampleRoad : public testing::WidgetSession {
protected:
  void SetUp() override {
    gen::writeSamples(dir / "samples");
    WidgetSession::SetUp();
    // Every output keeps the name the program proposes.
    dialogs.collection.clear();
    dialogs.tree.clear();
  }

  std::filesystem::path results() const { return dir / "home" / "Tesmar" / "Results"; }
  qt::FormWindow& reader() { return *platform.window(ctx.Form2); }
  std::string stem; // of the sample read, which names the reports

  // The options confirmed with a small number of groups, the Run menu, and the sample chosen in the Data
  // Reader's open dialog after its Start; `atPause` acts at the reading's pauses, one action a pause.
  void startReading(const char* sample, std::deque<std::function<void()>> atPause = {}) {
    Tform1& f = ctx.form1;
    EXPECT_EQ(ctx.input.inpFileDir, (dir / "samples" / "*.spc").string()) << "the first start's input";
    f.Edit2.setText("6");
    click(f.Button1);
    ASSERT_TRUE(ctx.mainWindow.optionsSelected);
    clickMenu(f.Run1);
    ASSERT_TRUE(ctx.Form2.Visible()) << "the Run menu shows the Data Reader";

    dialogs.input = (dir / "samples" / sample).string();
    dialogs.realOpenDialog = true;
    stem = std::filesystem::path(sample).stem().string();
    // Start: the reading runs inside its click
    testing::atEachPause(ctx.dataReader, atPause, [&] { clickOn(reader(), ctx.Form2.Button3); });
    EXPECT_TRUE(atPause.empty());
    ASSERT_FALSE(dialogs.files.empty());
    const FileDialogRequest& open = dialogs.files.front();
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.initialDir, (dir / "samples").string());
    EXPECT_EQ(dialogs.openDialogFolder, (dir / "samples").string()) << "the open dialog shows the samples";
    EXPECT_EQ(ctx.input.inpFileDir, dialogs.input);
    EXPECT_FALSE(ctx.Form2.Visible()) << "the Data Reader hands over and hides itself";
  }

  // The reading button with its options confirmed, the run, and a second run through the Options menu;
  // both reports complete in the results folder, then the pictures of both windows.
  void readAndRunTwice(const std::string& picturePrefix) {
    Tform1& f = ctx.form1;
    readData();
    EXPECT_EQ(ctx.store.readEventNbr, gen::sampleOptions().events);
    run();
    ASSERT_TRUE(f.Parameters1.Enabled());
    const std::string secondReport = ctx.report.reportFileDir;

    clickMenu(f.Parameters1);
    ASSERT_TRUE(f.PageControl1.Visible()) << "the Options menu shows the pages again";
    f.Edit2.setText("4");
    click(f.Button1);
    run();
    EXPECT_EQ(ctx.session.sessionCounter, 2);

    const QImage main = window().grab().toImage();
    const QImage dataReader = reader().grab().toImage();
    for (const auto& [picture, name] : {std::pair{&main, "main"}, std::pair{&dataReader, "reader"}}) {
      const std::string path = testing::artifactPath(picturePrefix + "_" + name + ".png");
      EXPECT_TRUE(picture->save(QString::fromStdString(path))) << path;
      std::cout << "Pictured in " << path << "\n";
    }
    mainwin::endProgram(ctx);

    const std::string events = std::to_string(gen::sampleOptions().events);
    expectComplete(results() / (stem + "_Report.txt"), "| Total                  " + events + " |");
    EXPECT_EQ(secondReport, (results() / (stem + "_Report1.txt")).string());
    expectComplete(secondReport, events + " vectors of the " + events + " was read.");
    EXPECT_TRUE(std::filesystem::exists(results() / "Table2Collectionfile.txt"));
    for (const char* tree : {"_Tree.vqt", "_Tree1.vqt"})
      EXPECT_TRUE(std::filesystem::exists(results() / (stem + tree))) << stem + tree;
    // the first start's note on the missing init file is the only error message of the session
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown.front().text.starts_with("Error 61.")) << dialogs.shown.front().text;
    for (std::size_t k = 1; k < dialogs.shown.size(); ++k)
      EXPECT_EQ(dialogs.shown[k].text.find("rror"), std::string::npos) << dialogs.shown[k].text;
  }
};

TEST_F(SampleRoad, TheTextSampleFromTheFirstStartToASecondReport) {
  startReading(gen::sampleTextFileName);
  EXPECT_EQ(ctx.input.extension, ".txt");
  EXPECT_EQ(ctx.form1.Button21.Caption(), "Read data");
  readAndRunTwice("road_text");
}

TEST_F(SampleRoad, TheFeatureSampleWithThePowerSpectrumChosenToASecondReport) {
  TForm2& Form2 = ctx.Form2;
  // At the first pause the output stream is unlocked with two clicks on "Lock output" and the power
  // spectrum's Output box is checked, which starts the reading again; "Go On" reads on without pausing.
  startReading(gen::sampleFeatureFileName, {[&] {
                 clickOn(reader(), Form2.CheckBox29);
                 clickOn(reader(), Form2.CheckBox29);
                 clickOn(reader(), reader::outputBox(Form2, 1));
                 clickOn(reader(), Form2.Button6);
               }});
  EXPECT_TRUE(ctx.input.spc_txt);
  EXPECT_EQ(ctx.input.chosenStream, 1);
  EXPECT_EQ(ctx.store.vectorsSize, 32);
  readAndRunTwice("road_feature");
}

} // namespace
} // namespace tesmar
