// The catalogue of malformed and unusual files: each named change of a valid file, the messages it shows
// (whole, in order), whether the header is read, refused or ends the program, and what the reader holds.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "gen/speech_feature_file.hpp"
#include "reader/header_decoders.hpp"
#include "reader_fixture.hpp"

namespace tesmar::reader {
namespace {

using testing::ReaderTest;

enum class Outcome { Read, Refused, Halt };

// Bases: four streams of a 64-sample window (records of 540 bytes, a header of 4320) with six events; the
// single stream of a 4-sample window; three streams of a 5-sample window (records of 48 bytes).
gen::SpcFile base(std::string_view name) {
  gen::SpeechFileOptions o = name == "tiny" ? gen::tinyProfile() : gen::fourStreamProfile();
  if (name == "four") {
    o.events = 6;
  } else if (name == "narrow") {
    o.d_count = 5;
    o.streams = {1, 3, 7};
    o.events = 5;
  }
  return gen::speechFeatureFile(o);
}

struct Case {
  std::string_view change; // a named change of the generator, or "" for the base as it is
  std::string_view base;
  Outcome outcome;
  std::vector<std::string> messages; // "{file}" stands for the file's path
  std::function<void(const FeatureHeader&)> check = nullptr;
  // After a read header: the events read before the first failing record, and that record's message.
  std::optional<std::uint32_t> events = std::nullopt;
  std::string endMessage =
      "Incapable reading, break at -1-th stream. Probably end of file has been encountered";
};

std::string setsCut(std::string_view set, int width) {
  return "signal streams were too short (i.e. the windows width=" + std::to_string(width) +
         " was too narrow) to encode all cathegories values sets; it was broken at decoding of the \"" +
         std::string(set) + "\" stage";
}

std::string noColour(std::string_view name) {
  return "Streams are too short to encode the streams colors. We accept black for the \"" +
         std::string(name) + "\" stream plot instead.";
}

std::string notANumber(std::string_view number, std::string_view name) {
  return "Error, proc. \"dataProcess\".\r\nThe \"" + std::string(number) + "\" in the string name \"" +
         std::string(name) +
         "\" is not a number; correct it in the \"Fathomer\" program (turn to the author)!\r\nProcedure "
         "will be exited now";
}

std::string replaced(std::string text, const std::string& file) {
  const std::string place = "{file}";
  for (std::size_t at; (at = text.find(place)) != std::string::npos;)
    text.replace(at, place.size(), file);
  return text;
}

// clang-format off
std::vector<Case> cases() {
  return {
      {"", "four", Outcome::Read, {}, nullptr, 6},
      {"empty", "four", Outcome::Refused,
       {"The file \"{file}\" is not a feature file: it holds 0 bytes, too few for the first item of a "
        "header.\r\nReading is stopped."}},
      {"first-item-cut", "four", Outcome::Refused,
       {"The file \"{file}\" is not a feature file: it holds 3 bytes, too few for the first item of a "
        "header.\r\nReading is stopped."}},
      {"header-cut", "four", Outcome::Refused,
       {"The file \"{file}\" is not a complete feature file: it holds 2160 bytes, while its header alone "
        "takes 4320 bytes (8 records of 540 bytes).\r\nReading is stopped."}},
      {"header-only", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.headerSliceNbr, 6u);
         EXPECT_EQ(h.sliceNbr, 0u);
       },
       0},
      {"streams-300", "four", Outcome::Halt,
       {"Improper number of streams - probably too high. It is equal to 300, however it can not exceed "
        "255.\r\nCheck data; program will be halted now."}},
      {"streams-0", "four", Outcome::Refused,
       {"The file \"{file}\" declares 0 streams per record, so it holds no data to read.\r\nReading is "
        "stopped."}},
      {"window-3", "four", Outcome::Refused,
       {"The file \"{file}\" declares a window width of 3 points; at least 4 are necessary to read its "
        "records.\r\nReading is stopped."}},
      {"rate-0", "four", Outcome::Refused,
       {"The file \"{file}\" declares a sampling rate of 0 Hz, so its time axes can not be "
        "computed.\r\nReading is stopped."}},
      {"count1-differs", "four", Outcome::Read,
       {"There is a difference between computed record size (=540) and this writed down as output data info "
        "(=544). It must be explained, turn to the author"},
       [](const FeatureHeader& h) { EXPECT_EQ(h.recSize, 544u); }, 6},
      // Shown once, though the names are decoded from the record's items as the first look at the file.
      {"count1-not-multiple-of-4", "four", Outcome::Read,
       {"There is a difference between computed record size (=540) and this writed down as output data info "
        "(=542). It must be explained, turn to the author",
        "Record size (=542) is not a multiplicity of 4, it is wrong value, because the output record is "
        "encoded as single type container"},
       nullptr, 6},
      {"names-double-zero", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.cathNamesArr, (TcathNamesArr{"a", "", "b", "c"}));
       },
       6},
      {"names-trailing-bytes", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.cathNamesArr, (TcathNamesArr{"ph", "pe", "ge", "ag"}));
       },
       6},
      {"stream-name-without-dot", "four", Outcome::Refused, {notANumber("", "7 Power Cepstrum")}},
      {"stream-number-word", "four", Outcome::Refused, {notANumber("x", "x. Foo")}},
      {"stream-number-signed", "four", Outcome::Refused, {notANumber("+3", "+3. Foo")}},
      {"stream-number-hex", "four", Outcome::Refused, {notANumber("$3", "$3. Foo")}},
      {"stream-number-300", "four", Outcome::Refused,
       {"Error, proc. \"dataProcess\".\r\nThe \"300\" in the string name \"300. Foo\" is not a stream "
        "number, which can not exceed 255; correct it in the \"Fathomer\" program (turn to the "
        "author)!\r\nProcedure will be exited now"}},
      {"stream-name-blanks-dollar", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.StreamsNbrs.back(), 3);
         EXPECT_TRUE(dollarCaption(h.StreamNamesArr.back()));
       },
       6},
      // Kept with its parameters, but not a stream that can be shown or chosen.
      {"stream-numbered-12", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.StreamsNbrs, (std::vector<std::uint8_t>{0, 1, 3, 12}));
         EXPECT_FALSE(knownStream(h.StreamsNbrs.back()));
         EXPECT_EQ(h.drawingsArr.back().rPanelNbr, 4);
       },
       6},
      {"streams-above-11", "four", Outcome::Refused,
       {"None of the 4 streams of the file \"{file}\" has a number from 0 to 11, so none of them can be "
        "shown or analysed.\r\nReading is stopped."}},
      {"stream-name-unterminated", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.StreamNamesArr.back(), "9. " + std::string(129, 'n')); // the whole block of 132
         EXPECT_EQ(h.StreamsNbrs.back(), 9);
       },
       6},
      {"path-unterminated", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.WaveFileDir, std::string(255, 'p'));
         EXPECT_EQ(h.cathFileDir, "corpus/s1.lab");
       },
       6},
      {"slices-0", "four", Outcome::Read,
       {"Number of slices is = 0. Probably The \"Fathomer\" program was closed incorrectly. The true "
        "number you will see after data will be read entirely"},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.headerSliceNbr, 0u);
         EXPECT_EQ(h.sliceNbr, 6u);
       },
       6},
      {"slices-beyond-file", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.headerSliceNbr, 13u);
         EXPECT_EQ(h.sliceNbr, 6u);
       },
       6},
      {"last-event-cut-in-item-0", "four", Outcome::Read, {},
       [](const FeatureHeader& h) { EXPECT_EQ(h.sliceNbr, 5u); }, 5},
      {"last-event-cut-in-stream-1", "four", Outcome::Read, {}, nullptr, 5,
       "Incapable reading, break at 1-th stream. Probably end of file has been encountered"},
      {"last-event-cut-in-f0", "four", Outcome::Read, {}, nullptr, 5,
       "Incapable reading, break at 4-th stream. Probably end of file has been encountered"},
      {"trailing-partial-item", "four", Outcome::Read, {},
       [](const FeatureHeader& h) { EXPECT_EQ(h.sliceNbr, 6u); }, 6},
      {"radio-200", "four", Outcome::Read, {},
       [](const FeatureHeader& h) { EXPECT_EQ(h.radioItemIndex, -1); }, 6},
      {"radio-7", "four", Outcome::Read, {},
       [](const FeatureHeader& h) { EXPECT_EQ(h.radioItemIndex, 3); }, 6},
      {"multimean-255", "four", Outcome::Read, {},
       [](const FeatureHeader& h) {
         ASSERT_EQ(h.frameNbrArr.size(), 259u);
         EXPECT_EQ(h.frameNbrArr[254], 255);
       },
       6},
      // 255 frame numbers need 64 items; a record of 6 holds 24 of them.
      {"multimean-255", "tiny", Outcome::Read,
       {noColour("1. PS"), setsCut("phonSet", 4), setsCut("personSet", 4), setsCut("genderSet", 4),
        setsCut("ageSet", 4),
        std::string("Some program structure error was encountered.\r\nOnly 6 of 255 average constant from ") +
            "entire list could be retrieved.\r\nTurn to the author"},
       [](const FeatureHeader& h) {
         EXPECT_EQ(h.frameNbrArr[23], 24);
         EXPECT_EQ(h.frameNbrArr[24], 0);
       },
       24},
      // Every stream of 3 items is drawn in black; a record of 12 items holds the first set and half the
      // second.
      {"", "narrow", Outcome::Read,
       {noColour("1. PS"), noColour("3. sPS"), noColour("7. $PC"), setsCut("personSet", 5),
        setsCut("genderSet", 5), setsCut("ageSet", 5)},
       [](const FeatureHeader& h) {
         for (const TdrawingsParam& p : h.drawingsArr) {
           EXPECT_EQ(p.chartColor, 0);
           EXPECT_NE(p.xrange, 0);
         }
         EXPECT_TRUE(h.headerSet(3).none());
       },
       5},
  };
}
// clang-format on

