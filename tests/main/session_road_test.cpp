// The road of a session from the hand-over of an input on: the reading button with its note and its wait
// for the options' OK, the reading (at once, stepwise, or broken off), "Start quantization" with its run, and
// the files of two sessions in one program run: reports, tree files and the collection file.
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "main/session/data_reading.hpp"
#include "session_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

using SessionRoad = SessionTest;

TEST_F(SessionRoad, TwoSessionsFromTheHandOverLeaveTheirReportsTreesAndCollectionRows) {
  startWithOptions(3);
  handOver();
  EXPECT_EQ(f.Button21.Caption(), "Read data");
  EXPECT_EQ(f.Caption(), "Tesmar processes " + input().string());
  EXPECT_EQ(ctx.store.wholeEventNbr, sampleEvents);

  readData();
  EXPECT_TRUE(ctx.input.dataread);
  EXPECT_EQ(f.Edit12.Text(), "40");
  EXPECT_TRUE(f.Button12.Visible());
  EXPECT_FALSE(ctx.mainWindow.reading);

  startRun();
  EXPECT_TRUE(ctx.session.oncePerformed);
  EXPECT_EQ(ctx.collection.perfCounter, 2);
  EXPECT_TRUE(f.Button12.Enabled());
  EXPECT_FALSE(f.Button16.Enabled());
  EXPECT_TRUE(f.Parameters1.Enabled());
  const std::string first = readFile(reportNamed("events_Report.txt"));
  EXPECT_TRUE(contains(first, "Table 9. ")) << first;
  EXPECT_TRUE(contains(first, "| Total                    40 |"));
  EXPECT_EQ(ctx.report.reportFileDir, reportNamed("events_Report1.txt"));

  // The second session takes the same events; its files carry the session counter, and it writes one more
  // row at the insert step 2.
  f.CheckBox29.setChecked(true);
  std::string steps = "[2]";
  ctx.sets.InsertMegaSet = sets::MegaSetConstructor(platform.dialogs(), steps);
  startRun();
  const std::string second = readFile(reportNamed("events_Report1.txt"));
  EXPECT_TRUE(contains(second, "40 vectors of the 40 was read.")) << second;
  EXPECT_TRUE(contains(second, "Table 1 will be continued!!"));
  EXPECT_TRUE(contains(second, "Table 9. "));
  EXPECT_EQ(ctx.report.reportFileDir, reportNamed("events_Report2.txt"));
  EXPECT_EQ(ctx.session.sessionCounter, 2);
  EXPECT_EQ(ctx.collection.perfCounter, 3);

  // The collection file: one header, a row for the first run, then the second run's insert-step row and
  // its final row.
  endProgram(ctx);
  std::string table = readFile(collection());
  for (std::size_t at; (at = table.find(results())) != std::string::npos;)
    table.replace(at, results().size(), "<results>");
  for (std::size_t at; (at = table.find(platform.programDir().string())) != std::string::npos;)
    table.replace(at, platform.programDir().string().size(), "<dir>");
  EXPECT_EQ(table, readFile(fs::path(TESMAR_MAIN_DATA) / "collection_two_runs.txt"));
}

TEST_F(SessionRoad, StepwiseReadingWaitsForEachNextVector) {
  startWithOptions(3);
  handOver();
  f.CheckBox15.setChecked(true);
  // The user presses "Show next features vector" once each of the first three events is shown (the
  // reading pumps while it draws an event, too), then clears "Stepwise reading".
  std::vector<std::string> shown;
  for (int press = 0; press < 3; ++press)
    atFirstPump(
        [this, press] {
          return ctx.mainWindow.optionsSelected && f.CheckBox15.Checked() && !ctx.input.showNextVect &&
                 f.Label10.Caption() == std::to_string(press + 1);
        },
        [this, &shown] {
          shown.push_back(f.Label10.Caption());
          f.Button15.Click();
        });
  atFirstPump([this] { return f.Label10.Caption() == "4"; }, [this] { f.CheckBox15.setChecked(false); });
  readData();
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ctx.store.readEventNbr, sampleEvents);
}

TEST_F(SessionRoad, AReadingBrokenOffKeepsTheEventsReadAndARunTakesThem) {
  startWithOptions(3);
  handOver();
  atFirstPump([this] { return f.Label10.Caption() == "12"; }, [this] { f.Button21.Click(); });
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  platform.dialogs().expect(DlgType::Confirmation, "Break data reading?", Btn::Yes);
  platform.dialogs().expect(DlgType::Box, "Data reading finished.", Btn::No);
  platform.user([&] { f.Button21.Click(); });
  EXPECT_EQ(ctx.store.readEventNbr, 12u);
  EXPECT_FALSE(ctx.input.stopReading);
  startRun();
  const std::string report = readFile(reportNamed("events_Report.txt"));
  EXPECT_TRUE(contains(report, "12 vectors of 40 was read.")) << report;
  EXPECT_TRUE(contains(report, "| Total                    12 |"));
}

