// The report block of the two check-state codes, pinned byte for byte.
#include <gtest/gtest.h>

#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/check_states_block.hpp"
#include "run/report/report_file.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::matchesGolden;

class CheckStatesTest : public testing::RunTest {
public:
  CheckStatesTest() {
    testing::nameFiles(ctx);
    OpenReportFile(ctx, ">test");
  }

  // What the report file holds after its header, without closing it: the block flushes itself.
  std::string onDisk() {
    const std::string text = testing::readBytes("report.txt");
    std::size_t at = 0;
    for (int line = 0; line < 6; ++line)
      at = text.find("\r\n", at) + 2;
    return text.substr(at);
  }
};

// Out: the first box and the CCR bundle 3; standardize: the first and third boxes.
TEST_F(CheckStatesTest, TheCheckStatesBlockIsPinned) {
  OutNormCheckBoxesStates(ctx, 0x0005, 0x6001);
  EXPECT_TRUE(matchesGolden(onDisk(), "check_states_block.txt"));
}

TEST_F(CheckStatesTest, TheStatesLinesFollowTheCodesBitByBit) {
  OutNormCheckBoxesStates(ctx, 0x3FFF, 0x1FFF);
  const std::vector<std::string> lines = testing::reportLines(onDisk());
  ASSERT_EQ(lines.size(), 16u); // some of the eleven lines hold line breaks
  std::string allT;
  for (int i = 0; i < 14; ++i)
    allT += "     T";
  EXPECT_EQ(lines[11], "Out Checks states:        " + allT.substr(0, std::size_t(13) * 6) + "     -     0");
  EXPECT_EQ(lines[13], "Standardize Checks states:" + allT + "     -");
}

TEST_F(CheckStatesTest, NothingIsWrittenWhileTheReportIsClosed) {
  closeReport(ctx);
  OutNormCheckBoxesStates(ctx, 1, 1);
  EXPECT_EQ(onDisk(), "");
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
