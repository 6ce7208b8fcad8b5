// The tree_round_trip target's own reader of the tree file written of its program state: section by
// section, every value must be the state's.
#include "tree_decoder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/tree/tree_file_text.hpp"
#include "fuzz_support.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::fuzz::round_trip {
namespace {

// A path or a name as the file holds it, on its line: a line end in it stands as "?".
std::string onItsLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', '?');
  return s;
}

// The file's lines, each ended by CR LF, read in order; a code list is read as bytes.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {}
  // The line up to the next CR LF: its LF found first, as a byte, then the CR before it.
  std::string_view line(std::string_view what) {
    std::size_t end = at_;
    for (;;) {
      end = text_.find('\n', end);
      if (end == std::string_view::npos || (end > at_ && text_[end - 1] == '\r'))
        break;
      ++end;
    }
    check(end != std::string_view::npos, [&] { return "the file ends before " + std::string(what); });
    const std::string_view l = text_.substr(at_, end - 1 - at_);
    at_ = end + 1;
    return l;
  }
  void marker(std::string_view text) {
    check(line(text) == text, [&] { return "the line " + std::string(text) + " is not where it belongs"; });
  }
  std::string_view bytes(std::size_t n, std::string_view what) {
    check(text_.size() - at_ >= n, [&] { return "the file ends within " + std::string(what); });
    const std::string_view b = text_.substr(at_, n);
    at_ += n;
    return b;
  }
  bool atEnd() const { return at_ == text_.size(); }

private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Each word of a line (a run of bytes other than the blank), in order.
template <class Take> void eachWord(std::string_view line, Take&& take) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ')
      ++i;
    take(line.substr(start, i - start));
  }
}

std::size_t wordCount(std::string_view line) {
  std::size_t n = 0;
  eachWord(line, [&n](std::string_view) { ++n; });
  return n;
}

// A word as a 64-bit integer: an optional "-" and decimal digits, within the range. Read here, not by the
// library's from_chars: the library's conversions keep the fuzzer's coverage for the program's readers, and
// this decoder's thousands of numbers an input were traced with them.
std::int64_t integerOf(std::string_view word, std::string_view what) {
  const bool negative = word.starts_with('-');
  const std::string_view digits = word.substr(negative ? 1 : 0);
  const std::uint64_t limit = std::uint64_t(INT64_MAX) + (negative ? 1 : 0);
  std::uint64_t v = 0;
  bool integer = !digits.empty();
  for (std::size_t i = 0; integer && i < digits.size(); ++i) {
    const unsigned digit = unsigned(digits[i]) - '0';
    integer = digit <= 9 && v <= (limit - digit) / 10;
    v = v * 10 + digit;
  }
  check(integer, [&] { return std::string(what) + ": \"" + std::string(word) + "\" is not an integer"; });
  return negative ? std::int64_t(0 - v) : std::int64_t(v);
}

// The decimal text of n, made here, not by the library's to_chars, for the reason integerOf reads its own:
// the leaf sets alone are a number for each event.
class DecimalText {
public:
  explicit DecimalText(std::uint64_t n) {
    do {
      digits_[--first_] = char('0' + n % 10);
      n /= 10;
    } while (n != 0);
  }
  std::string_view view() const { return {digits_.data() + first_, digits_.size() - first_}; }

private:
  std::array<char, 20> digits_{};
  std::size_t first_ = digits_.size();
};

// Whether the line's words are n integers, word i being value(i); a word that is no integer ends the run.
template <class Value>
bool integersAre(std::string_view line, std::size_t n, Value&& value, std::string_view what) {
  std::size_t i = 0;
  bool same = true;
  eachWord(line, [&](std::string_view word) {
    same = same && i < n && integerOf(word, what) == value(i);
    ++i;
  });
  return same && i == n;
}

