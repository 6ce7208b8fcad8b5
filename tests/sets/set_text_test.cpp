/*
 * Checks the way from a set to its text and back. The writer puts members in rising order between
 * brackets, with runs as first..last. The parser cleans the string it is given in place, then
 * returns a set just long enough for its largest number, or reports a fault in a dialog and
 * returns a set without members. Tables fix single cases of each direction, and the last tests
 * feed the writer's text to the parser and compare the results.
 */
#include "sets/set_text.hpp"

#include <random>
#include <utility>
#include <vector>

#include "support/headless_test.hpp"

namespace tesmar::sets {
namespace {

class SetText : public testing::HeadlessTest {};

// Each member goes in as a range of one, which needs no dialogs. The length in bytes is chosen
// apart from the members, so a set may have empty bytes at its end.
TarrSet of(std::size_t length, std::initializer_list<std::uint32_t> members) {
  TarrSet s(length);
  for (auto m : members)
    includeRange(s, m, m);
  return s;
}

TEST_F(SetText, WriterListsMembersAndRuns) {
  struct Case {
    TarrSet set;
    const char* text;
  } cases[] = {
      {of(2, {1, 2, 3, 5, 7, 8}), "[1..3,5,7..8]"},
      {of(1, {3, 4}), "[3..4]"},
      {of(1, {0}), "[0]"},
      {of(3, {}), "[]"},
      {of(3, {7, 8, 9, 23}), "[7..9,23]"},
      {of(2, {0, 2, 4, 15}), "[0,2,4,15]"},
      {of(5, {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30}),
       "[3..28,30]"},
      {of(4, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}), "[7..23]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MegaSetConstructorReconstruction(c.set), c.text);
}

// The writer passes over whole 8-byte words without members or of members that go on a run: runs that
// start, end or break at a word's border and single members after empty words are written the same.
TEST_F(SetText, WriterPassesWholeWords) {
  // Lengths of 40 and 16 bytes are whole words, while 17 leaves one byte after the last word. In
  // 0..63,65 the run ends exactly at a word's border, and the missing 64 must keep 65 apart from
  // it.
  struct Case {
    std::size_t length;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    const char* text;
  } cases[] = {
      {40, {{5, 130}}, "[5..130]"},
      {40, {{64, 127}}, "[64..127]"},
      {40, {{0, 63}, {65, 65}}, "[0..63,65]"},
      {40, {{300, 300}}, "[300]"},
      {40, {{63, 64}, {256, 319}}, "[63..64,256..319]"},
      {16, {{1, 127}}, "[1..127]"},
      {17, {{0, 135}}, "[0..135]"},
  };
  for (const auto& c : cases) {
    TarrSet s(c.length);
    for (auto [lo, hi] : c.runs)
      includeRange(s, lo, hi);
    EXPECT_EQ(MegaSetConstructorReconstruction(s), c.text);
  }
}

// An empty message means no dialog is scripted, so one that appears fails the case.
constexpr const char* noMessage = "";

TEST_F(SetText, ParserCleansRepairsAndReads) {
  struct Case {
    const char* input;
    const char* set; // the writer's text of the result
    // The largest number divided by 8, plus 1: 12 gives 2 bytes, 20 gives 3 and 255 gives 32.
    // Without a number it is one byte.
    std::size_t length;
    // What the parser leaves in its argument. Characters other than digits, commas and dots are
    // dropped, so "1 2" becomes 12 and "-5" becomes 5. A single dot between two digits is doubled,
    // but in "1.5.7" only the first one.
    const char* cleaned;
    const char* message;
  } cases[] = {
      {"[0..7]", "[0..7]", 1, "0..7", noMessage},
      {"1,2,5..3", "[1..5]", 1, "1,2,5..3", noMessage},
      {"0..255", "[0..255]", 32, "0..255", noMessage},
      {"", "[]", 1, "", noMessage},
      {"abc", "[]", 1, "", noMessage},
      {"[]", "[]", 1, "", noMessage},
      {"1.5", "[1..5]", 1, "1..5", noMessage},
      {"1.", "[1]", 1, "1.", noMessage},
      {"1..", "[1]", 1, "1..", noMessage},
      {"1,2,", "[1..2]", 1, "1,2,", noMessage},
      {"1 2", "[12]", 2, "12", noMessage},
      {"-5", "[5]", 1, "5", noMessage},
      {"x[3, 10..12]y", "[3,10..12]", 2, "3,10..12", noMessage},
      {"20..16", "[16..20]", 3, "20..16", noMessage},
      {"1,,2", "[]", 1, "1,,2",
       "Procedure \"MegaSetConstructor\" error: Here \"1,,\" Comma can follow digits only! (now it follows "
       "the "
       "\",\")"},
      {"1..,2", "[]", 1, "1..,2",
       "Procedure \"MegaSetConstructor\" error: Here \"1..,\" Comma can follow digits only! (now it follows "
       "the "
       "\".\")"},
      {"1..3..5", "[]", 1, "1..3..5",
       "MegaSetConstructor error: Only digit or comma  is allowed here or too much dots, i.e. \"1..3.\"! You "
       "have "
       "written the \".\""},
      {"1.5.7", "[]", 1, "1..5.7",
       "MegaSetConstructor error: Only digit or comma  is allowed here or too much dots, i.e. \"1..5.\"! You "
       "have "
       "written the \".\""},
      {"1,.5", "[]", 1, "1,.5",
       "MegaSetConstructor error: Only digit is allowed here, i.e. \"1,.\"! You have written the \".\""},
      // After a fault the empty result keeps the capacity of the largest number written.
      {"9..12..50", "[]", 7, "9..12..50",
       "MegaSetConstructor error: Only digit or comma  is allowed here or too much dots, i.e. \"9..12.\"! "
       "You have "
       "written the \".\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    if (*c.message)
      platform.dialogs().expectExact(DlgType::Plain, c.message);
    // A fresh string for each case, since the parser rewrites it.
    std::string s1 = c.input;
    TarrSet result = MegaSetConstructor(platform.dialogs(), s1);
    EXPECT_EQ(MegaSetConstructorReconstruction(result), c.set);
    EXPECT_EQ(result.length(), c.length);
    EXPECT_EQ(s1, c.cleaned);
  }
}

// The number is above 4294967295, the largest of 32 bits. This ends in an exception, while
// misplaced commas and dots end in a message and an empty set.
TEST_F(SetText, ANumberBeyond32BitsIsAConversionError) {
  std::string s1 = "1,99999999999";
  EXPECT_THROW(MegaSetConstructor(platform.dialogs(), s1), ConvertError);
}

// A range of millions of members is read and written back whole; the writer goes over its bytes, not its
// members one by one.
TEST_F(SetText, ALongRangeIsReadAndWrittenBack) {
  // The missing 60000001 makes the writer end the long run and start again for the last member.
  std::string s1 = "5..60000000,60000002";
  const TarrSet set = MegaSetConstructor(platform.dialogs(), s1);
  EXPECT_EQ(MegaSetConstructorReconstruction(set), "[5..60000000,60000002]");
}

TEST_F(SetText, LongTextsAreReadToTheirEnd) {
  // 76 bytes is just what the parser gives for a largest member of 600, since 600 / 8 + 1 = 76.
  // The sets can therefore be compared whole, length included.
  TarrSet evens(76);
  for (std::uint32_t m = 0; m <= 600; m += 2)
    includeRange(evens, m, m);
  std::string text = MegaSetConstructorReconstruction(evens);
  ASSERT_GT(text.size(), 1000u);
  std::string s1 = text;
  EXPECT_EQ(MegaSetConstructor(platform.dialogs(), s1), evens);
}

TEST_F(SetText, RandomSetsSurviveARoundTrip) {
  std::mt19937 rng(1250);
  for (int round = 0; round < 300; ++round) {
    std::size_t length = 1 + rng() % 300;
    // With density 1 a run has 1 to 4 members and the gap after it 1 to 64 places; with density 8
    // they are 1 to 32 members and 1 to 8 places.
    unsigned density = 1 + rng() % 8; // sparse sets and sets of long runs
    TarrSet s(length);
    std::uint32_t m = rng() % 16;
    while (m < 8 * length) {
      // Counts the members after the first and is cut at the last place of the set, so that
      // includeRange does not throw.
      std::uint32_t run = std::min<std::uint32_t>(rng() % (4 * density), std::uint32_t(8 * length - 1 - m));
      includeRange(s, m, m + run);
      // The 2 leaves at least one free place after a run, so neighbouring runs do not merge.
      m += run + 2 + rng() % (64 / density);
    }
    std::string text = MegaSetConstructorReconstruction(s);
    std::string s1 = text;
    TarrSet back = MegaSetConstructor(platform.dialogs(), s1);
    // Only the brackets are removed from the writer's text. An empty set gives "[]", which leaves
    // an empty string.
    EXPECT_EQ(s1, text.substr(1, text.size() - 2));
    EXPECT_EQ(MegaSetConstructorReconstruction(back), text);
    // The parser sizes the set to its largest member, so only the members are compared.
    TarrSet common;
    MegaSetInterSection(s, back, common);
    // When the common part has as many members as each of the two sets, neither has a member that
    // the other lacks.
    EXPECT_EQ(cardMegaSet(common), cardMegaSet(s));
    EXPECT_EQ(cardMegaSet(back), cardMegaSet(s));
  }
}

} // namespace
} // namespace tesmar::sets