TEST_F(ReaderTest, EachMalformedOrUnusualFileGivesItsMessagesAndState) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.change) + " of " + std::string(c.base));
    gen::SpcFile f = base(c.base);
    if (!c.change.empty())
      f = gen::changed(std::move(f), c.change);
    open(f);
    report.lines.clear();
    for (const std::string& m : c.messages)
      expectMessage(replaced(m, file()));

    std::optional<HeaderRead> read;
    bool halted = false;
    try {
      read = readHeader(ctx, rs);
    } catch (const ProgramHalt&) {
      halted = true;
    }
    EXPECT_EQ(platform.dialogs().pending(), 0u);
    switch (c.outcome) {
    case Outcome::Halt:
      EXPECT_TRUE(halted);
      break;
    case Outcome::Refused:
      EXPECT_EQ(read, HeaderRead::Refused);
      EXPECT_FALSE(rs.inpFile.isOpen());
      // Only the window width line, which a file refused for its stream names has already written.
      for (const std::string& line : report.lines)
        EXPECT_EQ(line, "Spectrum windows width 64 points");
      break;
    case Outcome::Read: {
      ASSERT_EQ(read, HeaderRead::Read);
      const FeatureHeader& h = ctx.featureHeader;
      EXPECT_EQ(report.lines.size(), 1u);
      EXPECT_TRUE(std::any_of(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), knownStream));
      if (c.check)
        c.check(h);
      ASSERT_TRUE(c.events.has_value());
      EXPECT_LE(*c.events, h.sliceNbr);
      for (std::uint32_t e = 0; e < *c.events; ++e)
        ASSERT_TRUE(inputRecordFromFile(ctx, rs)) << "event " << e;
      expectMessage(c.endMessage);
      EXPECT_FALSE(inputRecordFromFile(ctx, rs));
      break;
    }
    }
    rs.inpFile.close();
  }
}

