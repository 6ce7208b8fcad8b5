#pragma once
// Texts inside the program and in its text files are bytes in the Windows-1250 code page. Unicode is met
// only at the window boundary (the Qt backend) and in source literals with Polish letters.
#include <filesystem>
#include <string>
#include <string_view>

namespace tesmar {

// Windows-1250 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1 controls of the
// same value, so that any byte string survives a round trip.
std::string toUtf8(std::string_view cp1250);

// UTF-8 to Windows-1250 bytes; a character the code page lacks, or a malformed sequence, becomes "?".
std::string fromUtf8(std::string_view utf8);

// File names: the file system takes UTF-8 names, while the program holds paths as Windows-1250 texts (they
// stand in edit fields, messages and reports). Every path crosses with these two.
std::filesystem::path pathOf(std::string_view cp1250);
std::string textOf(const std::filesystem::path& path);

// One Windows-1250 byte as a Unicode code point, and back (-1 when the code point has no byte).
char32_t codePointOf(unsigned char byte);
int byteOf(char32_t codePoint);

} // namespace tesmar
