#include "sets/mega_sets.hpp"

#include <random>
#include <vector>

#include "support/headless_test.hpp"

namespace tesmar::sets {
namespace {

class MegaSets : public testing::HeadlessTest {
protected:
  TarrSet make(std::size_t length, std::initializer_list<std::uint32_t> members) {
    TarrSet s(length);
    for (auto m : members)
      includeToMegaSet(platform.dialogs(), s, m);
    return s;
  }
  static std::vector<std::uint8_t> bytes(const TarrSet& s) { return {s.bytes().begin(), s.bytes().end()}; }
};

TEST_F(MegaSets, MemberIIsBitIMod8OfByteIDiv8) {
  TarrSet s = make(3, {0, 9, 23, 12});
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
  EXPECT_THROW(TarrSet(0), RangeError);
  TarrSet s;
  EXPECT_THROW(s.setLength(0), RangeError);
}

TEST_F(MegaSets, IncludingBeyondTheCapacityIsReportedAndChangesNothing) {
  TarrSet s = make(1, {3});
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
  sumMegaSet(small, big, r);
  EXPECT_EQ(bytes(r), bytes(make(3, {1, 2, 7, 20})));
  sumMegaSet(big, small, r);
  EXPECT_EQ(r.length(), 3u);
  MegaSetInterSection(small, big, r);
  EXPECT_EQ(bytes(r), bytes(make(1, {2, 7})));
  MegaSetInterSection(big, small, r);
  EXPECT_EQ(r.length(), 1u);
  EXPECT_EQ(bytes(diffMegaSet(small, big)), bytes(make(1, {1})));
  EXPECT_EQ(bytes(diffMegaSet(big, small)), bytes(make(3, {20})));
}

TEST_F(MegaSets, AResultMayBeOneOfItsOperands) {
  TarrSet a = make(1, {1, 2});
  TarrSet b = make(2, {2, 9});
  sumMegaSet(a, b, a);
  EXPECT_EQ(bytes(a), bytes(make(2, {1, 2, 9})));
  MegaSetInterSection(a, b, b);
  EXPECT_EQ(bytes(b), bytes(make(2, {2, 9})));
}

TEST_F(MegaSets, CopyFillsTheDestinationsFirstBytesOnly) {
  TarrSet dest = make(3, {0, 17});
  copyMegaSet(platform.dialogs(), dest, make(1, {5}));
  EXPECT_EQ(bytes(dest), bytes(make(3, {5, 17}))); // the tail keeps its contents

  TarrSet shortDest = make(1, {});
  platform.dialogs().expectExact(DlgType::Plain,
                                 "MegaSetCopier: Set2 is of greater capacity than Set1, so, may be, not all "
                                 "components from the Set2 were copied to the Set1");
  copyMegaSet(platform.dialogs(), shortDest, make(2, {3, 12}));
  EXPECT_EQ(bytes(shortDest), bytes(make(1, {3})));
}

TEST_F(MegaSets, RangesMatchMemberByMemberInclusion) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::uint32_t a = rng() % 200, b = rng() % 200;
    std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    TarrSet byRange(26), byMember(26);
    includeToMegaSet(platform.dialogs(), byRange, rng() % 208);
    byMember = byRange;
    includeRange(byRange, lo, hi);
    for (std::uint32_t i = lo; i <= hi; ++i)
      includeToMegaSet(platform.dialogs(), byMember, i);
    ASSERT_EQ(byRange, byMember) << lo << ".." << hi;
  }
  TarrSet s(1);
  EXPECT_THROW(includeRange(s, 3, 8), RangeError);
}

} // namespace
} // namespace tesmar::sets
