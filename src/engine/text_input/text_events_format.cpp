#include "text_events_format.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/events/byte_counts.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, isDigit);
}

std::uint64_t digitsValue(std::string_view s) {
  std::uint64_t v = 0;
  for (char c : s)
    v = sizeAdd(sizeMul(v, 10), std::uint64_t(c - '0'));
  return v;
}

std::string_view nextToken(TextReader& f) {
  std::string_view token = f.readTokenView();
  if (token.empty())
    throw ConvertError("unexpected end of the events file");
  return token;
}

} // namespace

std::optional<std::uint64_t> countOfLine(std::string_view line) {
  line = line.substr(0, txtLineLength);
  std::size_t start = 0;
  while (start < line.size() && static_cast<unsigned char>(line[start]) < '0')
    ++start;
  line.remove_prefix(start);
  for (char separator : {' ', '\t'}) {
    std::size_t end = line.find(separator);
    if (end != std::string_view::npos && allDigits(line.substr(0, end)))
      return digitsValue(line.substr(0, end));
  }
  return std::nullopt;
}

std::uint64_t findCountLine(TextReader& f) {
  while (!f.eof())
    if (auto count = countOfLine(readShortLine(f)))
      return *count;
  throw ConvertError("the events file has no line with the number of events");
}

std::int64_t readInteger(TextReader& f) {
  std::string_view token = nextToken(f);
  std::string_view digits = token;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (!allDigits(digits))
    throw ConvertError("'" + std::string(token) + "' is not a valid integer value");
  std::uint64_t v = digitsValue(digits);
  if (v > std::uint64_t(INT64_MAX))
    throw RangeError();
  return negative ? -std::int64_t(v) : std::int64_t(v);
}

std::optional<float> realOf(std::string_view text) {
  // One sign, then a digit or a point: the conversion below takes the rest of the grammar (digits, one point,
  // an exponent) but also words such as "inf" and "nan", and no "+".
  std::size_t first = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
  if (first >= text.size() || !(isDigit(text[first]) || text[first] == '.'))
    return std::nullopt;
  std::string_view s = text.front() == '+' ? text.substr(1) : text;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc() && end == s.data() + s.size())
    return v;
  if (ec != std::errc::result_out_of_range)
    return std::nullopt;
  // Out of range either way: too small rounds to zero or a subnormal, too large is no 32-bit real.
  std::string copy(s);
  char* stop = nullptr;
  v = std::strtof(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size() || std::isinf(v))
    return std::nullopt;
  return v;
}

std::optional<float> readReal(TextReader& f) {
  return realOf(f.readTokenView()); // the end of the file gives an empty token, which is no real
}

std::string name(std::string& s, std::uint8_t i) {
  std::size_t start = 0;
  while (start < s.size() && static_cast<unsigned char>(s[start]) <= 32)
    ++start;
  std::size_t end = start;
  while (end < s.size() && static_cast<unsigned char>(s[end]) > 32)
    ++end;
  std::string word = s.substr(start, end - start);
  s.erase(0, end);
  return word.empty() ? "Y" + std::to_string(i) : word;
}

void skipRestOfLine(TextReader& f) {
  for (int c; (c = f.get()) != -1 && c != '\n';) {
  }
}

std::string readShortLine(TextReader& f) {
  // Keeps one byte more than counts, to see whether a CR ends the line. The bytes gather in a buffer of that
  // length and make the text once: a text grown a byte at a time was allocated anew at every doubling, five
  // times for a long line, and the search for the count line reads every line before it so.
  std::array<char, txtLineLength + 1> kept;
  std::size_t size = 0, length = 0;
  int last = -1;
  for (int c; (c = f.get()) != -1 && c != '\n'; last = c, ++length)
    if (size < kept.size())
      kept[size++] = char(c);
  if (last == '\r' && length == size)
    --size;
  return std::string(kept.data(), std::min(size, txtLineLength));
}

} // namespace tesmar::engine
