// The decoders on records built item by item: the places where a record too short for what it should hold
// keeps what it could decode, and the texts that name streams.
#include <gtest/gtest.h>

#include "reader/header_decoders.hpp"
#include "reader_fixture.hpp"

namespace tesmar::reader {
namespace {

using testing::ReaderTest;

// Items from bytes in file order; the last item is padded with zeros.
Items itemsOf(std::string_view bytes) {
  Items items((bytes.size() + 3) / 4, 0);
  for (std::size_t k = 0; k < bytes.size(); ++k)
    items[k / 4] |= Item(std::uint8_t(bytes[k])) << (8 * (k % 4));
  return items;
}

TEST(CathNameDecoder, NamesEndAtZeroBytesAndOnlyFourAreTaken) {
  struct Case {
    std::string bytes;
    std::uint32_t recSize;
    TcathNamesArr names;
  };
  const Case cases[] = {
      {std::string("phon\0person\0gender\0age\0", 23), 24, {"phon", "person", "gender", "age"}},
      {std::string("a\0\0b\0c\0d\0", 9), 12, {"a", "", "b", "c"}}, // two zeros in a row skip a name
      {std::string("a\0b\0c\0d\0e\0f", 11), 12, {"a", "b", "c", "d"}},
      {std::string("abcdefgh", 8), 4, {"abcd", "", "", ""}}, // only recSize div 4 items are read
      {std::string(300, 'x'), 300, {std::string(255, 'x'), "", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cathNameDecoder(itemsOf(c.bytes), c.recSize, 4), c.names) << c.bytes;
}

TEST(StreamNumberOf, PlainDecimalBeforeTheFirstDotWithoutBlanks) {
  using K = StreamNumber::Kind;
  struct Case {
    std::string_view name;
    K kind;
    std::string_view text;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"3. Smoothed PS", K::Number, "3", 3},
      {" 3 . $X", K::Number, "3", 3},
      {"1 1. Mel PC", K::Number, "11", 11},
      {"255. x", K::Number, "255", 255},
      {"007. x", K::Number, "007", 7},
      {"256. x", K::TooHigh, "256", 0},
      {"99999999999999999999. x", K::TooHigh, "99999999999999999999", 0},
      {"No dot at all", K::NotANumber, "", 0},
      {". x", K::NotANumber, "", 0},
      {"-1. x", K::NotANumber, "-1", 0},
      {"0x3. x", K::NotANumber, "0x3", 0},
      {"3\t. x", K::NotANumber, "3\t", 0}, // only blanks are removed
  };
  for (const Case& c : cases) {
    const StreamNumber n = streamNumberOf(c.name);
    EXPECT_EQ(n.kind, c.kind) << c.name;
    EXPECT_EQ(n.text, c.text) << c.name;
    EXPECT_EQ(n.value, c.value) << c.name;
  }
}

TEST(DollarCaption, TheCharacterTwoPlacesAfterTheFirstDot) {
  EXPECT_TRUE(dollarCaption(" 3 . $X"));
  EXPECT_TRUE(dollarCaption("7. $Power Cepstrum (PC)"));
  EXPECT_FALSE(dollarCaption("3. X"));
  EXPECT_FALSE(dollarCaption("3.$X"));
  EXPECT_FALSE(dollarCaption("3. "));
  EXPECT_FALSE(dollarCaption("$3 no dot"));
}

TEST(RadioIndexOf, ASignedByteClampedToMinusOneToThree) {
  const std::pair<std::uint8_t, std::int8_t> cases[] = {{0, 0},    {3, 3},    {7, 3},   {127, 3},
                                                        {255, -1}, {200, -1}, {128, -1}};
  for (auto [byte, index] : cases)
    EXPECT_EQ(radioIndexOf(byte), index) << int(byte);
}

TEST_F(ReaderTest, TheAveragingListTakesFourFrameNumbersAnItem) {
  FeatureHeader h;
  const Items record = itemsOf("\x08\x10\x20\x40\x05\x06\x07\x09");
  h.frameNbrArr.assign(9, -1); // 5 entries, plus 4 since 5 is not a multiple of 4
  retrieveMultiMeanList(ctx, h, record, 5);
  EXPECT_EQ(h.frameNbrArr, (std::vector<std::int32_t>{8, 16, 32, 64, 5, 6, 7, 9, -1}));

  h.frameNbrArr.clear();
  retrieveMultiMeanList(ctx, h, record, 0);
  EXPECT_TRUE(h.frameNbrArr.empty());
}

TEST_F(ReaderTest, AStreamOfOneItemKeepsItsPanelAndShowsTheParametersMessage) {
  FeatureHeader h;
  h.d_count = 1;
  h.drawingsArr.assign(1, {});
  h.drawingsArr[0].xrange = 77;
  h.StreamNamesArr = {"1. PS"};
  expectMessage(
      "Some graphics parameters were not retrieved, some graph can be not correct drawed probably due "
      "to too narrow window width(=1; 4 at least is necessary)");
  const Items stream = itemsOf("\x03\x02\x01\x00");
  drawingParamsDecode(ctx, h, 0, stream);
  EXPECT_EQ(h.drawingsArr[0].rPanelNbr, 3);
  EXPECT_EQ(h.drawingsArr[0].rDecimals, 2);
  EXPECT_TRUE(h.drawingsArr[0].rHalf);
  EXPECT_FALSE(h.drawingsArr[0].rRev);
  EXPECT_EQ(h.drawingsArr[0].xrange, 77); // not reached
}

TEST_F(ReaderTest, AStreamOfThreeItemsIsBlackEvenWithItsColourItemRead) {
  FeatureHeader h;
  h.drawingsArr.assign(1, {});
  h.StreamNamesArr = {"1. PS"};
  expectMessage(
      "Streams are too short to encode the streams colors. We accept black for the \"1. PS\" stream "
      "plot instead.");
  drawingParamsDecode(ctx, h, 0, Items{0x01000103u, 0x008C0020u, 0x000000FFu});
  EXPECT_EQ(h.drawingsArr[0].xrange, 0x20);
  EXPECT_EQ(h.drawingsArr[0].yrange, 0x8C);
  EXPECT_EQ(h.drawingsArr[0].chartColor, 0);
  EXPECT_EQ(h.c[0], 0);
}

// A set cut by the end of its record keeps the bytes inside it; the bytes beyond stay empty rather than
// repeating the set before.
TEST_F(ReaderTest, ASetCutByTheRecordKeepsOnlyItsOwnBytes) {
  Items record(12, 0);
  record[0] = 0x01;       // value 0 of category 1
  record[7] = 0x80000000; // value 255 of category 1
  record[8] = 0x02;       // value 1 of category 2
  expectMessage("signal streams were too short (i.e. the windows width=5 was too narrow) to encode all "
                "cathegories values sets; it was broken at decoding of the \"personSet\" stage");
  expectMessage("signal streams were too short (i.e. the windows width=5 was too narrow) to encode all "
                "cathegories values sets; it was broken at decoding of the \"genderSet\" stage");
  expectMessage("signal streams were too short (i.e. the windows width=5 was too narrow) to encode all "
                "cathegories values sets; it was broken at decoding of the \"ageSet\" stage");
  FeatureHeader h;
  h.d_count = 5;
  cathSetsDecoder(ctx, h, record);
  EXPECT_EQ(h.headerSet(1).count(), 2u);
  EXPECT_TRUE(h.headerSet(1)[0] && h.headerSet(1)[255]);
  EXPECT_EQ(h.headerSet(2).count(), 1u);
  EXPECT_TRUE(h.headerSet(2)[1]);
  EXPECT_TRUE(h.headerSet(3).none());
  EXPECT_TRUE(h.headerSet(4).none());
}

} // namespace
} // namespace tesmar::reader