// A record that breaks off keeps the fields it read: the categories of a record cut inside its F0 item are
// the new ones, its F0 the previous event's.
TEST_F(ReaderTest, ARecordCutInsideItsF0ItemKeepsItsCategoriesAndThePreviousF0) {
  const gen::SpcFile f = gen::changed(base("four"), "last-event-cut-in-f0");
  open(f);
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  seekEvent(ctx.featureHeader, rs, 4);
  ASSERT_TRUE(inputRecordFromFile(ctx, rs));
  expectMessage("Incapable reading, break at 4-th stream. Probably end of file has been encountered");
  EXPECT_FALSE(inputRecordFromFile(ctx, rs));
  EXPECT_EQ(rs.inPutRecord.IsliceNbr, 5u);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(rs.inPutRecord.Icath(k), f.events[5].cats[std::size_t(k - 1)]);
  EXPECT_EQ(rs.inPutRecord.IF0, f.events[4].F0);
}

// The catalogue of changes is all in the table above, so none goes untested.
TEST(SpcChanges, EveryNamedChangeHasACase) {
  const std::vector<Case> table = cases();
  for (const gen::SpcChange& change : gen::spcChanges()) {
    const bool tested =
        std::any_of(table.begin(), table.end(), [&](const Case& c) { return c.change == change.name; });
    EXPECT_TRUE(tested || change.name == "window-2048") << change.name; // the round trip reads that one
  }
}

} // namespace
} // namespace tesmar::reader
