// Sizing a reading's event lists to the memory budget: the bisection and its log, the row length of the
// Output stream, and when the break point is set.
#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "errors/text_utils.hpp"
#include "reader/feature_reading.hpp"
#include "reader/memory_sizing.hpp"

namespace tesmar::reader {
namespace {

using errors::equStr;
using testing::DataReaderTest;

class MemorySizingTest : public DataReaderTest {
public:
  // The bytes the lists of `events` events of `components` reals hold with what is held already.
  std::uint64_t listBytes(std::uint64_t events, std::uint64_t components) {
    engine::MemoryPlan plan;
    engine::planEventLists(ctx, plan, events, components, true);
    return plan.totalAfter(ctx.memory, 1 << 20);
  }
  std::vector<std::string> log() const { return ctx.Form2.ListBox2.Items(); }

  // The header of a four-stream file of `events` events read, the stream numbered `stream` chosen.
  void readFour(std::uint32_t events, std::uint8_t stream) {
    writeFour(events);
    dr.rs.inpFile.open(spcPath());
    ASSERT_EQ(readHeader(ctx, dr.rs), HeaderRead::Read);
    dr.table.checkedStreamNbr = stream;
    const auto& numbers = header(dr).StreamsNbrs;
    dr.table.StreamIdx = std::uint8_t(std::find(numbers.begin(), numbers.end(), stream) - numbers.begin());
    ctx.Form2.ListBox2.clearItems();
    report.lines.clear();
  }
  void expectStreamQuestion() {
    platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
  }
  static std::string tryLine(int step, const char* mark, std::uint32_t b, std::uint32_t P, std::uint32_t a) {
    return equStr(std::to_string(step), 3) + mark + equStr(std::to_string(b), 10) +
           equStr(std::to_string(P), 10) + equStr(std::to_string(a), 10);
  }
  static std::vector<std::string> logHead(std::uint32_t t) {
    return {"Data RAM allocating process", " NRT|F    Bottom       mid        Up",
            "  0 - " + equStr("0", 10) + equStr(std::to_string(t), 10) + equStr(std::to_string(t), 10)};
  }
  std::string breakLine(std::uint32_t n) const {
    return "dataRAMallocator. Data reading (due to current choice at: \"&Events features>Break data reading "
           "at\") "
           "will be broken at " +
           std::to_string(n) + "-th slices.\r\nEnd.";
  }
};

// The example of a sample of 100 events of which 59 fit: every try, error 10 at the first only.
TEST_F(MemorySizingTest, TheBisectionLogsEveryTryAndFindsTheLargestCountThatFits) {
  ctx.store.nc = 15;
  platform.memory().setLimit(listBytes(59, 16));
  platform.dialogs().expectExact(DlgType::Plain, "Error10\r\nThe \"Out of memory\" error occured, because a "
                                                 "bite of the size of 6060 bytes (for registering of "
                                                 "100 events) is too big.\r\nNow we will try to find the "
                                                 "bigest reachable (due to this 32 bytes software) "
                                                 "bite in an iteration process.\r\nIt can at least give you "
                                                 "an estimate how to prepare adequate data sample");
  EXPECT_EQ(approx(dr, 100, 15), 59u);
  std::vector<std::string> expected = logHead(100);
  for (const std::string& l :
       {tryLine(1, "F:", 0, 50, 100), tryLine(2, "T:", 50, 75, 100), tryLine(3, "F:", 50, 62, 75),
        tryLine(4, "F:", 50, 56, 62), tryLine(5, "T:", 56, 59, 62), tryLine(6, "T:", 59, 60, 62),
        tryLine(7, "F:", 59, 59, 60), tryLine(8, "T:", 59, 59, 60)})
    expected.push_back(l);
  EXPECT_EQ(log(), expected);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_TRUE(report.lines[0].starts_with("Error10\r\n"));
  EXPECT_TRUE(report.lines[0].ends_with("adequate data sample\r\nend."));
}

TEST_F(MemorySizingTest, TheBisectionEnds) {
  struct Case {
    const char* what;
    std::uint32_t t;
    bool anyFits;
    std::uint32_t result;
    std::string lastLine;
  };
  const Case cases[] = {
      {"a sample that fits whole: one try", 100, true, 100, tryLine(1, "T:", 100, 100, 100)},
      {"no events at all", 0, true, 0, tryLine(1, "T:", 0, 0, 0)},
      {"not even one event fits", 100, false, 0, tryLine(7, "F:", 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctx.Form2.ListBox2.clearItems();
    platform.memory().setLimit(c.anyFits ? std::uint64_t(1) << 30 : 0);
    if (!c.anyFits)
      platform.dialogs().expect(DlgType::Plain, "Error10");
    EXPECT_EQ(approx(dr, c.t, 15), c.result);
    EXPECT_EQ(log().back(), c.lastLine);
    if (c.anyFits) {
      EXPECT_EQ(log().size(), 4u);
    }
  }
}

// The Output stream decides the rows: the signal's whole window, another stream's components 0..nc, nc cut
// to the stream's width but never raised.
TEST_F(MemorySizingTest, TheRowsFollowTheOutputStream) {
  struct Case {
    std::uint8_t stream;
    std::int32_t nc;
    std::int32_t ncAfter;
    std::size_t columns;
    const char* vectorsBox;
  };
  const Case cases[] = {{0, 15, 63, 65, "64"}, {1, 40, 32, 33, "33"}, {7, 10, 10, 11, "33"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stream));
    readFour(12, c.stream);
    ctx.store.nc = c.nc;
    expectStreamQuestion();
    ASSERT_TRUE(dataRAMallocator(dr));
    EXPECT_EQ(ctx.store.nc, c.ncAfter);
    EXPECT_EQ(ctx.form1.Edit1.Text(), std::to_string(c.ncAfter));
    EXPECT_EQ(ctx.form1.Edit35.Text(), c.vectorsBox);
    EXPECT_EQ(ctx.store.vectList0.cols(), c.columns);
    EXPECT_EQ(ctx.store.vectList0.rows(), 13u);
    EXPECT_EQ(ctx.store.vectList.rows(), 13u);
    EXPECT_EQ(ctx.store.F0Arr.size(), 13u);
    EXPECT_EQ(dr.run.target, 12u);
    EXPECT_TRUE(outputBox(ctx.Form2, c.stream).Checked());
    platform.dialogs().expect(DlgType::Plain, "No stream was chosen yet...");
    platform.user([&] { outputBox(ctx.Form2, c.stream).setChecked(false); });
  }
}

// The whole file fits: all its events are read and the break option stays as the user left it.
TEST_F(MemorySizingTest, ASampleThatFitsIsReadWholeAndTheBreakStaysOff) {
  readFour(20, 1);
  expectStreamQuestion();
  ASSERT_TRUE(dataRAMallocator(dr));
  EXPECT_EQ(dr.run.target, 20u);
  EXPECT_FALSE(ctx.form1.CheckBox36.Checked());
  EXPECT_FALSE(ctx.Form2.Label44.Visible());
  EXPECT_TRUE(report.lines.empty());
  EXPECT_EQ(ctx.store.wholeEventNbr, 20u);
  EXPECT_EQ(ctx.form1.Label39.Caption(), std::to_string(20 * (4 * 15 + 8)));
  const std::vector<std::string> lines = log();
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"It can  be read up to 20 events.",
                                            "This data sample contains 21events, its size =1200 bytes,",
                                            "i.e. 2^10.2288186904959"}));
}

