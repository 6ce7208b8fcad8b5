/*
 * Checks the reading of text events from its smallest pieces up to a whole sample file. The plain
 * tests give strings to the functions for the count line, the names and the reals. The fixture
 * tests open a file, run the header and then the reading loop, in that order, because the header
 * yields the count by which the lists are sized. The steps share the context: a test sets the
 * threshold nc before the header, which may clamp it, and afterwards looks at the store, the
 * form's controls, the report lines and the recorded hooks.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/text_input/text_events_format.hpp"
#include "gen/samples.hpp"
#include "txt_reader_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TxtReaderTest;

// The number must end at a blank or tab to count, so "12" alone gives nothing. A leading "#" or
// "-" does not hinder it and the sign is lost, while a letter before the digits or a comma among
// them does. The result is 64 bits wide, so 4294967296 passes here and it is left to the header to
// refuse it.
TEST(CountLine, RecognisesANumberFollowedByABlankOrATab) {
  struct Case {
    std::string line;
    std::optional<std::uint64_t> count;
  };
  const Case cases[] = {
      {"# 12 x", 12},
      {"12\tx", 12},
      {"12 x", 12},
      {"12", std::nullopt}, // alone on its line
      {"a 12 x", std::nullopt},
      {"-12 x", 12},
      {"12\t34 x", 12}, // the text up to the blank is no number, up to the tab it is
      {"1,000 x", std::nullopt},
      {"007 x", 7},
      {"  12\tx", 12},
      {"12x y", std::nullopt},
      {"", std::nullopt},
      {"4294967296 x", 4294967296u},
      {std::string(260, '1') + " x", std::nullopt}, // the blank lies beyond the 255 bytes that count
      {"\xe9 12 x", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(countOfLine(c.line), c.count) << c.line;
}

// The string opens with a tab, has two blanks in a row and a control character between words: none
// of these may yield an empty name. The fourth call finds no word left and builds the name from
// its number, Y4.
TEST(Words, NameTakesTheNextWordOrMakesOne) {
  std::string header = "\tphon  person\x01gender";
  EXPECT_EQ(name(header, 1), "phon");
  EXPECT_EQ(name(header, 2), "person");
  EXPECT_EQ(name(header, 3), "gender");
  EXPECT_EQ(name(header, 4), "Y4");
}

// The two ends of the range differ: 1e-50 is too small for a float and becomes 0, but 1e39 lies
// above the largest float, about 3.4028e38, and gives nothing. An empty pair of braces in the
// table stands for no value.
TEST(Reals, PlainDecimalsWithAnOptionalExponentOnly) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"1", 1.0f},     {"+1", 1.0f},    {"-0.5", -0.5f},   {".5", 0.5f},
      {"5.", 5.0f},    {"1e-3", 1e-3f}, {"1E+02", 100.0f}, {"3.4028234e38", 3.4028234e38f},
      {"1e-50", 0.0f}, {"abc", {}},     {"1,5", {}},       {"1.2.3", {}},
      {"0x10", {}},    {"inf", {}},     {"nan", {}},       {"--1", {}},
      {"+-1", {}},     {"-inf", {}},    {"1e", {}},        {".", {}},
      {"1e39", {}},    {"1e-999x", {}}, {"-1e39", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(realOf(c.text), c.value) << c.text;
}

// The next word as a real: a word that is none, or the end of the file, gives nothing (the row's reading
// reports it), and the reading goes on after the word.
TEST_F(TxtReaderTest, ReadRealGivesNothingForAWordThatIsNoRealAndGoesOn) {
  // Four words for five calls, spread over two lines with mixed line ends, a tab and a leading
  // blank, so the words must be found across line ends.
  open("1.5\tabc\r\n -2e3 1e39\n");
  TextReader& f = ctx.txt.txtEventFile;
  EXPECT_EQ(readReal(f), 1.5f);
  EXPECT_EQ(readReal(f), std::nullopt);
  EXPECT_EQ(readReal(f), -2000.0f);
  EXPECT_EQ(readReal(f), std::nullopt); // beyond the 32-bit range
  EXPECT_EQ(readReal(f), std::nullopt); // the end of the file
  EXPECT_TRUE(f.eof());
}

// A short line is the line's first 255 bytes without its LF, and without a CR before the LF when the line
// is no longer than that CR; the rest of the line is skipped, so the next line reads whole.
TEST_F(TxtReaderTest, AShortLineIsItsFirst255BytesWithoutItsEnd) {
  // These lengths put the CR on either side of the limit: after 254 letters it is byte 255, after
  // 255 letters it is byte 256, and in both cases it must not show up in the result.
  const std::string a254(254, 'a'), a255(255, 'a');
  struct Case {
    std::string line;
    std::string read;
  };
  const Case cases[] = {
      {"abc\r\n", "abc"},
      {"abc\n", "abc"},
      {"\n", ""},
      {"\r\n", ""},
      {"a\rb\n", "a\rb"},
      {"ab\r\r\n", "ab\r"},
      {a254 + "\r\n", a254},
      {a255 + "\r\n", a255},
      {a255 + "b\r\n", a255},  // the CR is the 257th byte: the 256th is cut
      {a255 + "\r\r\n", a255}, // the CR kept as the 256th byte is cut
      {std::string(1000, 'x') + "\n", std::string(255, 'x')},
  };
  for (const Case& c : cases) {
    // The second line shows that the cut rest was skipped: had the reading stopped at byte 255,
    // the next call would return the remains of the long line instead of "next".
    open(c.line + "next\r\n");
    TextReader& f = ctx.txt.txtEventFile;
    EXPECT_EQ(readShortLine(f), c.read) << c.line.size() << " bytes: " << c.line.substr(0, 8);
    EXPECT_EQ(readShortLine(f), "next");
    EXPECT_EQ(readShortLine(f), "");
    EXPECT_TRUE(f.eof());
  }
  open("last\r");
  EXPECT_EQ(readShortLine(ctx.txt.txtEventFile), "last"); // the end of the file ends the line too
}

// Names are cut to seven characters, so "abcdefgh" becomes "abcdefg", words after the fourth are
// ignored and missing ones are filled in as Y3 or Y4. The bytes above 127 must come through
// unchanged. Their literal is split before the "d" because a hexadecimal escape would otherwise
// take that letter as another digit.
TEST_F(TxtReaderTest, HeaderNamesTheVariables) {
  struct Case {
    std::string header;
    std::array<std::string, 4> names;
  };
  const Case cases[] = {
      {"phon person", {"phon", "person", "Y3", "Y4"}},
      {"abcdefgh b c d extra", {"abcdefg", "b", "c", "d"}},
      {"", {"Y1", "Y2", "Y3", "Y4"}},
      {"\ta\tb  c d", {"a", "b", "c", "d"}},
      {"\xb3\xf3"
       "d\xbc x",
       {"\xb3\xf3"
        "d\xbc",
        "x", "Y3", "Y4"}},
  };
  for (const Case& c : cases) {
    gen::TxtFile f = gen::simpleFile(1, 3, {"abcd"});
    f.header = c.header;
    open(f);
    ctx.store.nc = 2;
    header();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(ctx.registry.YName(k), c.names[std::size_t(k - 1)]) << c.header;
    }
    EXPECT_EQ(ctx.form1.Edit37.Text(), c.names[3]);
  }
  // The hook list is not cleared between the cases, so it must hold one call for each header read
  // and nothing else.
  EXPECT_EQ(hooks.calls, std::vector<std::string>(std::size(cases), "YnameActualize"));
}

TEST_F(TxtReaderTest, HeaderSetsTheInputsSizesAndItsDisplays) {
  gen::TxtFile f = gen::simpleFile(4, 13, {"abcd"});
  // None of these lines may pass for the count line, not even "x 1 2", whose text before the first
  // blank is no number.
  f.preamble = {"Speech events", "", "x 1 2"};
  f.countLine = "# 4 events";
  f.beforeSize = {"", " \t"};
  f.sizeLine = "13 components";
  f.rangeLine = "250 range";
  open(f);
  // Below the last index, 12, so the threshold stays as it is and no message is due.
  ctx.store.nc = 5;
  // Selects an item first, so that the -1 expected below can only come from the header.
  ctx.form1.RadioGroup11.setItemIndex(1);
  EXPECT_EQ(header(), 4u);
  EXPECT_TRUE(ctx.txt.headerValid);
  EXPECT_EQ(ctx.store.vectorsSize, 13);
  EXPECT_EQ(ctx.store.FFTwindowsWidth, 25);
  // One element more than the 13 components; Edit35 shows the same 14.
  EXPECT_EQ(ctx.store.dataRecord.vect.size(), 14u);
  EXPECT_EQ(ctx.txt.txtStretch, 250);
  Tform1& f1 = ctx.form1;
  EXPECT_EQ(f1.Edit15.Text(), "4");
  EXPECT_EQ(f1.Edit35.Text(), "14");
  EXPECT_EQ(f1.Edit1.Text(), "5");
  EXPECT_EQ(f1.Label86.Caption(), "5");
  EXPECT_EQ(f1.Label144.Caption(), "13");
  EXPECT_EQ(f1.Edit8.Text(), "XXXXXX");
  EXPECT_EQ(f1.RadioGroup11.ItemIndex(), -1);
  EXPECT_EQ(f1.Edit20.Text(), "XXXXXX");
  EXPECT_EQ(f1.Edit27.Text(), "XXXXXX");
  EXPECT_TRUE(f1.CheckBox32.Checked());
  EXPECT_FALSE(f1.CheckBox32.Enabled());
  EXPECT_EQ(report.lines, std::vector<std::string>{"Wave file - does not apply here"});
}

// Thirteen components have the indices 0 to 12, so a threshold of 20 is brought down to 12, the
// last index and not the size. The message is compared whole, including its odd quotation marks.
TEST_F(TxtReaderTest, AThresholdAboveTheVectorSizeIsClampedWithAMessage) {
  open(gen::simpleFile(1, 13, {"abcd"}));
  ctx.store.nc = 20;
  ctx.form1.Edit1.setText("20");
  std::vector<std::string> edit1;
  // Attached after the text was set to 20, so the list records only the changes made by the
  // header.
  ctx.form1.Edit1.OnChange = [&] { edit1.push_back(ctx.form1.Edit1.Text()); };
  platform.dialogs().expectExact(
      DlgType::Plain,
      "The \"Included features index treshold\"=20, was bigger than vectors size, i.e. =12. It "
      "will be assigned the \"12 value for now.\r\nChange it if necessary\r\nTo check and correct "
      "to suitable value the \"Included features index treshold\" at the \"&Parameters(click the "
      "\"&Options\" at the main menu).");
  header();
  EXPECT_EQ(ctx.store.nc, 12);
  EXPECT_EQ(edit1, std::vector<std::string>{"12"}); // its change handler ran once
  // Zero is treated like a value that is too large and gives the last index, 12; a value within
  // the range, such as 7, comes back unchanged.
  EXPECT_EQ(checkIncludeTreshold(ctx, 0), 12);
  EXPECT_EQ(checkIncludeTreshold(ctx, 7), 7);
  EXPECT_EQ(checkIncludeTreshold(ctx, 100000), 12);
}

// Four rows serve ten events: after "dddd" the reading goes back to the first row, so events 4 and
// 8 repeat event 0, and the last event is the second row.
TEST_F(TxtReaderTest, RowsAreReusedCyclicallyWhenTheFileAnnouncesMore) {
  open(gen::simpleFile(10, 2, {"aaaa", "bbbb", "cccc", "dddd"}));
  ctx.store.nc = 1;
  header();
  read();
  const char rows[] = "abcdabcdab";
  for (std::size_t i = 0; i < 10; ++i) {
    // Turns the letter into the row number from 1, from which the expected values follow: event 6
    // is 'c', row 3, so 3.1 and 3.2.
    std::size_t r = std::size_t(rows[i] - 'a') + 1;
    EXPECT_EQ(cats(i), std::string(4, rows[i])) << i;
    EXPECT_EQ(stored(ctx.store.vectList0, i), (std::vector<float>{r + 0.1f, r + 0.2f})) << i;
  }
  EXPECT_EQ(ctx.store.readEventNbr, 10u);
  EXPECT_EQ(report.lines.back(), "10 vectors  was read.");
  EXPECT_EQ(ctx.form1.Edit12.Text(), "10");
  EXPECT_EQ(ctx.form1.Label10.Caption(), "10");
  EXPECT_EQ(platform.beeps(), (std::vector<std::pair<int, int>>{{400, 200}}));
  EXPECT_EQ(ctx.form1.windowState(), WindowState::Maximized);
}

TEST_F(TxtReaderTest, TheBreakPointStopsAfterItsEventAndSizesForItOnly) {
  open(gen::simpleFile(10, 3, {"abcd", "efgh", "ijkl"}));
  ctx.store.nc = 2;
  header();
  ctx.form1.CheckBox36.setChecked(true);
  // Has to be set before the sizing, which takes the smaller number of events from it. The two
  // steps are called here one by one so that the sizes can be checked between them.
  ctx.input.BreakReadingPoint = 5;
  MemoryReservation(ctx, ctx.store.wholeEventNbr, ">test");
  EXPECT_EQ(ctx.store.vectList0.rows(), 6u); // 5 events and the spare row, not 11
  EXPECT_EQ(ctx.memory.of("sbl and wbl"), 5u * 8);
  TXTvectorAndCathListRead(ctx, ctx.store.wholeEventNbr);
  EXPECT_EQ(ctx.store.readEventNbr, 5u);
  EXPECT_TRUE(ctx.input.stopReading);
  EXPECT_TRUE(ctx.form1.Button22.Enabled());
  EXPECT_EQ(report.lines.back(), "5 vectors of 10 was read.");
  EXPECT_EQ(ctx.store.vectList.rows(), 6u);
  EXPECT_EQ(ctx.store.vectList.cols(), 3u);
  EXPECT_EQ(ctx.store.eventcath(4).size(), 6u);
  EXPECT_EQ(ctx.memory.of("sbl and wbl"), 5u * 8);
  EXPECT_EQ(ctx.tree.wbl.size(), 5u);
  // Event 4 is the fifth and last one read; with three rows in the file it falls on the second
  // row, since 4 modulo 3 is 1.
  EXPECT_EQ(cats(4), "efgh");
  EXPECT_EQ(ctx.form1.Edit12.Text(), "10"); // the requested number, also after a stop
}

TEST_F(TxtReaderTest, AStopRequestEndsTheReadingWithTheEventsReadSoFar) {
  std::vector<std::string> rows(7, "abcd");
  open(gen::simpleFile(1000, 3, rows));
  ctx.store.nc = 2;
  header();
  // The loop pumps the messages once for each event, so the request set at pump 102, after the two
  // for the captions, leaves exactly 100 events read.
  platform.atPump(100 + 2, [&] { ctx.input.stopReading = true; }); // the captions pump twice first
  read();
  EXPECT_EQ(ctx.store.readEventNbr, 100u);
  EXPECT_EQ(report.lines.back(), "100 vectors of 1000 was read.");
  // The list was sized for 1000 events and is cut down after the stop to the 100 read and the
  // spare row.
  EXPECT_EQ(ctx.store.vectList.rows(), 101u);
}

// The event is kept twice: vectList0 holds the values as read, vectList the standardised ones. For
// 1.1, 1.2 and 1.3 the mean is 1.2 and the deviation, dividing by 3 and not by 2, is about
// 0.08165, so the first value becomes -0.1 / 0.08165, about -1.2247.
TEST_F(TxtReaderTest, TheBuiltEventIsPlottedStandardisedAndStoredAsRead) {
  open(gen::simpleFile(1, 3, {"abcd"}));
  ctx.store.nc = 2;
  header();
  ctx.form1.CheckBox13.setChecked(true);
  ctx.form1.CheckBox39.setChecked(true);
  sets::includeRange(ctx.sets.featureMegaSet, 0, 2);
  read();
  EXPECT_EQ(stored(ctx.store.vectList0, 0), (std::vector<float>{1.1f, 1.2f, 1.3f}));
  std::vector<float> z = stored(ctx.store.vectList, 0);
  EXPECT_NEAR(z[0], -1.2247449f, 1e-6);
  EXPECT_NEAR(z[1], 0.0f, 1e-6);
  EXPECT_NEAR(z[2], 1.2247449f, 1e-6);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"YnameActualize", "blindFrames 0", "plot Panel2 abcd 100",
                                                   "plot Panel3 abcd 2"}));
  EXPECT_EQ(ctx.txt.xDescr_Glob, "Events features nbrs");
  EXPECT_EQ(ctx.form1.Label31.Caption(), "a");
  EXPECT_EQ(ctx.form1.Label148.Caption(), "d");
}

// A second pass takes the values as read from vectList0 and writes vectList anew, so vectList0
// must come out unchanged. Event 2 holds 3.1 and 3.2: the mean is 3.15 and the deviation 0.05,
// which gives -1 and 1.
TEST_F(TxtReaderTest, ReprocessingRebuildsEventsFromTheStoreWithoutTheFile) {
  open(gen::simpleFile(3, 2, {"abcd", "efgh", "ijkl"}));
  ctx.store.nc = 1;
  header();
  read();
  ctx.txt.txtEventFile.close(); // the file is not read again
  ctx.form1.CheckBox39.setChecked(true);
  sets::includeRange(ctx.sets.featureMegaSet, 0, 1);
  ctx.input.inputer = txtPreprocessor;
  // The lists are not sized again, since they hold the events this pass works from, and the count
  // is that of the events really read.
  TXTvectorAndCathListRead(ctx, ctx.store.readEventNbr);
  EXPECT_EQ(stored(ctx.store.vectList, 2), (std::vector<float>{-1.0f, 1.0f}));
  EXPECT_EQ(stored(ctx.store.vectList0, 2), (std::vector<float>{3.1f, 3.2f}));
  // The data record is left with the last event rebuilt, "ijkl", whose first category is 'i'.
  EXPECT_EQ(ctx.store.dataRecord.dCath(1), 'i');
}

// The text sample that ships with the program reads whole at the first start's threshold: every event, the
// four names, the categories' values, the power spectrum's values of the feature sample, and no message.
TEST_F(TxtReaderTest, TheBundledTextSampleReadsWhole) {
  const std::filesystem::path folder = platform.programDir() / "samples";
  gen::writeSamples(folder);
  ctx.txt.txtEventFile.open((folder / gen::sampleTextFileName).string());
  ctx.store.nc = 15;
  const std::uint32_t events = gen::sampleOptions().events;
  EXPECT_EQ(header(), events);
  read();
  EXPECT_EQ(ctx.store.readEventNbr, events);
  EXPECT_EQ(ctx.store.vectorsSize, 33);
  EXPECT_EQ(report.lines.back(), std::to_string(events) + " vectors  was read.");
  const std::array<std::string, 4> names{"phon", "person", "gender", "age"};
  const std::array<std::size_t, 4> counts{9, 8, 2, 6};
  for (int k = 1; k <= cathVariables; ++k) {
    const auto& values = ctx.store.eventcath(k);
    EXPECT_EQ(ctx.registry.YName(k), names[std::size_t(k - 1)]);
    // Counts the distinct values over the events only; the list has a spare entry at its end that
    // must not be counted as a value.
    EXPECT_EQ(std::set<std::uint8_t>(values.begin(), values.begin() + events).size(),
              counts[std::size_t(k - 1)])
        << k;
  }
  const gen::SpcFile feature = gen::speechFeatureFile(gen::sampleOptions());
  for (std::size_t e = 0; e < events; ++e) {
    const std::vector<float>& spectrum = feature.events[e].values[gen::sampleTextStreamIndex];
    // Only components 0 to 15 are compared, as the threshold of 15 limits what is read of the 33.
    // The tolerance grows with the value, and its fixed part of 1e-6 keeps values near zero from
    // needing an exact match.
    for (std::size_t j = 0; j <= std::size_t(ctx.store.nc); ++j)
      ASSERT_NEAR(ctx.store.vectList0.at(e, j), spectrum[j], 1e-5 * std::abs(spectrum[j]) + 1e-6)
          << e << " " << j;
  }
}

} // namespace
} // namespace tesmar::engine
