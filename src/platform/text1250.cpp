/*
 * Converts texts between Windows-1250 bytes and UTF-8 one character at a time, with the code point
 * as the step between. Bytes under 0x80 stand for themselves; the others go through one table,
 * which codePointOf indexes and byteOf searches, so the two directions agree. The table's values
 * must stay distinct, or a byte would not come back as itself.
 */
#include "text1250.hpp"

#include <array>

namespace tesmar {
namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Three bytes are enough because the table holds 16-bit values: U+0105 gives C4 85, U+20AC gives
// E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD for a malformed one.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  // i must be inside s. The lead is consumed even when it is malformed, so the caller's loop moves
  // on.
  auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80)
    return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8)
    return 0xFFFD;
  // Keeps the lead's 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed but decoded next as a lead: C4 41 gives
    // U+FFFD, then "A".
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
      return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

} // namespace

char32_t codePointOf(unsigned char byte) {
  return byte < 0x80 ? byte : upperHalf[byte - 0x80];
}

int byteOf(char32_t cp) {
  if (cp < 0x80)
    return int(cp);
  for (int b = 0; b < 128; ++b)
    if (upperHalf[b] == cp)
      return 0x80 + b;
  return -1;
}

std::string toUtf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size());
  for (char c : cp1250)
    appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // U+FFFD is not in the table, so a malformed sequence gives -1 just as a character without a
    // byte does.
    int b = byteOf(decodeUtf8(utf8, i));
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

std::filesystem::path pathOf(std::string_view cp1250) {
  return std::filesystem::path(toUtf8(cp1250));
}

// A name with characters outside the code page gets "?" for them, so its text does not lead back
// to the same path.
std::string textOf(const std::filesystem::path& path) {
  return fromUtf8(path.string());
}

} // namespace tesmar
