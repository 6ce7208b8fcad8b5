#include <gtest/gtest.h>

#include <iconv.h>

#include "platform/text1250.hpp"

namespace tesmar {
namespace {

TEST(Text1250, PolishLettersBothWays) {
  struct Case {
    const char* cp1250;
    const char* utf8;
  } cases[] = {
      {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
      {"\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŁŃÓŚŹŻ"},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"\x80", "€"},
  };
  for (auto c : cases) {
    EXPECT_EQ(toUtf8(c.cp1250), c.utf8);
    EXPECT_EQ(fromUtf8(c.utf8), c.cp1250);
  }
}

TEST(Text1250, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += char(b);
  EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}

// The C library's own converter is a table written independently of ours.
TEST(Text1250, TheUpperHalfIsTheCodePageAsTheCLibraryConvertsIt) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  ASSERT_NE(cd, iconv_t(-1)) << "the C library has no Windows-1250 converter";
  for (int b = 0x80; b < 0x100; ++b) {
    char in = char(b);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) {
      // the five bytes the code page leaves undefined: ours keep their value as C1 controls
      EXPECT_EQ(codePointOf(static_cast<unsigned char>(b)), char32_t(b)) << std::hex << b;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    EXPECT_EQ(toUtf8(std::string(1, in)), std::string(out, outPtr)) << std::hex << b;
  }
  iconv_close(cd);
}

TEST(Text1250, WhatTheCodePageLacksBecomesAQuestionMark) {
  EXPECT_EQ(fromUtf8("日本"), "??");
  EXPECT_EQ(fromUtf8("a\xFF" "b"), "a?b");    // not UTF-8 at all
  EXPECT_EQ(fromUtf8("a\xC5"), "a?");         // cut in the middle of a sequence
  EXPECT_EQ(byteOf(U'ł'), 0xB3);
  EXPECT_EQ(byteOf(U'ß'), 0xDF);
  EXPECT_EQ(byteOf(U'ñ'), -1);
}

TEST(Text1250, FileNamesCrossToTheFileSystemInUtf8) {
  EXPECT_EQ(pathOf("/tmp/pr\xF3" "ba.txt"), std::filesystem::path("/tmp/próba.txt"));
  EXPECT_EQ(textOf(std::filesystem::path("/tmp/żółw/a.txt")), "/tmp/\xBF\xF3\xB3" "w/a.txt");
  const std::string windowsLike = "C:\\x\\\xA3\xF3" "d\xBC";
  EXPECT_EQ(textOf(pathOf(windowsLike)), windowsLike);
}

} // namespace
} // namespace tesmar
