// The reading run of the Data Reader, from its Start button to the hand-over: whole readings, readings cut by
// memory or at the break point, stepwise readings, and the roads that end it early.
#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "gen/samples.hpp"
#include "reader/reading_run.hpp"

namespace tesmar::reader {
namespace {

using testing::ReadingTest;
using testing::startChain;

// Six events of four streams read through: every event in the store as the file holds it, the signal's whole
// window included, and the hand-over after the report was opened.
TEST_F(ReadingTest, AWholeReadingStoresEveryEventAndHandsItOver) {
  const gen::SpcFile f = writeFour(6);
  expectStart(spcPath());
  runThrough();
  expectTotal(6);
  expectSummary();
  clickStart();

  expectFinished();
  // the report named after the input, open with its header
  EXPECT_EQ(ctx.report.reportFileDir, (platform.programDir() / "speech_Report.txt").string());
  ASSERT_TRUE(ctx.report.reportFile.isOpen());
  ctx.report.reportFile.flush();
  const std::string reportText = bytesOf(ctx.report.reportFileDir);
  EXPECT_NE(reportText.find("Processed file         \"" + spcPath().string() + "\"\r\n"), std::string::npos);
  const engine::EventStore& st = ctx.store;
  EXPECT_EQ(st.readEventNbr, 6u);
  EXPECT_EQ(st.wholeEventNbr, 6u);
  EXPECT_EQ(st.nc, 63);
  for (std::uint32_t e = 0; e < 6; ++e) {
    SCOPED_TRACE(e);
    // every sample of the window, the last two included
    for (std::size_t j = 0; j < 64; ++j)
      ASSERT_EQ(st.vectList0.at(e, j), float(f.events[e].signal[j])) << j;
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(st.eventcath(k)[e], f.events[e].cats[std::size_t(k - 1)]);
    EXPECT_EQ(st.F0Arr[e], f.events[e].F0);
  }
  EXPECT_EQ(ctx.input.chosenStream, 0);
  EXPECT_EQ(ctx.form1.CheckBox15.Caption(), "Stepwise data processing");
  // the data rows of the grid hold the values met, and nothing for the others
  EXPECT_EQ(ctx.Form2.StringGrid1.Cell(f.events[0].cats[0], 2), std::string(1, char(f.events[0].cats[0])));
  EXPECT_EQ(ctx.Form2.StringGrid1.Cell(1, 2), "");
  EXPECT_EQ(ctx.Form2.StringGrid1.Cell(0, 2), "d. Phon");
  EXPECT_EQ(std::string(bytesOfInit()), std::string(spcPath().string() + "\r\n0 checkedStreamNbr\r\n"));
}

// Next reads one event more; Back shows the event before again under its slice number, Repeat the same event;
// Finish ends the reading with the events stored so far.
TEST_F(ReadingTest, SteppingThroughTheEvents) {
  writeFour(10);
  expectStart(spcPath());
  noteSlice(); // 1
  nextHere();  // -> 2
  noteSlice();
  nextHere(); // -> 3
  noteSlice();
  atPause([&] { ctx.Form2.Button1.Click(); }, true); // Back -> the second again
  noteSlice();
  atPause([&] { ctx.Form2.Button7.Click(); }, true); // Repeat -> the second again
  noteSlice();
  nextHere(); // -> 3
  noteSlice();
  atPause([&] { ctx.Form2.Button9.Click(); }, true); // Finish
  platform.dialogs().expect(DlgType::Box, "Break data reading?", Btn::Yes);
  expectTotal(3);
  clickStart();
  expectFinished();
  EXPECT_EQ(slices, (std::vector<std::string>{"1", "2", "3", "2", "2", "3"}));
  EXPECT_EQ(ctx.store.readEventNbr, 3u);
}

TEST_F(ReadingTest, BackRightAfterTheFirstEventOnlyDisablesBack) {
  writeFour(2);
  expectStart(spcPath());
  atPause([&] {
    ctx.Form2.Button2.Click(); // Next enables Back in step mode
    EXPECT_TRUE(ctx.Form2.Button1.Enabled());
    ctx.Form2.Button1.Click();
  });
  atPause([&] {
    EXPECT_FALSE(ctx.Form2.Button1.Enabled());
    EXPECT_EQ(ctx.Form2.Label22.Caption(), "2");
    ctx.Form2.Button2.Click();
  });
  expectTotal(2);
  expectSummary();
  clickStart();
  expectFinished();
}

TEST_F(ReadingTest, ATextInputIsHandedOnAtOnceAfterTheReportIsOpened) {
  for (const char* name : {"events.txt", "SPEECH.SPC"}) {
    SCOPED_TRACE(name);
    hooks.handOvers.clear();
    ctx.Form2.Show();
    const std::filesystem::path input = platform.programDir() / name;
    std::ofstream(input) << "x";
    platform.dialogs().expectFile(false, input.string(), "\"Input\"");
    clickStart();
    EXPECT_TRUE(ctx.report.reportFile.isOpen());
    EXPECT_EQ(ctx.report.reportFileDir, (platform.programDir() / input.stem()).string() + "_Report.txt");
    EXPECT_EQ(hooks.handOvers, std::vector<std::string>{startChain});
    EXPECT_FALSE(ctx.Form2.Visible());
    EXPECT_FALSE(dr.rs.inpFile.isOpen());
  }
}

// A chosen name that does not exist is replaced before the report is named after it.
TEST_F(ReadingTest, TheInputFileExistsBeforeTheReportIsNamedAfterIt) {
  writeFour(2);
  const std::string missing = (platform.programDir() / "gone.spc").string();
  platform.dialogs().expectFile(false, missing, "\"Input\"");
  platform.dialogs().expectExact(DlgType::Plain, "The events input file, i.e. the \r\n\"" + missing +
                                                     "\"\r\ndoes not exists choose proper one!");
  platform.dialogs().expectFile(false, spcPath().string(), "Open event data file");
  platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
  runThrough();
  expectTotal(2);
  expectSummary();
  clickStart();
  expectFinished();
  EXPECT_EQ(ctx.report.reportFileDir, (platform.programDir() / "speech_Report.txt").string());
  EXPECT_EQ(ctx.input.inpFileDir, spcPath().string());
  EXPECT_EQ(bytesOfInit(), spcPath().string() + "\r\n0 checkedStreamNbr\r\n");

  // cancelled: the run ends, nothing is opened
  ctx.Form2.Show();
  // Start unchecks the Output box of the reading before
  platform.dialogs().expect(DlgType::Plain, "No stream was chosen yet...");
  platform.dialogs().expectFile(false, missing, "\"Input\"");
  platform.dialogs().expect(DlgType::Plain, "does not exists choose proper one!");
  platform.dialogs().expectFile(false, std::nullopt, "Open event data file");
  platform.dialogs().expect(DlgType::Plain, "Procedure dataProcess; input file, i.e. \"");
  clickStart();
  EXPECT_EQ(ctx.report.reportFileDir, (platform.programDir() / "speech_Report.txt").string());
  EXPECT_FALSE(std::filesystem::exists(platform.programDir() / "gone_Report.txt"));
}

TEST_F(ReadingTest, ACancelledDialogEndsTheRunWithItsMessages) {
  ctx.input.inpFileDir = "/nowhere/x.spc";
  platform.dialogs().expectFile(false, std::nullopt, "\"Input\"");
  platform.dialogs().expectExact(DlgType::Plain, "You have not pointed an existing data file, or a default "
                                                 "file\r\n/nowhere/x.spc\r\ndoes not exist");
  platform.dialogs().expectExact(
      DlgType::Plain, "Procedure dataProcess; input file, i.e. \"/nowhere/x.spc\" was not opened; turn "
                      "to the author");
  clickStart();
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_TRUE(ctx.Form2.Visible());
}

TEST(ReportName, TheReportIsNamedAfterTheInput) {
  const std::array<std::array<const char*, 3>, 5> cases{{
      {"/r/report.txt", "/d/abc.spc", "/r/abc_Report.txt"},
      {"/r/report.txt", "/d/abc", "/r/abc_Report.txt"},
      {"/r/report.txt", "/d/x.spc.spc", "/r/x_Report.txt"},
      {"/r/sub/", "/d/a.b/c.txt", "/r/sub/c_Report.txt"},
      {"report.txt", "abc.spc", "abc_Report.txt"},
  }};
  for (const auto& [report, input, expected] : cases)
    EXPECT_EQ(reportNameFor(report, input), expected) << input;
}

// The init file names a stream the file lacks: error 7 (also in the report), the last stream is taken and
// stored.
TEST_F(ReadingTest, AStoredStreamTheFileLacksGivesError7AndTheLastStream) {
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.streams = {1, 3, 7};
  o.events = 2;
  writeSpc(gen::speechFeatureFile(o));
  std::ofstream(initPath(), std::ios::binary) << spcPath().string() << "\r\n5 checkedStreamNbr\r\n";
  platform.dialogs().expectFile(false, spcPath().string(), "\"Input\"");
  const std::string error7 =
      "Error 7, procedure dataProcess.\r\nThere was read an erronous value of the \"checked stream number\" "
      "from "
      "the init file, i.e. from the \"" +
      initPath().string() +
      "\". The value was =5, which was not contained in the array of the data events streams numbers the "
      "last of "
      "the streams will be chosen for analyses instead.\r\nTry to select a proper stream once again (uncheck "
      "the "
      "\" Lock output\" checkBox).\r\nTurn to the author if it falls.\r\nEnd of the \"Error 7\" description";
  platform.dialogs().expectExact(DlgType::Plain, error7);
  platform.dialogs().expect(DlgType::Information,
                            "There was chosen a stream nbr 2 labelled with a number \"7\"", Btn::No);
  runThrough();
  expectTotal(2);
  expectSummary();
  clickStart();
  expectFinished();
  EXPECT_NE(std::find(report.lines.begin(), report.lines.end(), error7), report.lines.end());
  EXPECT_EQ(dr.table.checkedStreamNbr, 7);
  EXPECT_EQ(ctx.input.chosenStream, 7);
  EXPECT_EQ(bytesOfInit(), spcPath().string() + "\r\n7 checkedStreamNbr\r\n");
}

// Read to its end, a file whose events hold a category-2 value its header lacks says so.
TEST_F(ReadingTest, ValuesTheHeaderLacksAreShownAfterAWholeReading) {
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.events = 5;
  gen::SpcFile f = gen::speechFeatureFile(o);
  f.header.sets[1].reset(f.events[0].cats[1]);
  const std::size_t metPersons = f.header.sets[1].count() + 1;
  writeSpc(f);
  expectStart(spcPath());
  runThrough();
  expectTotal(5);
  platform.dialogs().expectExact(DlgType::Plain,
                                 "\"person\" cathegory sets differ, i.e. the \"person\"-set<>check-"
                                 "\"person\"-set\r\n");
  platform.dialogs().expect(DlgType::Plain, "\"person\" cathegory set contains " +
                                                std::to_string(metPersons) + " values vs " +
                                                std::to_string(int(f.header.cathNbrs[1])) + " values");
  clickStart();
  expectFinished();
}

// Another Output stream during a reading starts it again from the first event, with rows of the new length.
TEST_F(ReadingTest, ChangingTheOutputStreamStartsTheReadingAgain) {
  const gen::SpcFile f = writeFour(4);
  expectStart(spcPath());
  next();
  atPause(
      [&] {
        toggle(ctx.Form2.CheckBox29); // unlock: unchecks the signal's box, which locks again
      },
      true);
  platform.dialogs().expect(DlgType::Plain, "No stream was chosen yet...");
  atPause([&] { toggle(ctx.Form2.CheckBox29); }, true); // unlocked now
  platform.dialogs().expect(DlgType::Plain, "Any selection change of the output stream");
  atPause([&] { toggle(outputBox(ctx.Form2, 1)); }, true);
  platform.dialogs().expect(DlgType::Information,
                            "There was chosen a stream nbr 1 labelled with a number \"1\"", Btn::No);
  nextHere();
  atPause([&] {
    EXPECT_EQ(ctx.Form2.Label22.Caption(), "1");
    ctx.Form2.Button6.Click();
  });
  expectTotal(4);
  expectSummary();
  clickStart();
  expectFinished();
  EXPECT_EQ(ctx.input.chosenStream, 1);
  EXPECT_EQ(ctx.store.vectList0.cols(), std::size_t(ctx.store.nc) + 1);
  const std::vector<std::uint32_t> items = gen::realItems(f.events[3].values[1], 33);
  for (std::int32_t j = 0; j <= ctx.store.nc; ++j)
    EXPECT_EQ(ctx.store.vectList0.at(3, std::size_t(j)), itemReal(items[std::size_t(j)])) << j;
}

// The feature sample that ships with the program reads whole with the power spectrum chosen the way a user
// chooses it at the first pause: "Lock output" clicked twice and the stream's Output box, No to the question,
// then "Go On"; every event, the four streams, the names, and no other message.
TEST_F(ReadingTest, TheBundledFeatureSampleReadsWhole) {
  const std::filesystem::path input = platform.programDir() / "samples" / gen::sampleFeatureFileName;
  gen::writeSamples(input.parent_path());
  const std::uint32_t events = gen::sampleOptions().events;
  expectStart(input);
  platform.dialogs().expect(DlgType::Plain, "No stream was chosen yet...");
  platform.dialogs().expect(DlgType::Plain, "Any selection change of the output stream");
  platform.dialogs().expect(DlgType::Information,
                            "There was chosen a stream nbr 1 labelled with a number \"1\"", Btn::No);
  atPause([&] {
    toggle(ctx.Form2.CheckBox29);
    toggle(ctx.Form2.CheckBox29);
    toggle(outputBox(ctx.Form2, 1));
    ctx.Form2.Button6.Click(); // on from the first event without pausing
  });
  expectTotal(events);
  expectSummary();
  clickStart();
  expectFinished();
  EXPECT_EQ(ctx.store.readEventNbr, events);
  EXPECT_EQ(ctx.featureHeader.StreamsNbrs, (std::vector<std::uint8_t>{0, 1, 3, 7}));
  EXPECT_EQ(ctx.input.chosenStream, 1);
  EXPECT_EQ(ctx.store.vectorsSize, 32);
  const std::array<std::string, 4> names{"phon", "person", "gender", "age"};
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(ctx.featureHeader.cathNamesArr[std::size_t(k - 1)], names[std::size_t(k - 1)]);
}

} // namespace
} // namespace tesmar::reader

namespace tesmar::reader {
namespace {

// A platform that counts the waits it is asked for.
class CountingPlatform : public HeadlessPlatform {
public:
  void waitUntil(const std::function<bool()>& pred) override {
    ++waits;
    HeadlessPlatform::waitUntil(pred);
  }
  int waits = 0;
};

// The pause between two events waits in the platform's wait, which sleeps until a window message comes,
// instead of turning the message queue over and over.
TEST(ReadingSteering, ThePauseBetweenTwoEventsWaitsInThePlatform) {
  CountingPlatform platform;
  RunContext ctx{platform};
  DataReader dr{ctx};
  ctx.Form2.Show();
  dr.run.i = 1;
  platform.atPump(3, [&] { dr.run.nextPortion = true; });
  readingSteering(dr);
  EXPECT_EQ(platform.waits, 1);
  EXPECT_EQ(platform.pumps(), 3);
  EXPECT_FALSE(dr.run.nextPortion);
  EXPECT_EQ(dr.run.i, 1);
  EXPECT_TRUE(platform.failures().empty());
}

} // namespace
} // namespace tesmar::reader