// The first numbers of a line, at most eight, held in place: the header's lines and every node's links are
// read so, and two lists allocated for each (the words and the numbers) took a tenth of the target's time.
class Leading {
public:
  std::int64_t operator[](std::size_t i) const { return v_.at(i); }
  bool operator==(std::initializer_list<std::int64_t> expected) const {
    return std::equal(v_.begin(), v_.begin() + n_, expected.begin(), expected.end());
  }
  void add(std::int64_t x) { v_.at(n_++) = x; }

private:
  std::array<std::int64_t, 8> v_{};
  std::size_t n_ = 0;
};

// The first `count` words of a line as integers.
Leading leadingIntegers(std::string_view line, std::size_t count, std::string_view what) {
  Leading v;
  std::size_t words = 0;
  eachWord(line, [&](std::string_view word) {
    if (words++ < count)
      v.add(integerOf(word, what));
  });
  check(words >= count,
        [&] { return std::string(what) + ": too few numbers in \"" + std::string(line) + "\""; });
  return v;
}

// A real of the file's form, "-" or a blank, a digit, ".", 14 digits, "E", a sign and 4 digits, as its sign,
// its 15 digits and its decimal exponent.
struct Decimal {
  bool negative = false;
  std::uint64_t digits = 0; // 15 of them
  int exponent = 0;
  bool operator==(const Decimal&) const = default;
};

Decimal writtenReal(std::string_view s, std::string_view what) {
  auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  bool form = s.size() == 23 && (s[0] == ' ' || s[0] == '-') && digit(1) && s[2] == '.' && s[17] == 'E' &&
              (s[18] == '+' || s[18] == '-');
  for (std::size_t i = 3; form && i < 17; ++i)
    form = digit(i);
  for (std::size_t i = 19; form && i < 23; ++i)
    form = digit(i);
  check(form,
        [&] { return std::string(what) + ": \"" + std::string(s) + "\" is not a real of the file's form"; });
  Decimal d;
  d.negative = s[0] == '-';
  for (std::size_t i = 1; i < 17; ++i)
    if (i != 2)
      d.digits = d.digits * 10 + std::uint64_t(s[i] - '0');
  d.exponent = int(integerOf(s.substr(19), what)) * (s[18] == '-' ? -1 : 1);
  return d;
}

// The decimal of printf's %.<n>Le, its first `n + 1` digits.
Decimal printed(long double x, int n, std::string* tail = nullptr) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Le", n, x);
  const std::string_view s(buf);
  Decimal d;
  d.negative = s[0] == '-';
  const std::size_t first = d.negative ? 1 : 0;
  const std::size_t e = s.find('e');
  std::size_t kept = 0;
  for (std::size_t i = first; i < e; ++i) {
    if (s[i] == '.')
      continue;
    if (kept < 15)
      d.digits = d.digits * 10 + std::uint64_t(s[i] - '0');
    else if (tail)
      *tail += s[i];
    ++kept;
  }
  d.exponent = std::atoi(buf + e + 1);
  return d;
}

// The real written for x is x to 15 significant digits, rounded to the nearer; at an exact half either way.
void checkReal(std::string_view written, long double x, std::string_view what) {
  const Decimal w = writtenReal(written, what);
  if (x == 0) {
    check(w.digits == 0 && w.exponent == 0, [&] { return std::string(what) + ": 0 is not written as 0"; });
    return;
  }
  if (w == printed(x, 14))
    return;
  // A half in the 16th digit: the other neighbour is as near.
  std::string tail;
  Decimal down = printed(x, 60, &tail);
  const bool half = !tail.empty() && tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
  Decimal up = down;
  if (++up.digits == 1'000'000'000'000'000u) { // 16 digits: one more in the exponent
    up.digits /= 10;
    ++up.exponent;
  }
  check(half && (w == down || w == up), [&] {
    return std::string(what) + ": \"" + std::string(written) + "\" is not " + realStr(x) + " to 15 digits";
  });
}

