/*
 * Pins down the text helpers: padding, ampersand removal, cutting to 255 characters, and the call
 * chain that starts at a button and grows by names. The chain is passed along as a plain string,
 * each step appending to the result of the one before.
 */
#include "errors/text_utils.hpp"

#include "forms/ui_context.hpp"
#include "support/headless_test.hpp"

namespace tesmar::errors {
namespace {

TEST(TextUtils, EquStrPadsOnTheLeftOnly) {
  EXPECT_EQ(equStr("12", 5), "   12");
  EXPECT_EQ(equStr("123456", 5), "123456");
  EXPECT_EQ(equStr("", 2), "  ");
  EXPECT_EQ(equStr("abc", 0), "abc");
}

// A run of ampersands loses one: a single mark vanishes, two leave one, and in "&&&x" three leave
// two.
TEST(TextUtils, DelAmpersDropsSingleMarksAndHalvesDoubleOnes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&Set-picking && processing methods", "Set-picking & processing methods"},
      {"Print&outs", "Printouts"},
      {"&&&x", "&&x"},
      {"end&", "end"},
      {"&Options\\&Parameters\\Number of groups", "Options\\Parameters\\Number of groups"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(delAmpers(c.in), c.out) << c.in;
}

TEST(TextUtils, DelAmpersTakesTextsOfAnyLength) {
  std::string long_(70000, 'a');
  EXPECT_EQ(delAmpers(long_ + "&b"), long_ + "b");
}

TEST(TextUtils, ShortTextKeepsTheFirst255Characters) {
  std::string s(300, 'x');
  // Index 254 is the 255th character, so the y must survive as the last one.
  s[254] = 'y';
  EXPECT_EQ(shortText(s), std::string(254, 'x') + "y");
  EXPECT_EQ(shortText("abc"), "abc");
}

class CallChain : public testing::HeadlessTest {};

TEST_F(CallChain, StartsAtAButtonAndGrowsByNames) {
  UiContext ui(platform);
  std::string chain = buttonChain("Tform1.Button12Click", ui.form1.Button12);
  EXPECT_EQ(chain, ">Tform1.Button12Click=\"Start quantization\"");
  chain = callChainAdd(chain, "Action");
  EXPECT_EQ(saveDialogTitle(chain, "Report file saving path"),
            ">Tform1.Button12Click=\"Start quantization\">Action>\"Report file saving path\"");
}

} // namespace
} // namespace tesmar::errors