TEST_F(MemorySizingTest, WhenMemoryCutsTheSampleTheBreakPointIsWhatFitsWithItsReportLine) {
  readFour(20, 1);
  platform.memory().setLimit(listBytes(13, 16));
  expectStreamQuestion();
  platform.dialogs().expect(DlgType::Plain, "Error10");
  ASSERT_TRUE(dataRAMallocator(dr));
  EXPECT_EQ(dr.run.target, 13u);
  EXPECT_EQ(ctx.input.BreakReadingPoint, 13);
  EXPECT_TRUE(ctx.form1.CheckBox36.Checked());
  EXPECT_EQ(ctx.form1.Edit29.Text(), "13");
  EXPECT_TRUE(ctx.Form2.Label44.Visible());
  EXPECT_EQ(ctx.Form2.Label44.Caption() + "\r\nEnd.", breakLine(13));
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[1], breakLine(13));
  EXPECT_EQ(ctx.store.vectList0.rows(), 14u);

  // sized again (another Output stream of the same width): the same events, no event lost each time
  report.lines.clear();
  ASSERT_TRUE(dataRAMallocator(dr));
  EXPECT_EQ(dr.run.target, 13u);
  EXPECT_EQ(ctx.input.BreakReadingPoint, 13);
  EXPECT_TRUE(report.lines.empty());
}

