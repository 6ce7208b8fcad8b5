// The set-constructor text as the user types it into an option field: cleaned, repaired, read, and written
// back. After any text: at most one message and only one of the parser's three; a fault gives the empty set;
// the set has room for its largest member and no more; the cleaned text holds only digits, "," and "."; a
// text read without a fault holds, by this target's own reading of its items, exactly their members; and it
// reads again to the same set without a message, as does the set's written form.
#include <algorithm>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/failures.hpp"
#include "sets/set_text.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// Typed texts are short; a longer one only repeats what a short one shows.
constexpr std::size_t maxText = 4096;
// A set is as long as its largest member: one of two billion members takes seconds to walk under the
// fuzzer's instrumentation, so members stay below this here (the normal tests read and write such a range).
// Numbers beyond 31 bits still reach the parser, which refuses them before sizing anything.
constexpr std::uint64_t maxMember = 1u << 20;

// The largest number written in a cleaned text, or nothing when one does not fit 31 bits.
std::optional<std::uint64_t> largestNumber(std::string_view t) {
  std::uint64_t largest = 0, v = 0;
  for (char c : std::string(t) + ",") {
    if (c >= '0' && c <= '9') {
      v = v * 10 + std::uint64_t(c - '0');
      if (v > 2147483647u)
        return std::nullopt;
    } else {
      largest = std::max(largest, v);
      v = 0;
    }
  }
  return largest;
}

// The digit runs of a text as the parser cleans it: every byte other than a digit, "," or "." dropped.
std::string cleanedDigits(std::string_view s) {
  std::string t;
  for (char c : s)
    if ((c >= '0' && c <= '9') || c == ',' || c == '.')
      t += c;
  return t;
}

// The members of a cleaned text read without a fault, by its items as a person reads them: items separated by
// ",", each a number, or two numbers joined by one or two dots (every number between them, both included, in
// either order); a last item may end in dots, which add nothing, and a last "," ends nothing. Bit i % 8 of
// byte i / 8 is member i, in as many bytes as the set has. Nothing for a text of another form (the parser
// shows its message for such a text, which is checked apart).
std::optional<std::vector<std::uint8_t>> membersOf(std::string_view t, std::size_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  // Whole bytes at once: a range may span a million members.
  auto add = [&](std::uint64_t a, std::uint64_t b) {
    std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    for (; lo <= hi && lo % 8 != 0; ++lo)
      bytes[lo / 8] |= std::uint8_t(1u << (lo % 8));
    if (lo + 7 <= hi) {
      std::fill(bytes.begin() + std::ptrdiff_t(lo / 8), bytes.begin() + std::ptrdiff_t((hi + 1) / 8), 0xFF);
      lo = (hi + 1) / 8 * 8;
    }
    for (; lo <= hi; ++lo)
      bytes[lo / 8] |= std::uint8_t(1u << (lo % 8));
  };
  auto number = [&](std::size_t& at) -> std::optional<std::uint64_t> {
    const std::size_t start = at;
    std::uint64_t v = 0;
    for (; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at)
      v = v * 10 + std::uint64_t(t[at] - '0');
    if (at == start || v / 8 >= length)
      return std::nullopt;
    return v;
  };
  std::size_t at = 0;
  while (at < t.size()) {
    const std::optional<std::uint64_t> first = number(at);
    if (!first)
      return std::nullopt;
    std::size_t dots = 0;
    for (; at < t.size() && t[at] == '.'; ++at)
      ++dots;
    if (dots > 2)
      return std::nullopt;
    if (dots == 0 || at == t.size()) {
      add(*first, *first);
    } else {
      const std::optional<std::uint64_t> last = number(at);
      if (!last)
        return std::nullopt;
      add(*first, *last);
    }
    if (at == t.size())
      break;
    if (t[at] != ',')
      return std::nullopt;
    ++at;
  }
  return bytes;
}

// The text as the parser cleans it: what comes before its first digit dropped, then every byte other than a
// digit, "," or ".".
std::string cleaned(std::string_view s) {
  const std::size_t first = std::min(s.find_first_of("0123456789"), s.size());
  return cleanedDigits(s.substr(first));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > maxText)
    return 0;
  static const std::vector<DialogKind> kinds = setTextKinds();
  GoingOnDialogs& dialogs = FuzzPlatform::forRun(kinds).dialogs();
  const ForgetAtEnd forget{dialogs};
  std::string s1(reinterpret_cast<const char*>(data), size);
  const std::string typed = s1;
  const std::optional<std::uint64_t> largestTyped = largestNumber(cleanedDigits(s1));
  if (largestTyped && *largestTyped > maxMember)
    return 0;
  sets::TarrSet result;
  try {
    result = sets::MegaSetConstructor(dialogs, s1);
  } catch (const ConvertError&) {
    // A number beyond 32 bits: the caller's guard shows it.
    check(dialogs.shown() == 0, "a message before a conversion error");
    return 0;
  }
  check(std::all_of(s1.begin(), s1.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }),
        "the cleaned text holds other bytes than digits, commas and dots: " + s1);
  check(dialogs.shown() <= 1, "more than one message for one text");
  const std::optional<std::uint64_t> largest = largestNumber(s1);
  check(largest.has_value(), "a number beyond 31 bits was read without a conversion error: " + s1);
  check(result.length() == *largest / 8 + 1, "the set's length is not that of its largest number: " + s1);
  if (dialogs.shown() != 0) {
    check(sets::cardMegaSet(result) == 0, "a faulty text gave members: " + s1);
    return 0;
  }
  if (const std::optional<std::vector<std::uint8_t>> members = membersOf(cleaned(typed), result.length()))
    check(std::ranges::equal(*members, result.bytes()), "the set has not the members its items name: " + s1);
  // What was read reads again to itself: the repaired text, and the set's own written form.
  const std::string written = sets::MegaSetConstructorReconstruction(result);
  for (std::string again : {s1, written}) {
    const std::string before = again;
    const sets::TarrSet back = sets::MegaSetConstructor(dialogs, again);
    check(dialogs.shown() == 0, "a text read without a fault is faulty when read again: " + before);
    check(sets::MegaSetConstructorReconstruction(back) == written,
          "a text reads to another set when read again: " + before);
  }
  return 0;
}
