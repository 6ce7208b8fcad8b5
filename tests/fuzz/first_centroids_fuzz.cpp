// An earlier tree file read for the first division's two centroids of a Centroids run. The first byte
// chooses the dividing method the run has now; the rest is the file.
//
// After any file: a file refused shows exactly one message (the method or the features differ, or the file
// is not a tree of this run) and one taken shows none; only the components in use change, each to a number.
// And by this target's own reading of the file: a file is taken only when its first three node blocks hold a
// real on every line of a component in use, and then the centroids taken are those of nodes 1 and 2; a file
// of this run (its method, its nc and its feature set as the writer writes them, and a header the program's
// restore reads) whose blocks hold them is taken. The tree is looked for only after the 33 header lines: a
// header line that reads as the tree's marker (a path with line ends in it, as the writer once wrote it)
// must not give the centroids.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/division/first_centroids.hpp"
#include "engine/tree/tree_file_text.hpp"
#include "fuzz_support.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// The components of the run now: its feature set [0..1,3] up to nc = 3, of events of 6 components.
const std::vector<std::uint32_t> components{0, 1, 3};
constexpr std::size_t vectorComponents = 6;
constexpr long double untouched = -7.25L;

// The file's lines, each ended by LF with a CR before it dropped; the last one may have no end.
std::vector<std::string_view> linesOf(std::string_view file) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = std::min(file.find('\n', at), file.size());
    std::string_view line = file.substr(at, end - at);
    if (end < file.size() && line.ends_with('\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The blanks a line's real may stand between: spaces and tabs.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
    line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

// What a centroid's line holds: a real (a sign, digits with an optional point and digits, an optional
// exponent) between blanks; anything else; or a real at the edge of a long double's range, where two
// readers of decimals may disagree on whether it is one.
struct RealLine {
  enum class Kind { Real, NotAReal, AtTheEdge } kind = Kind::NotAReal;
  long double value = 0;
};

RealLine realLine(std::string_view line) {
  line = trimmed(line);
  std::size_t i = !line.empty() && (line[0] == '-' || line[0] == '+') ? 1 : 0;
  auto digits = [&] {
    const std::size_t start = i;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    }
    return i - start;
  };
  if (digits() == 0) // a digit first: ".5" is no real of this file
    return {};
  if (i < line.size() && line[i] == '.') {
    ++i;
    digits();
  }
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
    ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
      ++i;
    if (digits() == 0)
      return {};
  }
  if (i != line.size())
    return {};
  errno = 0;
  const long double v = std::strtold(std::string(line).c_str(), nullptr);
  if (errno != 0 || !std::isfinite(v))
    return {RealLine::Kind::AtTheEdge};
  return {RealLine::Kind::Real, v};
}

// The centroids of nodes 1 and 2 as a person reads them. The tree begins after the first line "Quantization
// tree" past the header's 33 lines (the lines between are not the tree's); nodes 0, 1 and 2 come first,
// each a block of its heading ("    1 node nbr..."), its links, its "Centroid:" line and a line for each
// component in use. The blocks hold the centroids when every line is there as said and each component's line
// holds a real; they lack them when one is not.
struct FirstCentroids {
  std::vector<long double> node1, node2;
};

struct Decoded {
  enum class Tree { Holds, Lacks, Unclear } tree = Tree::Unclear;
  FirstCentroids centroids;
  // Lines 1, 9 and 16 name this run's method, nc and feature set as they are written, and the header is whole
  // (whether each of its other lines holds its setting is the header parser's own target's check).
  bool ofThisRun = false;
};

// The line begins with the word: the whole line, or the word and a blank.
bool beginsWithWord(std::string_view line, std::string_view word) {
  return line.starts_with(word) && (line.size() == word.size() || std::uint8_t(line[word.size()]) <= 32);
}

constexpr std::size_t featureSetLine = 16;
constexpr std::size_t headerLines = engine::treeHeaderLineCount;

bool wholeHeader(const std::vector<std::string_view>& lines) {
  if (lines.size() < headerLines)
    return false;
  const std::vector<std::string> header(lines.begin(), lines.begin() + headerLines);
  return !engine::parseTreeHeader(header).fault;
}

