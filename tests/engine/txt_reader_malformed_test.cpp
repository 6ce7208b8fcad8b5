// Each malformed text events file: what is shown, whether the input stays usable, and what is stored.
#include <functional>

#include <gtest/gtest.h>

#include "txt_reader_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TxtReaderTest;

// Two rows of three components, three events announced.
gen::TxtFile twoRows() {
  return gen::simpleFile(3, 3, {"aaaa", "bbbb"});
}

std::string rendered(const std::function<void(gen::TxtFile&)>& change) {
  gen::TxtFile f = twoRows();
  change(f);
  return gen::render(f);
}

// A header that does not read: the format message, no count, and the reading refuses with the message again.
TEST_F(TxtReaderTest, AFailedHeaderLeavesNothingToReadBy) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"no count line", "Events\r\n12\r\n3\r\n100\r\nphon\r\n"},
      {"count beyond 32 bits", rendered([](auto& f) { f.countLine = "4294967296 events"; })},
      {"count 0", rendered([](auto& f) { f.countLine = "0 events"; })},
      {"vector size missing", "3 events\r\n"},
      {"vector size not an integer", rendered([](auto& f) { f.sizeLine = "13.0"; })},
      {"vector size a word", rendered([](auto& f) { f.sizeLine = "x"; })},
      {"vector size 0", rendered([](auto& f) { f.sizeLine = "0"; })},
      {"vector size negative", rendered([](auto& f) { f.sizeLine = "-3"; })},
      {"vector size 32769", rendered([](auto& f) { f.sizeLine = "32769"; })},
      {"vector size 70000", rendered([](auto& f) { f.sizeLine = "70000"; })},
      {"value range missing", "3 events\r\n3\r\n"},
      {"value range not an integer", rendered([](auto& f) { f.rangeLine = "1.5"; })},
      {"value range beyond 16 bits", rendered([](auto& f) { f.rangeLine = "40000"; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.bytes);
    ctx.store.nc = 2;
    report.lines.clear();
    expectFormatError();
    EXPECT_EQ(header(), 0u);
    EXPECT_FALSE(ctx.txt.headerValid);
    expectFormatError();
    read();
    EXPECT_EQ(ctx.store.readEventNbr, 0u);
    EXPECT_TRUE(ctx.store.vectList0.empty());    // nothing was sized
    for (const std::string& line : report.lines) // the messages' copies, the header's line, no reading's line
      EXPECT_TRUE(line.starts_with("Error 100.") || line == "Wave file - does not apply here") << line;
    EXPECT_EQ(platform.dialogs().pending(), 0u);
  }
}

TEST_F(TxtReaderTest, TheVectorSizeIsCheckedBeforeTheClampMessage) {
  open(rendered([](auto& f) { f.sizeLine = "0"; }));
  ctx.store.nc = 15;
  expectFormatError(); // and no message about the threshold
  header();
  EXPECT_EQ(ctx.store.nc, 15);
}

// Files whose rows run out: one message, and the reading ends with the events read so far.
TEST_F(TxtReaderTest, AFileWithoutRowsEndsTheReadingWithOneMessage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::array<std::string, 4> names;
  };
  const Case cases[] = {
      {"header line missing", "3 events\r\n3\r\n100", {"Y1", "Y2", "Y3", "Y4"}},
      {"no rows", rendered([](auto& f) { f.rows.clear(); }), {"phon", "person", "gender", "age"}},
      {"only blank lines after the header",
       rendered([](auto& f) {
         f.rows.clear();
         f.beforeRows = {"", " \t ", ""};
       }),
       {"phon", "person", "gender", "age"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.bytes);
    ctx.store.nc = 2;
    ctx.input.stopReading = false;
    EXPECT_EQ(header(), 3u);
    EXPECT_EQ(ctx.registry.YName(1), c.names[0]);
    EXPECT_EQ(ctx.registry.YName(4), c.names[3]);
    expectFormatError();
    read();
    EXPECT_EQ(ctx.store.readEventNbr, 0u);
    EXPECT_EQ(report.lines.back(), "0 vectors of 3 was read.");
    EXPECT_EQ(platform.dialogs().pending(), 0u);
  }
}