// The members of a set text of the form "[1,3..5]".
std::vector<std::uint32_t> setMembers(std::string_view text) {
  check(text.size() >= 2 && text.front() == '[' && text.back() == ']',
        [&] { return "the feature set " + inQuotes(text) + " is not a bracketed set"; });
  std::vector<std::uint32_t> members;
  std::string_view inner = text.substr(1, text.size() - 2);
  while (!inner.empty()) {
    const std::size_t comma = inner.find(',');
    const std::string_view item = inner.substr(0, comma);
    const std::size_t dots = item.find("..");
    const std::int64_t lo = integerOf(item.substr(0, dots), "the feature set");
    const std::int64_t hi =
        dots == std::string_view::npos ? lo : integerOf(item.substr(dots + 2), "the feature set");
    check(lo <= hi && (members.empty() || lo > members.back() + 1) && hi <= 65535,
          [&] { return "the feature set " + inQuotes(text) + " is not ascending and merged"; });
    for (std::int64_t j = lo; j <= hi; ++j)
      members.push_back(std::uint32_t(j));
    inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
  }
  return members;
}

void checkHeader(Lines& file, const Made& m, const Tform1& f, std::string_view report) {
  constexpr auto& numbers = leadingIntegers;
  using V = std::initializer_list<std::int64_t>;
  check(numbers(file.line("line 1"), 1, "line 1") == V{m.method}, "line 1 is not the dividing method");
  check(file.line("line 2") == onItsLine(m.wave), "line 2 is not the wave file's path");
  check(file.line("line 3") == "/home/user/events.txt", "line 3 is not the input file");
  check(file.line("line 4") == report, "line 4 is not the report file");
  check(numbers(file.line("line 5"), 1, "line 5") == V{m.events}, "line 5 is not the events read");
  check(numbers(file.line("line 6"), 1, "line 6") == V{m.whole}, "line 6 is not the events announced");
  const std::string_view stream = file.line("line 7");
  check(numbers(stream, 1, "line 7") == V{f.RadioGroup2.ItemIndex()}, "line 7 is not the stream's item");
  check(!m.textInput || stream.find(" One stream data from the text file - ") != std::string_view::npos,
        "line 7 of a text input does not say it has one stream");
  check(m.textInput || f.RadioGroup2.ItemIndex() < 0 ||
            stream.find(" " + onItsLine(m.stream) + " - analysed feature") != std::string_view::npos,
        "line 7 of a feature-file input does not name its stream");
  check(numbers(file.line("line 8"), 3, "line 8") ==
            V{std::int64_t(m.nodes.size()) - 1, std::int64_t(m.leaves.size()), m.lifter},
        "line 8 is not the heap top, the groups and the lifter threshold");
  check(numbers(file.line("line 9"), 1, "line 9") == V{m.nc}, "line 9 is not nc");
  check(numbers(file.line("line 10"), 4, "line 10") == V{m.fftWidth, m.winShape, m.f0Count, m.f0WinShape},
        "line 10 is not the window widths and shapes");
  file.line("line 11");
  for (std::size_t k = 0; k < 4; ++k) {
    const Leading words = numbers(file.line("a value set's line"), 4, "a value set's line");
    std::array<bool, 256> held{};
    for (std::uint8_t c : m.codes[k])
      held[c] = true;
    for (std::size_t v = 0; v < 256; ++v)
      check((std::uint64_t(words[v / 64]) >> (v % 64) & 1u) == held[v],
            [&] { return "the value set of category " + std::to_string(k + 1) + " is not its values"; });
  }
  check(setMembers(file.line("line 16")) == m.features, "line 16 is not the feature set");
  check(numbers(file.line("line 17"), 6, "line 17") == V{f.CheckBox1.Checked(), f.CheckBox2.Checked(),
                                                         f.CheckBox3.Checked(), f.CheckBox4.Checked(),
                                                         f.CheckBox28.Checked(), f.CheckBox19.Checked()},
        "line 17 is not the classification's check boxes");
  check(numbers(file.line("line 18"), 2, "line 18") == V{f.CheckBox30.Checked(), f.CheckBox39.Checked()},
        "line 18 is not the deconvolution and standardising check boxes");
  check(numbers(file.line("line 19"), 1, "line 19") == V{f.ComboBox1.ItemIndex()},
        "line 19 is not the averaging manner");
  // The reals stand first, their blank signs included.
  checkReal(file.line("line 20").substr(0, 23), m.averagingTime, "line 20, the averaging time");
  check(numbers(file.line("line 21"), 1, "line 21") == V{m.nbrOfFrames},
        "line 21 is not the averaged points");
  checkReal(file.line("line 22").substr(0, 23), m.frameStep, "line 22, the frame step");
  check(numbers(file.line("line 23"), 1, "line 23") == V{m.rate}, "line 23 is not the sampling rate");
  check(numbers(file.line("line 24"), 2, "line 24") == V{m.rare1, m.rare2}, "line 24 is not the thresholds");
  for (const RadioGroup* g : {&f.RadioGroup4, &f.RadioGroup12, &f.RadioGroup22, &f.RadioGroup23,
                              &f.RadioGroup24, &f.RadioGroup25, &f.RadioGroup26, &f.RadioGroup27})
    check(numbers(file.line("lines 25-32"), 1, "lines 25-32") == V{g->ItemIndex()},
          [&] { return "a line of 25-32 is not " + g->name() + "'s item"; });
  check(numbers(file.line("line 33"), 1, "line 33") == V{f.CheckBox42.Checked()}, "line 33 is not Cart-like");
}

