#include "set_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/number_forms.hpp"

namespace tesmar::sets {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A maximal run of digits read as a 32-bit signed integer, as the run-time's conversion reads it.
std::uint32_t runValue(std::string_view run) {
  return std::uint32_t(strToInt(run));
}

std::size_t runEnd(const std::string& t, std::size_t i) {
  while (i < t.size() && isDigit(t[i]))
    ++i;
  return i;
}

// From byte b on, the end of the whole 8-byte words that all equal `word`.
std::size_t sameWordsEnd(std::span<const std::uint8_t> bytes, std::size_t b, std::uint64_t word) {
  std::uint64_t w;
  while (b + 8 <= bytes.size()) {
    std::memcpy(&w, bytes.data() + b, 8);
    if (w != word)
      break;
    b += 8;
  }
  return b;
}

std::string cleaned(std::string_view s) {
  std::string t;
  std::size_t start = 0;
  while (start < s.size() && !isDigit(s[start]))
    ++start;
  for (char c : s.substr(start))
    if (isDigit(c) || c == ',' || c == '.')
      t += c;
  return t;
}

} // namespace

std::string MegaSetConstructorReconstruction(const TarrSet& outSet) {
  std::string out = "[";
  bool any = false;
  bool inRun = false;
  std::uint64_t prev = 0;
  auto bytes = outSet.bytes();
  const std::size_t end = outSet.heldFrom() + outSet.heldBytes().size();
  for (std::size_t b = outSet.heldFrom(); b < end; ++b) {
    // Words without members, and words of members that go on a run, only pass or lengthen it: a set of a
    // few large members, or of a long range, is written in time.
    if (bytes[b] == 0) {
      b = sameWordsEnd(bytes.first(end), b + 1, 0) - 1;
      continue;
    }
    if (bytes[b] == 0xFF && inRun && prev + 1 == 8 * std::uint64_t(b)) {
      std::size_t wordsEnd = sameWordsEnd(bytes.first(end), b + 1, ~std::uint64_t(0));
      prev += 8 * std::uint64_t(wordsEnd - b);
      b = wordsEnd - 1;
      continue;
    }
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (!(bytes[b] >> bit & 1u))
        continue;
      std::uint64_t m = 8 * std::uint64_t(b) + bit;
      if (!any) {
        out += std::to_string(m);
        any = true;
      } else if (m == prev + 1) {
        if (!inRun)
          out += "..";
        inRun = true;
      } else {
        if (inRun)
          out += std::to_string(prev);
        inRun = false;
        out += "," + std::to_string(m);
      }
      prev = m;
    }
  }
  if (inRun)
    out += std::to_string(prev);
  return out + "]";
}

TarrSet MegaSetConstructor(Dialogs& dialogs, std::string& s1) {
  std::string t = cleaned(s1);
  s1 = t;

  std::uint32_t largest = 0;
  for (std::size_t i = 0; i < t.size();) {
    if (!isDigit(t[i])) {
      ++i;
      continue;
    }
    std::size_t j = runEnd(t, i);
    largest = std::max(largest, runValue(std::string_view(t).substr(i, j - i)));
    i = j;
  }
  const std::size_t length = largest / 8 + 1;
  TarrSet work(length);

  auto fault = [&](const std::string& message) {
    s1 = t;
    dialogs.message(message);
    return TarrSet(length);
  };
  int dots = 0;
  std::uint32_t current = 0; // the digits read last
  std::uint32_t r1 = 0;      // the number before the dots
  bool commaMustFollow = false;
  char prev = 0;
  for (std::size_t i = 0; i < t.size();) {
    char c = t[i];
    if (isDigit(c)) {
      if (dots == 1) {
        // A single dot between two numbers means "..": the caller's text is repaired, and the repaired text
        // is the one that counts from here on.
        t.insert(i, ".");
        ++i;
        dots = 2;
        commaMustFollow = true;
      }
      std::size_t j = runEnd(t, i);
      std::uint32_t v = runValue(std::string_view(t).substr(i, j - i));
      if (dots == 2)
        includeRange(work, std::min(r1, v), std::max(r1, v));
      else
        includeRange(work, v, v);
      current = v;
      prev = t[j - 1];
      i = j;
      continue;
    }
    std::string upToHere = t.substr(0, i + 1);
    if (c == ',') {
      if (!isDigit(prev))
        return fault("Procedure \"MegaSetConstructor\" error: Here \"" + upToHere +
                     "\" Comma can follow digits only! (now it follows the \"" + std::string(1, prev) +
                     "\")");
      dots = 0;
      current = 0;
      commaMustFollow = false;
    } else {
      if (commaMustFollow)
        return fault(
            "MegaSetConstructor error: Only digit or comma  is allowed here or too much dots, i.e. \"" +
            upToHere + "\"! You have written the \".\"");
      if (prev == ',')
        return fault("MegaSetConstructor error: Only digit is allowed here, i.e. \"" + upToHere +
                     "\"! You have written the \".\"");
      if (isDigit(prev))
        dots = 0;
      ++dots;
      if (dots == 1) {
        r1 = current;
        current = 0;
      } else if (dots == 2) {
        commaMustFollow = true;
      }
    }
    prev = c;
    ++i;
  }
  s1 = t;
  return work;
}

} // namespace tesmar::sets