// Rows that never complete an event, the end of the file coming first: one message, as for a file without
// rows, and no event counted that was never read.
TEST_F(TxtReaderTest, RowsThatNeverCompleteAnEventEndTheReadingWithOneMessage) {
  const std::string intro = "3 events\r\n3\r\n100\r\nphon person gender age\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"the only row short", rendered([](auto& f) {
         f.rows = {gen::row("aaaa", {"1.1", "1.2"})};
       })},
      {"the only row short, no line end", rendered([](auto& f) {
         f.rows = {gen::row("aaaa", {"1.1", "1.2"})};
         f.finalEol = false;
       })},
      {"the only row short, blank lines after it", rendered([](auto& f) {
         f.rows = {gen::row("aaaa", {"1.1", "1.2"})};
         f.rows[0].tail = "\r\n \t\r\n";
       })},
      {"the only row ends in its categories", intro + "a b\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.bytes);
    ctx.store.nc = 2;
    ctx.input.stopReading = false;
    report.lines.clear();
    EXPECT_EQ(header(), 3u);
    expectFormatError();
    read();
    EXPECT_EQ(ctx.store.readEventNbr, 0u);
    EXPECT_EQ(report.lines.back(), "0 vectors of 3 was read.");
    EXPECT_EQ(platform.dialogs().pending(), 0u);
  }
}

// A failure inside a row: one message for the row, the event keeps what was read (the components after the
// failure keep the previous event's values), and the rest of the line is not read as the next event.
TEST_F(TxtReaderTest, ABadRowIsReportedAndItsLineSkipped) {
  struct Case {
    const char* what;
    std::function<void(gen::TxtFile&)> change;
    int messages;
    std::vector<std::string> cats;
    std::vector<std::vector<float>> vects;
  };
  const std::vector<float> row1{1.1f, 1.2f, 1.3f};
  const std::vector<float> row2{2.1f, 2.2f, 2.3f};
  auto badSecond = [](const std::string& token) {
    return [token](gen::TxtFile& f) { f.rows[1].comps = {"2.1", token, "2.3", "2.4"}; };
  };
  const std::vector<float> kept{2.1f, 1.2f, 1.3f};
  const Case cases[] = {
      {"a word", badSecond("abc"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"a decimal comma", badSecond("1,5"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"two points", badSecond("1.2.3"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"hexadecimal", badSecond("0x10"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"infinity", badSecond("inf"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"not a number", badSecond("nan"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"two signs", badSecond("--1"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"beyond the 32-bit range", badSecond("1e39"), 1, {"aaaa", "bbbb", "aaaa"}, {row1, kept, row1}},
      {"truncated last row",
       [](gen::TxtFile& f) {
         f.rows[1].comps = {"2.1"};
         f.finalEol = false;
         f.countLine = "2 x";
       },
       1,
       {"aaaa", "bbbb"},
       {row1, kept}},
      {"a value of two characters",
       [](gen::TxtFile& f) {
         f.rows[1] = gen::row("abcd", {"e", "2.1", "2.2", "2.3"});
         f.rows[1].catSep = "";
         f.rows[1].cats = {'a', 'b', 'c', 'd'};
         f.rows[1].compSep = " ";
       },
       1,
       {"aaaa", "abcd", "aaaa"},
       {row1, row1, row1}},
      {"a row too short before a row of letters",
       [](gen::TxtFile& f) {
         f.rows[0].comps = {"1.1", "1.2"};
         f.countLine = "2 x";
       },
       2, // each event fails on the next row's first category
       {"aaaa", "aaaa"},
       {{1.1f, 1.2f, 0.0f}, {1.1f, 1.2f, 0.0f}}},
      {"tiny values",
       [](gen::TxtFile& f) {
         f.rows[1].comps = {"1e-50", "2.2", "2.3"};
       },
       0,
       {"aaaa", "bbbb", "aaaa"},
       {row1, {0.0f, 2.2f, 2.3f}, row1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gen::TxtFile f = twoRows();
    c.change(f);
    open(f);
    ctx.store.nc = 2;
    ctx.store.dataRecord.vect.assign(4, 0.0f);
    std::uint32_t n = header();
    ASSERT_EQ(n, c.cats.size());
    for (int m = 0; m < c.messages; ++m)
      expectFormatError();
    read();
    ASSERT_EQ(ctx.store.readEventNbr, n);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(cats(i), c.cats[i]) << "event " << i;
      EXPECT_EQ(stored(ctx.store.vectList0, i), c.vects[i]) << "event " << i;
    }
    EXPECT_EQ(platform.dialogs().pending(), 0u);
  }
}

} // namespace
} // namespace tesmar::engine
