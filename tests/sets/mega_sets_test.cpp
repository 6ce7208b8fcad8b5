/*
 * Checks the byte-backed sets: single members, ranges, union, intersection, difference, copying
 * and resizing. The first tests compare whole byte patterns, so they fix both the place of each
 * bit and the length of each result. The later ones build sets from runs and compare the fast
 * forms with plain lists collected through inMegaSet. Messages go to the scripted dialogs of the
 * headless platform, so a test that expects one must script it before the call, and an unscripted
 * one fails the test.
 */
#include "sets/mega_sets.hpp"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sets/set_text.hpp"
#include "support/headless_test.hpp"

namespace tesmar::sets {
namespace {

class MegaSets : public testing::HeadlessTest {
protected:
  // The length is in bytes, so each member must be below 8 * length. A larger one raises a message
  // that nothing scripted, unless the test has queued it.
  TarrSet make(std::size_t length, std::initializer_list<std::uint32_t> members) {
    TarrSet s(length);
    for (auto m : members)
      includeToMegaSet(platform.dialogs(), s, m);
    return s;
  }
  // Comparing these copies checks the length of a set along with its contents.
  static std::vector<std::uint8_t> bytes(const TarrSet& s) { return {s.bytes().begin(), s.bytes().end()}; }
};

TEST_F(MegaSets, MemberIIsBitIMod8OfByteIDiv8) {
  TarrSet s = make(3, {0, 9, 23, 12});
  // Member 0 is bit 0 of byte 0, 0x01. Members 9 and 12 are bits 1 and 4 of byte 1, 0x02 + 0x10 =
  // 0x12. Member 23 is bit 7 of byte 2, 0x80.
  EXPECT_EQ(bytes(s), (std::vector<std::uint8_t>{0x01, 0x12, 0x80}));
  EXPECT_TRUE(inMegaSet(12, s));
  EXPECT_FALSE(inMegaSet(13, s));
  EXPECT_FALSE(inMegaSet(24, s)); // beyond the last byte
  EXPECT_EQ(cardMegaSet(s), 4u);
  excludeFromMegaSet(9, s);
  excludeFromMegaSet(1000, s); // beyond the capacity: nothing happens
  EXPECT_EQ(bytes(s), (std::vector<std::uint8_t>{0x01, 0x10, 0x80}));
}

TEST_F(MegaSets, ANewSetIsOneZeroByteAndNoSetIsEmptyOfBytes) {
  EXPECT_EQ(bytes(TarrSet()), std::vector<std::uint8_t>{0});
  EXPECT_EQ(SetsState().InsertMegaSet, TarrSet());
  // A length of zero is refused both at construction and on resizing, so a set has at least one
  // byte.
  EXPECT_THROW(TarrSet(0), RangeError);
  TarrSet s;
  EXPECT_THROW(s.setLength(0), RangeError);
}

TEST_F(MegaSets, IncludingBeyondTheCapacityIsReportedAndChangesNothing) {
  TarrSet s = make(1, {3});
  // One byte has places 0 to 7, so 8 is the smallest number that does not fit.
  platform.dialogs().expectExact(
      DlgType::Plain, "Procedure \"IncludeToMegaSet\", program error.\r\nNumber 8 could not be included "
                      "to set because was too big (because of lack of the target container "
                      "capacity).\r\nNumbers should be<=7");
  includeToMegaSet(platform.dialogs(), s, 8);
  EXPECT_EQ(bytes(s), std::vector<std::uint8_t>{0x08});
}

TEST_F(MegaSets, EmptyingKeepsTheLength) {
  TarrSet s = make(4, {1, 30});
  emptyMegaSet(s);
  EXPECT_EQ(bytes(s), std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(cardMegaSet(s), 0u);
}

TEST_F(MegaSets, UnionIntersectionAndDifferenceSizeTheirResults) {
  TarrSet small = make(1, {1, 2, 7});
  TarrSet big = make(3, {2, 7, 20});
  TarrSet r;
  // The union takes the length of the longer operand in either order, the intersection that of the
  // shorter. The same r is used throughout, so it must also shrink from 3 bytes to 1.
  sumMegaSet(small, big, r);
  EXPECT_EQ(bytes(r), bytes(make(3, {1, 2, 7, 20})));
  sumMegaSet(big, small, r);
  EXPECT_EQ(r.length(), 3u);
  MegaSetInterSection(small, big, r);
  EXPECT_EQ(bytes(r), bytes(make(1, {2, 7})));
  MegaSetInterSection(big, small, r);
  EXPECT_EQ(r.length(), 1u);
  // A difference keeps the length of its first operand, even where the second is longer: 1 byte
  // for {1}, 3 bytes for {20}.
  EXPECT_EQ(bytes(diffMegaSet(small, big)), bytes(make(1, {1})));
  EXPECT_EQ(bytes(diffMegaSet(big, small)), bytes(make(3, {20})));
}

TEST_F(MegaSets, AResultMayBeOneOfItsOperands) {
  TarrSet a = make(1, {1, 2});
  TarrSet b = make(2, {2, 9});
  // The result is also the left operand and has to grow from 1 byte to 2, so its old members must
  // still be read correctly. The next call has the result as its right operand.
  sumMegaSet(a, b, a);
  EXPECT_EQ(bytes(a), bytes(make(2, {1, 2, 9})));
  MegaSetInterSection(a, b, b);
  EXPECT_EQ(bytes(b), bytes(make(2, {2, 9})));
}

TEST_F(MegaSets, CopyFillsTheDestinationsFirstBytesOnly) {
  TarrSet dest = make(3, {0, 17});
  // The one source byte replaces byte 0 whole, so member 0 goes and 5 comes, while 17 in byte 2
  // stays.
  copyMegaSet(platform.dialogs(), dest, make(1, {5}));
  EXPECT_EQ(bytes(dest), bytes(make(3, {5, 17}))); // the tail keeps its contents

  TarrSet shortDest = make(1, {});
  platform.dialogs().expectExact(DlgType::Plain,
                                 "MegaSetCopier: Set2 is of greater capacity than Set1, so, may be, not all "
                                 "components from the Set2 were copied to the Set1");
  // Member 12 lies in byte 1, which the destination lacks; the bytes that fit are copied in spite
  // of the message.
  copyMegaSet(platform.dialogs(), shortDest, make(2, {3, 12}));
  EXPECT_EQ(bytes(shortDest), bytes(make(1, {3})));
}

TEST_F(MegaSets, RangesMatchMemberByMemberInclusion) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::uint32_t a = rng() % 200, b = rng() % 200;
    std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    TarrSet byRange(26), byMember(26);
    // A member is put in before the range, so that includeRange is also seen to keep bits already
    // set. The ends stay below 200 and this member below 208, the capacity of 26 bytes.
    includeToMegaSet(platform.dialogs(), byRange, rng() % 208);
    byMember = byRange;
    includeRange(byRange, lo, hi);
    for (std::uint32_t i = lo; i <= hi; ++i)
      includeToMegaSet(platform.dialogs(), byMember, i);
    ASSERT_EQ(byRange, byMember) << lo << ".." << hi;
  }
  TarrSet s(1);
  // Place 8 is one past the end. A range that does not fit throws, where a single member that does
  // not fit gives a message.
  EXPECT_THROW(includeRange(s, 3, 8), RangeError);
}

// The plain forms, member by member, that the byte and word forms must equal.
std::vector<std::uint32_t> membersOf(const TarrSet& s) {
  std::vector<std::uint32_t> m;
  for (std::uint64_t i = 0; i < s.capacity(); ++i)
    if (inMegaSet(std::uint32_t(i), s))
      m.push_back(std::uint32_t(i));
  return m;
}

// From each k, e moves on while the next member is greater by one, and the run is then written at
// once: {1,2,3,5} gives [1..3,5]. A run of two is written as a range too. The comma depends on k
// because k is 0 only at the first run.
std::string plainText(const std::vector<std::uint32_t>& m) {
  std::string t = "[";
  for (std::size_t k = 0; k < m.size();) {
    std::size_t e = k;
    while (e + 1 < m.size() && m[e + 1] == m[e] + 1)
      ++e;
    t += (k ? "," : "") + std::to_string(m[k]) + (e > k ? ".." + std::to_string(m[e]) : "");
    k = e + 1;
  }
  return t + "]";
}

struct Runs {
  // In bytes, so the runs must end below 8 * length.
  std::size_t length;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs; // lo > hi: a range of no member
};

// Pairs with lo > hi are passed on as they are, so includeRange has to accept them and add
// nothing.
TarrSet ofRuns(const Runs& r) {
  TarrSet s(r.length);
  for (auto [lo, hi] : r.runs)
    includeRange(s, lo, hi);
  return s;
}

// Lengths of one byte, of a word, of words and a few bytes; runs of no, one and many members, starting and
// ending inside a byte, at a byte's or a word's border, and a member at the last place.
const std::vector<Runs> runCases = {
    {1, {}},
    {1, {{5, 4}}},
    {1, {{0, 0}}},
    {1, {{7, 7}}},
    {1, {{0, 7}}},
    {7, {{3, 50}}},
    {8, {{63, 63}}},
    {9, {{8, 15}, {64, 71}}},
    {9, {{0, 71}}},
    {17, {{1, 1}, {3, 3}, {62, 65}, {135, 135}}},
    {17, {{64, 127}, {129, 130}}},
    {40, {{300, 319}}},
    {40, {{5, 5}, {100, 260}, {319, 319}}},
};

TEST_F(MegaSets, ByteAndWordFormsEqualTheMemberByMemberOnes) {
  for (const Runs& a : runCases) {
    const TarrSet s = ofRuns(a);
    std::vector<std::uint32_t> expected;
    for (auto [lo, hi] : a.runs)
      for (std::uint32_t i = lo; i <= hi && lo <= hi; ++i)
        expected.push_back(i);
    // Sorted first, because unique drops only equal neighbours; the runs may then be listed in any
    // order or overlap.
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    SCOPED_TRACE(plainText(expected));
    EXPECT_EQ(membersOf(s), expected);
    EXPECT_EQ(cardMegaSet(s), expected.size());
    EXPECT_EQ(MegaSetConstructorReconstruction(s), plainText(expected));
    TarrSet emptied = s;
    emptyMegaSet(emptied);
    EXPECT_EQ(emptied, TarrSet(a.length));
    // Each set meets each other one in both orders, and itself, so operands of equal and of
    // different lengths are covered.
    for (const Runs& b : runCases) {
      const TarrSet t = ofRuns(b);
      std::vector<std::uint32_t> both, either, less;
      // Goes to the end of the longer set; past the end of the shorter one inMegaSet answers
      // false, as the expected lists need.
      for (std::uint64_t i = 0; i < std::max(s.capacity(), t.capacity()); ++i) {
        const bool x = inMegaSet(std::uint32_t(i), s), y = inMegaSet(std::uint32_t(i), t);
        if (x && y)
          both.push_back(std::uint32_t(i));
        if (x || y)
          either.push_back(std::uint32_t(i));
        if (x && !y)
          less.push_back(std::uint32_t(i));
      }
      TarrSet r;
      sumMegaSet(s, t, r);
      EXPECT_EQ(membersOf(r), either);
      EXPECT_EQ(MegaSetConstructorReconstruction(r), plainText(either));
      MegaSetInterSection(s, t, r);
      EXPECT_EQ(membersOf(r), both);
      EXPECT_EQ(cardMegaSet(r), both.size());
      EXPECT_EQ(membersOf(diffMegaSet(s, t)), less);
    }
  }
}

// A set knows which of its bytes may hold members, so that walking a long set of few members is quick; every
// way of writing its bytes keeps what it knows true.
TEST_F(MegaSets, EveryWayOfWritingKeepsTheMembersFound) {
  // Each change starts from 500..510 in 1000 bytes. Cutting to 63 bytes leaves places 0 to 503, so
  // 500..503 remain. Cutting to 62 leaves places 0 to 495, so no member remains, and growing again
  // must not bring the old ones back.
  struct Case {
    const char* name;
    std::function<void(TarrSet&, Dialogs&)> change;
    const char* text;
  } cases[] = {
      {"a member before", [](TarrSet& s, Dialogs& d) { includeToMegaSet(d, s, 3); }, "[3,500..510]"},
      {"a member after", [](TarrSet& s, Dialogs& d) { includeToMegaSet(d, s, 7999); }, "[500..510,7999]"},
      {"a range around", [](TarrSet& s, Dialogs&) { includeRange(s, 100, 7000); }, "[100..7000]"},
      {"bytes written directly",
       [](TarrSet& s, Dialogs&) {
         s.bytes()[0] = 1;
         // Bit 7 of byte 999 is member 8 * 999 + 7 = 7999.
         s.bytes()[999] = 0x80;
       },
       "[0,500..510,7999]"},
      {"a member taken out", [](TarrSet& s, Dialogs&) { excludeFromMegaSet(505, s); }, "[500..504,506..510]"},
      {"a member taken out that was not in", [](TarrSet& s, Dialogs&) { excludeFromMegaSet(9, s); },
       "[500..510]"},
      {"emptied, then a member",
       [](TarrSet& s, Dialogs& d) {
         emptyMegaSet(s);
         // Member 20 lies far before the bytes used until then, so it is lost if the span known
         // from before the emptying is kept.
         includeToMegaSet(d, s, 20);
       },
       "[20]"},
      {"cut shorter", [](TarrSet& s, Dialogs&) { s.setLength(63); }, "[500..503]"},
      {"cut, then grown", [](TarrSet& s, Dialogs&) { s.setLength(62), s.setLength(1000); }, "[]"},
      {"copied into",
       [](TarrSet& s, Dialogs& d) {
         copyMegaSet(d, s, ofRuns({2, {{0, 3}}}));
       },
       "[0..3,500..510]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TarrSet s(1000);
    includeRange(s, 500, 510);
    c.change(s, platform.dialogs());
    // membersOf asks for every place in turn; the writer and the count must find the same members.
    EXPECT_EQ(plainText(membersOf(s)), c.text);
    EXPECT_EQ(MegaSetConstructorReconstruction(s), c.text);
    EXPECT_EQ(cardMegaSet(s), membersOf(s).size());
  }
}

TEST_F(MegaSets, GrowingAgainWithinTheStorageAddsZeroBytes) {
  TarrSet s(40);
  includeRange(s, 0, 319);
  s.setLength(2);
  s.setLength(40);
  // Two bytes keep members 0 to 15; the 38 bytes added again were full before the cut and must now
  // read as zero.
  EXPECT_EQ(membersOf(s), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  TarrSet copy(40);
  copy = TarrSet(3);
  copy.setLength(40);
  EXPECT_EQ(cardMegaSet(copy), 0u);
}

} // namespace
} // namespace tesmar::sets
