// The stream radio groups: a stream name's item, and the groups filled for each kind of input.
#include <gtest/gtest.h>

#include "main/session/stream_radio.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

// The number before the dot picks the item but is not its index: 2 gives 11, 8 gives 10. Blanks
// within the number are skipped, so " 1 1." counts as 11 and gives 6.
TEST(StreamRadio, ANameFindsTheItemOfItsNumber) {
  struct Case {
    const char* name;
    // Empty when the number is out of range, as 12 or -1, or when none stands before a dot.
    std::optional<std::uint8_t> item;
  } cases[] = {
      {"0. Original signal", 0},    {"1. Power spectrum (PS)", 1},  {"2. Phase", 11},
      {"8. Cepstrum", 10},          {" 1 1. Spectrum", 6},          {"11.  mmcPS", 6},
      {"12. Beyond", std::nullopt}, {"-1. Negative", std::nullopt}, {"Power spectrum", std::nullopt},
      {"x. Letters", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(radiogroupIdx(c.name), c.item) << c.name;
}

class StreamGroups : public ProgramTest {};

TEST_F(StreamGroups, AFeatureFileShowsItsStreamsAndSelectsTheChosenOne) {
  ctx.input.spc_txt = true;
  ctx.featureHeader.StreamNamesArr = {"0. Signal", "8. Cepstrum", "13. Unknown", "nameless"};
  ctx.featureHeader.StreamsNbrs = {0, 8, 13, 1};
  // A stream number, not an item index: stream 8 must select item 10 in both groups.
  ctx.input.chosenStream = 8;
  streamRadiodescr(ctx);
  EXPECT_EQ(f.RadioGroup2.Items()[0], "0. Signal");
  EXPECT_EQ(f.RadioGroup2.Items()[10], "8. Cepstrum");
  EXPECT_EQ(f.RadioGroup2.ItemIndex(), 10);
  EXPECT_EQ(f.RadioGroup2.Items()[6], "XXXXXX") << "a stream beyond 11 takes no item";
  EXPECT_EQ(f.RadioGroup8.ItemIndex(), 10);
  EXPECT_FALSE(f.RadioGroup2.Enabled());

  // The header still holds its four names, so this flag alone must make the second call clear the
  // selection and the items filled above.
  ctx.input.spc_txt = false;
  streamRadiodescr(ctx);
  EXPECT_EQ(f.RadioGroup2.ItemIndex(), -1);
  for (const std::string& item : f.RadioGroup2.Items())
    EXPECT_EQ(item, "XXXXXX");
}

} // namespace
} // namespace tesmar::mainwin::testing
