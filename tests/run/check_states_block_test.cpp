// The report block of the two check-state codes, pinned byte for byte.
#include <gtest/gtest.h>

#include "golden.hpp"
#include "run/check_states_block.hpp"
#include "support/headless_test.hpp"

namespace tesmar::run {
namespace {

using testing::matchesGolden;

// A report that records every byte written into it.
class RecordingReport : public errors::ReportCopy {
public:
  bool openForWriting() const override { return open; }
  bool fileExists() const override { return open; }
  void writeLine(std::string_view text) override {
    lines.emplace_back(text);
    bytes += std::string(text) + "\r\n";
  }
  void flush() override { ++flushes; }

  bool open = true;
  std::vector<std::string> lines;
  std::string bytes; // as the report file would hold them
  int flushes = 0;
};

class CheckStatesTest : public tesmar::testing::HeadlessTest {
public:
  CheckStatesTest() { ctx.catalogue.report = &report; }
  ErrorsContext ctx{platform};
  RecordingReport report;
};

// Out: the first box and the CCR bundle 3; standardize: the first and third boxes.
TEST_F(CheckStatesTest, TheCheckStatesBlockIsPinned) {
  OutNormCheckBoxesStates(ctx, 0x0005, 0x6001);
  EXPECT_TRUE(matchesGolden(report.bytes, "check_states_block.txt"));
  EXPECT_EQ(report.flushes, 1);
}

TEST_F(CheckStatesTest, TheStatesLinesFollowTheCodesBitByBit) {
  OutNormCheckBoxesStates(ctx, 0x3FFF, 0x1FFF);
  ASSERT_EQ(report.lines.size(), 11u);
  std::string allT;
  for (int i = 0; i < 14; ++i)
    allT += "     T";
  EXPECT_EQ(report.lines[7],
            "Out Checks states:        " + allT.substr(0, std::size_t(13) * 6) + "     -     0");
  EXPECT_EQ(report.lines[9], "Standardize Checks states:" + allT + "     -");
}

TEST_F(CheckStatesTest, NothingIsWrittenWhileTheReportIsClosed) {
  report.open = false;
  OutNormCheckBoxesStates(ctx, 1, 1);
  EXPECT_TRUE(report.bytes.empty());
  EXPECT_EQ(report.flushes, 0);
}

TEST(OutOnOff, TrueForASetBit) {
  EXPECT_EQ(outOnOff(0x6001, 0), 'T');
  EXPECT_EQ(outOnOff(0x6001, 1), 'F');
  EXPECT_EQ(outOnOff(0x6001, 13), 'T');
  EXPECT_EQ(outOnOff(0x6001, 15), 'F');
  EXPECT_EQ(outOnOff(0xFFFF, 16), 'F');
}

} // namespace
} // namespace tesmar::run
