// An earlier tree file read for the first division's two centroids of a Centroids run. The first byte
// chooses the dividing method the run has now; the rest is the file.
//
// After any file: a file refused shows exactly one message (the method or the features differ, or the file
// is not a tree of this run) and one taken shows none; only the components in use change, each to a number;
// and, by this target's own reading of the file, the centroids taken are those of nodes 1 and 2.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/division/first_centroids.hpp"
#include "fuzz_support.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// The components of the run now: its feature set [0..1,3] up to nc = 3, of events of 6 components.
const std::vector<std::uint32_t> components{0, 1, 3};
constexpr std::size_t vectorComponents = 6;
constexpr long double untouched = -7.25L;

// The tree file's 33 header lines come before its tree.
constexpr std::size_t headerLines = 33;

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

// A line holding one plain decimal real between blanks (a sign, digits with an optional point and digits, an
// optional exponent), as a finite long double; nothing for any other line.
std::optional<long double> plainReal(std::string_view line) {
  while (!line.empty() && line.front() == ' ')
    line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ')
    line.remove_suffix(1);
  std::size_t i = !line.empty() && (line[0] == '-' || line[0] == '+') ? 1 : 0;
  std::size_t digits = 0;
  auto run = [&] {
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
      ++digits;
  };
  run();
  if (i < line.size() && line[i] == '.') {
    ++i;
    run();
  }
  if (digits == 0 || digits > 40)
    return std::nullopt;
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
    ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
      ++i;
    const std::size_t start = i;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    }
    if (i == start || i - start > 4)
      return std::nullopt;
  }
  if (i != line.size())
    return std::nullopt;
  errno = 0;
  const long double v = std::strtold(std::string(line).c_str(), nullptr);
  if (errno != 0 || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// The centroids of nodes 1 and 2 as a person reads them: after the one line "Quantization tree" beyond the
// header, each node's block is its heading, its links, its "Centroid:" line and a line for each component in
// use; nodes 0, 1 and 2 come first. Nothing for a file whose blocks do not hold plain reals there.
struct FirstCentroids {
  std::vector<long double> node1, node2;
};

std::optional<FirstCentroids> decode(std::string_view file) {
  const std::vector<std::string_view> lines = linesOf(file);
  std::optional<std::size_t> marker;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "Quantization tree") {
      if (marker || i < headerLines)
        return std::nullopt;
      marker = i;
    }
  if (!marker)
    return std::nullopt;
  const std::size_t block = 3 + components.size();
  FirstCentroids d;
  for (std::size_t node = 1; node <= 2; ++node) {
    std::vector<long double>& values = node == 1 ? d.node1 : d.node2;
    for (std::size_t k = 0; k < components.size(); ++k) {
      const std::size_t at = *marker + 1 + node * block + 3 + k;
      if (at >= lines.size())
        return std::nullopt;
      const std::optional<long double> v = plainReal(lines[at]);
      if (!v)
        return std::nullopt;
      values.push_back(*v);
    }
  }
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
  const std::size_t messages = platform.dialogs().messages().size();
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
  if (!taken)
    return 0;
  if (const std::optional<FirstCentroids> d =
          decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)))
    for (std::size_t k = 0; k < components.size(); ++k)
      check(
          sameReal(centroid1[components[k]], d->node1[k]) && sameReal(centroid2[components[k]], d->node2[k]),
          [&] {
            return "a first centroid is not node 1's or node 2's, component " + std::to_string(components[k]);
          });
  return 0;
}