// The user's break point: the events up to it, at least one.
TEST_F(MemorySizingTest, TheUsersBreakPointReadsAtLeastOneEvent) {
  const std::pair<std::int32_t, std::uint32_t> cases[] = {{5, 5}, {0, 1}, {-3, 1}, {50, 20}};
  for (auto [breakPoint, target] : cases) {
    SCOPED_TRACE(breakPoint);
    readFour(20, 1);
    ctx.form1.CheckBox36.setChecked(true);
    ctx.input.BreakReadingPoint = breakPoint;
    if (breakPoint == 5)
      expectStreamQuestion();
    ASSERT_TRUE(dataRAMallocator(dr));
    EXPECT_EQ(dr.run.target, target);
    EXPECT_EQ(ctx.input.BreakReadingPoint, breakPoint);
    EXPECT_TRUE(report.lines.empty());
  }
}

TEST_F(MemorySizingTest, WhenNotEvenOneEventFitsTheReadingCannotGoOn) {
  readFour(20, 1);
  platform.memory().setLimit(0);
  expectStreamQuestion();
  platform.dialogs().expect(DlgType::Plain, "Error10");
  platform.dialogs().expect(DlgType::Plain, "0 events fit");
  EXPECT_FALSE(dataRAMallocator(dr));
  EXPECT_TRUE(report.lines.back().find("0 events fit") != std::string::npos);
}

// The lists that fitted in the search no longer fit when they are sized (the memory shrank meanwhile): half
// the sample is tried, with both messages in the report.
TEST_F(MemorySizingTest, ListsThatNoLongerFitTakeHalfTheSample) {
  readFour(20, 1);
  const std::uint64_t half = listBytes(10, 16);
  std::function<void()> shrink = [&] {
    if (log().size() >= 4)
      platform.memory().setLimit(half);
    else
      platform.atPump(1, shrink);
  };
  platform.atPump(1, shrink);
  expectStreamQuestion();
  platform.dialogs().expectExact(
      DlgType::Plain, "dataRAMallocator\r\nToo much events! We will try 2-times smaller sample, i.e. 11 "
                      "instead of 21");
  ASSERT_TRUE(dataRAMallocator(dr));
  EXPECT_EQ(dr.run.target, 10u);
  EXPECT_EQ(ctx.store.vectList0.rows(), 11u);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0],
            "dataRAMallocator\r\nToo much events! We will try 2-times smaller sample, i.e. 11 "
            "instead of 21\r\nend.");
  EXPECT_EQ(report.lines[1], breakLine(10));

  // and when half does not fit either, nothing is read
  platform.memory().setLimit(0);
  platform.dialogs().expect(DlgType::Plain, "Error10");
  platform.dialogs().expect(DlgType::Plain, "0 events fit");
  EXPECT_FALSE(dataRAMallocator(dr));
}

} // namespace
} // namespace tesmar::reader
