// The report block of the two check-state codes, pinned byte for byte.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "reader/check_states_block.hpp"
#include "reader_fixture.hpp"

namespace tesmar::reader {
namespace {

using testing::ReaderTest;

// A golden file of tests/reader/data.
std::string golden(const std::string& name) {
  std::ifstream in(std::filesystem::path(TESMAR_READER_DATA) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Out: the first box and the CCR bundle 3; standardize: the first and third boxes.
TEST_F(ReaderTest, TheCheckStatesBlockIsPinned) {
  OutNormCheckBoxesStates(ctx, 0x0005, 0x6001);
  const std::string expected = golden("check_states_block.txt");
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(report.bytes, expected);
  EXPECT_EQ(report.flushes, 1);
}

TEST_F(ReaderTest, TheStatesLinesFollowTheCodesBitByBit) {
  OutNormCheckBoxesStates(ctx, 0x3FFF, 0x1FFF);
  ASSERT_EQ(report.lines.size(), 11u);
  std::string allT;
  for (int i = 0; i < 14; ++i)
    allT += "     T";
  EXPECT_EQ(report.lines[7],
            "Out Checks states:        " + allT.substr(0, std::size_t(13) * 6) + "     -     0");
  EXPECT_EQ(report.lines[9], "Standardize Checks states:" + allT + "     -");
}

TEST_F(ReaderTest, NothingIsWrittenWhileTheReportIsClosed) {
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
} // namespace tesmar::reader