Decoded decode(std::string_view file, int method) {
  Decoded d;
  // A last line ended by a lone CR: whether the CR belongs to the line is the readers' choice.
  if (file.ends_with('\r'))
    return d;
  const std::vector<std::string_view> lines = linesOf(file);
  d.ofThisRun = lines.size() >= featureSetLine && beginsWithWord(lines[0], std::to_string(method)) &&
                beginsWithWord(lines[8], "3") && lines[featureSetLine - 1] == "[0..1,3]" && wholeHeader(lines);
  d.tree = Decoded::Tree::Lacks;
  std::size_t marker = headerLines;
  while (marker < lines.size() && lines[marker] != "Quantization tree")
    ++marker;
  const std::size_t block = 3 + components.size();
  for (std::uint32_t node = 0; node <= 2; ++node) {
    const std::size_t at = marker + 1 + node * block;
    if (at + block > lines.size())
      return d;
    char heading[32];
    std::snprintf(heading, sizeof heading, "%5u node nbr", node);
    if (!lines[at].starts_with(heading) || lines[at + 2] != "Centroid:")
      return d;
    for (std::size_t k = 0; k < components.size(); ++k) {
      const RealLine r = realLine(lines[at + 3 + k]);
      if (r.kind == RealLine::Kind::NotAReal)
        return d;
      if (r.kind == RealLine::Kind::AtTheEdge)
        d.tree = Decoded::Tree::Unclear;
      if (node > 0)
        (node == 1 ? d.centroids.node1 : d.centroids.node2).push_back(r.value);
    }
  }
  if (d.tree == Decoded::Tree::Lacks)
    d.tree = Decoded::Tree::Holds;
  return d;
}

// The same real read by two readers of decimals: equal, or a few units apart in the last of a long double's
// 64 mantissa bits.
bool sameReal(long double a, long double b) {
  return a == b || std::fabs(a - b) <= 4e-19L * std::fmax(std::fabs(a), std::fabs(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  static const std::vector<DialogKind> kinds{catalogueKind(1), catalogueKind(39)};
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  const std::filesystem::path path = platform.write("earlier.vqt", bytesOf(data + 1, size - 1));

  static EngineContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  renewEngineState(ctx);
  quiet.renew();
  ctx.form1.RadioGroup12.setItemIndex(data[0] & 1);
  ctx.initial.treeFileDir = path.string();
  ctx.measures.featureComponents = components;
  engine::TmeanVector centroid1(vectorComponents, untouched), centroid2(vectorComponents, untouched);

  const bool taken = engine::readFirstCentroids(ctx, centroid1, centroid2);
  const std::size_t messages = platform.dialogs().shown();
  check(taken ? messages == 0 : messages == 1,
        taken ? "centroids taken with a message" : "a tree file refused without exactly one message");
  for (std::size_t j = 0; j < vectorComponents; ++j) {
    const bool inUse = std::find(components.begin(), components.end(), j) != components.end();
    for (const engine::TmeanVector* c : {&centroid1, &centroid2}) {
      if (!inUse)
        check((*c)[j] == untouched, "a component not in use was changed");
      else if (taken)
        check(!std::isnan((*c)[j]), "a centroid taken as not a number");
    }
  }
  const Decoded d = decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), data[0] & 1);
  if (!taken) {
    check(!(d.ofThisRun && d.tree == Decoded::Tree::Holds),
          "a tree file of this run refused, though its nodes 1 and 2 hold their centroids");
    return 0;
  }
  check(d.tree != Decoded::Tree::Lacks, "a tree file taken whose first node blocks do not hold centroids");
  if (d.tree == Decoded::Tree::Holds)
    for (std::size_t k = 0; k < components.size(); ++k)
      check(sameReal(centroid1[components[k]], d.centroids.node1[k]) &&
                sameReal(centroid2[components[k]], d.centroids.node2[k]),
            [&] {
              return "a first centroid is not node 1's or node 2's, component " +
                     std::to_string(components[k]);
            });
  return 0;
}
