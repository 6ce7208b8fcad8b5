#pragma once
// The text events file, token by token. A file is a preamble of lines up to the count line (the first line
// that starts, after any bytes below "0", with a number followed by a blank or a tab), the vector size and
// the value range (each the next integer, the rest of its line ignored), a header line whose first four
// words name the categorical variables, and then one event per row: four one-character category values and
// the components.
//
// Bytes up to 32 (blanks, tabs, line ends, control bytes) separate tokens; a line ends at LF with an optional
// CR before it; numbers are plain decimal, reals with "." and an optional exponent. Every failure raises a
// RunError, which the reader reports as the file's format message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.hpp"

namespace tesmar::engine {

// Only the first 255 bytes of a preamble or header line count.
constexpr std::size_t txtLineLength = 255;

// The number of events on a preamble line, when the line is a count line; a number that does not fit 64
// bits counts as 2^64 - 1. Bytes below "0" at the start are dropped; the text up to the first blank, else the
// text up to the first tab, must be all digits.
std::optional<std::uint64_t> countOfLine(std::string_view line);

// Reads lines up to the count line and returns its number; the end of the file before it is a failure.
std::uint64_t findCountLine(TextReader& f);

// The next token as an integer ([+-]digits, 64 bits): the end of the file or another token is a failure.
// The next token as a 32-bit real: nothing at the end of the file, for another token or for a real beyond the
// 32-bit range. A file may have a bad word in every row, so a bad real is an answer, not a failure: an
// exception per row made the message of a bad row the smaller part of its cost. Neither copies the token.
std::int64_t readInteger(TextReader& f);
std::optional<float> readReal(TextReader& f);

// The value of a real's text, when it is one and fits a 32-bit real.
std::optional<float> realOf(std::string_view text);

// Takes the next word (a run of bytes above the blank) off the front of s; "Y" + i when there is none.
std::string name(std::string& s, std::uint8_t i);

// Skips the rest of the current line and its end.
void skipRestOfLine(TextReader& f);

// The line's first txtLineLength bytes; the rest of the line is skipped.
std::string readShortLine(TextReader& f);

} // namespace tesmar::engine
