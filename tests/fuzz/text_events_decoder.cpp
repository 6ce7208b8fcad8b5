#include "text_events_decoder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/text_input/text_events_format.hpp"
#include "fuzz_support.hpp"

namespace tesmar::fuzz {
namespace {

// The file as a person reads it, independently of the program's reader: lines (ended by LF), words (runs of
// bytes above the blank). Only files whose rows all have the plain form are decoded: each row a line of
// four one-character category values and at least nc + 1 further words, each a plain decimal number or a
// word that cannot be one. For any other file the decoder gives up, and nothing is compared.
//
// The rows' values lie in one list, and the words of a line are found into one list kept for the file: a
// list of its own for each row and for the words of each line cost two allocations a row.
struct DecodedRow {
  std::array<std::uint8_t, 4> cats{};
  std::size_t first = 0; // its values in Decoded::values
  std::size_t count = 0; // none for a row the reader must refuse
};

struct Decoded {
  std::uint64_t count = 0;
  std::int64_t size = 0;
  std::vector<DecodedRow> rows;
  std::vector<float> values;
};

void wordsOf(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::uint8_t(line[i]) <= 32)
      ++i;
    std::size_t start = i;
    while (i < line.size() && std::uint8_t(line[i]) > 32)
      ++i;
    if (i > start)
      words.push_back(line.substr(start, i - start));
  }
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

// A plain decimal: sign, digits, an optional point and digits, an optional exponent.
bool plainDecimal(std::string_view w) {
  std::size_t i = w.empty() || (w[0] != '+' && w[0] != '-') ? 0 : 1;
  auto digits = [&] {
    std::size_t start = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9')
      ++i;
    return i - start;
  };
  std::size_t n = digits();
  if (i < w.size() && w[i] == '.') {
    ++i;
    n += digits();
  }
  if (n == 0 || n > 30)
    return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-'))
      ++i;
    std::size_t e = digits();
    if (e == 0 || e > 2)
      return false;
  }
  return i == w.size();
}

// A word that no reading of reals takes: a byte no number has.
bool neverANumber(std::string_view w) {
  return std::ranges::any_of(w, [](char c) { return !std::strchr("+-.0123456789eE", c); }) &&
         std::ranges::none_of(w, [](char c) { return c == 'i' || c == 'I' || c == 'n' || c == 'N'; });
}

std::optional<Decoded> decode(std::string_view file, std::int32_t nc) {
  std::vector<std::string_view> lines;
  for (std::size_t i = 0; i <= file.size();) {
    std::size_t end = std::min(file.find('\n', i), file.size());
    lines.push_back(file.substr(i, end - i));
    i = end + 1;
  }
  Decoded d;
  std::vector<std::string_view> words;
  std::size_t l = 0;
  for (; l < lines.size(); ++l) {
    std::string_view line = lines[l].substr(0, engine::txtLineLength);
    while (!line.empty() && std::uint8_t(line.front()) < '0')
      line.remove_prefix(1);
    // The count ends at a blank, else at a tab: "20\t34 x" counts 20, though its first blank ends no number.
    std::optional<std::size_t> cut;
    for (char separator : {' ', '\t'}) {
      const std::size_t at = line.find(separator);
      if (!cut && at != line.npos && allDigits(line.substr(0, at)))
        cut = at;
    }
    if (cut) {
      if (*cut > 18)
        return std::nullopt;
      d.count = std::stoull(std::string(line.substr(0, *cut)));
      break;
    }
  }
  // The size and the range: each the first word of the next line that has one.
  for (std::int64_t* value : {&d.size, static_cast<std::int64_t*>(nullptr)}) {
    do {
      ++l;
      wordsOf(l < lines.size() ? lines[l] : std::string_view(), words);
    } while (l < lines.size() && words.empty());
    if (l >= lines.size())
      return std::nullopt;
    std::string_view w = words.front();
    if (value) {
      if (!allDigits(w) || w.size() > 5)
        return std::nullopt;
      *value = std::stoll(std::string(w));
    }
  }
  l += 2; // the header line
  for (; l < lines.size(); ++l) {
    wordsOf(lines[l], words);
    if (words.empty())
      continue;
    if (words.size() < 4 + std::size_t(nc + 1))
      return std::nullopt;
    DecodedRow row{.first = d.values.size()};
    bool bad = false;
    for (std::size_t k = 0; k < 4; ++k) {
      if (words[k].size() != 1)
        return std::nullopt;
      row.cats[k] = std::uint8_t(words[k][0]);
    }
    for (std::int32_t j = 0; j <= nc && !bad; ++j) {
      std::string_view w = words[4 + std::size_t(j)];
      if (neverANumber(w)) {
        bad = true;
      } else if (!plainDecimal(w)) {
        return std::nullopt;
      } else {
        double v = std::strtod(std::string(w).c_str(), nullptr);
        if (!(std::abs(v) < 3.0e38) || (v != 0 && std::abs(v) < 1.0e-37))
          return std::nullopt;
        d.values.push_back(std::strtof(std::string(w).c_str(), nullptr));
      }
    }
    if (bad)
      d.values.resize(row.first);
    row.count = d.values.size() - row.first;
    d.rows.push_back(row);
  }
  return d;
}

} // namespace

void compareWithDecoder(const engine::EventStore& st, std::string_view file, std::uint32_t counted,
                        std::uint64_t announced, bool asRead) {
  if (st.nc < 0)
    return;
  const std::optional<Decoded> d = decode(file, st.nc);
  if (!d || d->count != announced || d->size != st.vectorsSize)
    return;
  for (std::uint32_t e = 0; e < counted && e < d->rows.size(); ++e) {
    const DecodedRow& row = d->rows[e];
    for (int k = 1; k <= engine::cathVariables; ++k)
      check(st.eventcath(k)[e] == row.cats[std::size_t(k - 1)],
            [e] { return "event " + std::to_string(e) + " does not have the categories of its row"; });
    const float* values = d->values.data() + row.first;
    for (std::size_t j = 0; j < row.count; ++j) {
      check(st.vectList0.at(e, j) == values[j],
            [e] { return "event " + std::to_string(e) + " does not have the values of its row"; });
      check(!asRead || st.vectList.at(e, j) == values[j], [e] {
        return "event " + std::to_string(e) +
               " is not divided with the values of its row, nothing changing them";
      });
    }
  }
}

} // namespace tesmar::fuzz