// Every section after the header, in its order.
void checkBody(Lines& file, const Made& m) {
  file.marker("Leaves nodes addresses:");
  check(integersAre(
            file.line("the leaf list"), m.leaves.size(), [&](std::size_t i) { return m.leaves[i]; },
            "the leaf list"),
        "the leaf list is not the leaves in pre-order");

  file.marker("Exclude set:");
  check(file.line("the exclude set's card") == std::to_string(m.excluded.size()) + "  Exclude set card",
        "the exclude set's card is not its members");
  const std::string_view byteLine = file.line("the exclude set's bytes");
  if (m.excluded.empty()) {
    check(byteLine.empty(), "an empty exclude set with bytes");
  } else {
    static std::vector<std::uint8_t> expected; // kept for its storage
    expected.assign((m.events + 1) / 8 + 1, 0);
    for (std::uint32_t e : m.excluded)
      expected[e / 8] |= std::uint8_t(1 << (e % 8));
    check(byteLine.starts_with(' ') &&
              integersAre(
                  byteLine, expected.size(), [](std::size_t i) { return expected[i]; }, "the exclude set"),
          "the exclude set's bytes are not its members");
  }

  file.marker("Classification variable names (4 pieces):");
  for (const std::string& name : m.names)
    check(file.line("the names") == onItsLine(name), "a category's name is not its name");
  std::string counts;
  for (const std::vector<std::uint8_t>& c : m.codes)
    counts += std::to_string(c.size()) + " ";
  check(file.line("the value counts") == counts + "numbers of cathegory values ", "the value counts are not");
  file.marker("Cathegory hash tables:");
  for (std::size_t k = 0; k < 4; ++k) {
    check(file.line("a code list's title") == onItsLine(m.names[k]) + " codes list:",
          "a code list's title is not its name's");
    // Code 0 stands for values outside the set; every code's byte follows it, each with a blank.
    const std::vector<std::uint8_t>& codes = m.codes[k];
    const std::string_view list = file.bytes(2 * (codes.size() + 1), "a code list");
    bool same = list[0] == '\0' && list[1] == ' ';
    for (std::size_t j = 0; same && j < codes.size(); ++j)
      same = list[2 * j + 2] == char(codes[j]) && list[2 * j + 3] == ' ';
    check(same, [&] { return "the code list of category " + std::to_string(k + 1) + " is not its codes"; });
    check(file.line("a code list's end").empty(), "a code list goes on beyond its codes");
  }

  file.marker("Out and standardise check boxes states codes");
  check(file.line("the codes") == std::to_string(m.normCode) + " " + std::to_string(m.outCode),
        "the check boxes' codes are not");
  file.marker("Rigid and weak identity conditions lists for output streams in analysed teaching data sample");
  for (const auto& [title, list] : {std::pair{"Rigid identity conditions list :", &m.rigid},
                                    std::pair{"Weak identity conditions list :", &m.weak}}) {
    file.marker(title);
    std::string expected;
    if (!m.textInput)
      for (std::uint16_t v : *list) {
        expected += DecimalText(v).view();
        expected += ' ';
      }
    check(file.line("an identity list") == expected, "an identity list is not the streams' (or not empty)");
  }

  file.marker("Quantization tree");
  const std::vector<std::uint32_t> components = m.componentsWritten();
  // Every node's heading after its number is the same.
  const std::string headingAfterNumber =
      " node nbr; next row: son, brother, leafIdx, " + onItsLine(m.names[0]) + ", " + onItsLine(m.names[1]) +
      ", " + onItsLine(m.names[2]) + ", " + onItsLine(m.names[3]) + " OptComponentNbr, fission distance";
  for (std::uint32_t i = 0; i < m.nodes.size(); ++i) {
    const Node& n = m.nodes[i];
    const std::span<const long double> centroid = m.centroid(i);
    char number[16];
    const int digits = std::snprintf(number, sizeof number, "%5u", i);
    const std::string_view heading = file.line("a node's heading");
    check(heading.substr(0, std::size_t(digits)) == number &&
              heading.substr(std::size_t(digits)) == headingAfterNumber,
          [&] { return "node " + std::to_string(i) + "'s heading is not"; });
    const std::string_view links = file.line("a node's links");
    const Leading v = leadingIntegers(links, 8, "a node's links");
    check(links.starts_with(' ') &&
              v == std::initializer_list<std::int64_t>{n.son, n.brother, n.leafIdx, n.maxCaths[0],
                                                       n.maxCaths[1], n.maxCaths[2], n.maxCaths[3],
                                                       n.optComponent},
          [&] { return "node " + std::to_string(i) + "'s links are not"; });
    check(links.size() >= 23, "a node's links without its fission distance");
    checkReal(links.substr(links.size() - 23), n.fission, "a node's fission distance");
    check(links.substr(0, links.size() - 23).ends_with(' ') &&
              wordCount(links.substr(0, links.size() - 23)) == 8,
          "a node's links line holds more than its values");
    file.marker("Centroid:");
    for (std::uint32_t j : components) {
      const std::string_view c = file.line("a centroid");
      check(c.size() == 24 && c[0] == ' ', "a centroid line is not a blank and a real");
      checkReal(c.substr(1), centroid[j], "a centroid's component");
    }
  }

  if (m.leafSets) {
    file.marker("Leaf Node Sets -----------------------------------------");
    for (std::uint32_t l : m.leaves) {
      const std::string_view title = file.line("a leaf set");
      check(title.starts_with("node nbr=") && title.substr(9) == DecimalText(l).view(),
            "a leaf set's title is not its node");
      for (std::uint32_t k = m.nodes[l].lb; k <= m.nodes[l].hb; ++k)
        check(file.line("a leaf's event") == DecimalText(m.sbl[k]).view(),
              [&] { return "leaf " + std::to_string(l) + "'s events are not those it owns"; });
    }
  }
  check(file.atEnd(), "the file goes on after its last section");
}

} // namespace

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::vector<std::string_view> checkWrittenTree(std::string_view file, const Made& m, const Tform1& f,
                                               std::string_view report) {
  Lines lines(file);
  checkHeader(lines, m, f, report);
  checkBody(lines, m);
  std::vector<std::string_view> header;
  header.reserve(std::size_t(engine::treeHeaderLineCount));
  for (Lines again(file); header.size() < std::size_t(engine::treeHeaderLineCount);)
    header.push_back(again.line("the header"));
  return header;
}

} // namespace tesmar::fuzz::round_trip