TEST_F(SessionRoad, ARunBrokenAtAStepEndsAfterItWithWholeFiles) {
  startWithOptions(20);
  handOver();
  readData();
  atFirstPump([this] { return f.Button16.Enabled() && ctx.tree.step >= 1; }, [this] { f.Button16.Click(); });
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expect(DlgType::Box, "Finish current space quantization process at this step?", Btn::Yes)
      .expect(DlgType::Plain, "Results quantisation tree was saved in")
      .expect(DlgType::Plain, "Program finished.");
  platform.user([&] { f.Button12.Click(); });
  const std::string report = readFile(reportNamed("events_Report.txt"));
  EXPECT_TRUE(contains(report, "on user request")) << report;
  EXPECT_TRUE(contains(report, "Table 9. "));
  EXPECT_FALSE(ctx.session.interrupt);
  EXPECT_TRUE(f.Button12.Enabled());
}

TEST_F(SessionRoad, AMainWindowClosedDuringAWaitEndsTheProgramWithItsFilesFlushed) {
  startWithOptions(3);
  handOver();
  f.CheckBox15.setChecked(true);
  // The window is closed while the reading waits for the next vector: the platform ends the program.
  atFirstPump([this] { return f.Label10.Caption() == "1"; }, [] { throw ProgramHalt{0}; });
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  EXPECT_THROW(platform.user([&] { f.Button21.Click(); }), ProgramHalt);
  endProgram(ctx);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_FALSE(ctx.collection.Table2CollectionFile.isOpen());
  EXPECT_TRUE(contains(readFile(collection()), "New append, date: "));
  EXPECT_TRUE(contains(readFile(reportNamed("events_Report.txt")), "Processed file"));
}

TEST_F(SessionRoad, AnInputWithoutEventsOffersNoRunButTheRoadItsMessageNames) {
  startWithOptions(3);
  f.Run1.setEnabled(false); // as the Run menu leaves itself when it shows the Data Reader
  writeFile(input(), "no events here\r\n");
  ctx.input.inpFileDir = input().string();
  ctx.report.reportFileDir = reportNamed("events_Report.txt");
  platform.dialogs().expectFile(true, collection(), "Table2Collection file saving");
  platform.dialogs().expect(DlgType::Plain, "events.txt"); // the format message of the text events file
  platform.user([&] { ctx.dataReader.hooks->dataPrepare2(handOverChain); });
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  platform.dialogs().expect(DlgType::Plain, "events.txt"); // the reading finds no header to read by
  platform.dialogs().expect(DlgType::Plain, "No event has been read from");
  platform.user([&] { f.Button21.Click(); });
  EXPECT_FALSE(f.Button12.Visible());
  EXPECT_FALSE(ctx.input.dataread);
  // the message sends the user to the Run menu: it leads to the Data Reader, and the Options menu works
  ASSERT_TRUE(f.Run1.Enabled());
  ctx.Form2.Hide();
  platform.user([&] { f.Run1.Click(); });
  EXPECT_TRUE(ctx.Form2.Visible());
  ASSERT_TRUE(f.Parameters1.Enabled());
  platform.user([&] { f.Parameters1.Click(); });
  EXPECT_TRUE(f.PageControl1.Visible());
}

TEST_F(SessionRoad, CheckingTheOptionsAfterAReadingKeepsTheBreakPointControlsDisabled) {
  startWithOptions(3);
  handOver();
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  platform.dialogs().expect(DlgType::Box, "Data reading finished.", Btn::Yes);
  platform.user([&] { f.Button21.Click(); });
  EXPECT_TRUE(f.PageControl1.Visible());
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  EXPECT_EQ(f.ActiveControl(), &f.Button1);
  EXPECT_FALSE(f.CheckBox36.Enabled());
  EXPECT_FALSE(f.Edit29.Enabled());
}

TEST_F(SessionRoad, ASecondHandOverReadsTheNewInputWhateverItsExtension) {
  startWithOptions(3);
  handOver();
  const fs::path other = platform.programDir() / "events.dat";
  fs::copy_file(input(), other);
  ctx.input.inpFileDir = other.string();
  platform.user([&] { ctx.dataReader.hooks->dataPrepare2(handOverChain); });
  EXPECT_FALSE(ctx.input.spc_txt);
  EXPECT_EQ(ctx.input.extension, ".dat");
  EXPECT_EQ(ctx.txt.txtEventFile.path(), other);
  EXPECT_EQ(f.Button21.Caption(), "Read data");
  EXPECT_EQ(ctx.store.wholeEventNbr, sampleEvents);
}

} // namespace
} // namespace tesmar::mainwin::testing
