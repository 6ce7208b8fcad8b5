#pragma once
// The tree_round_trip target's program state, as it makes it of its input, and its own reader of the tree
// file written of it. The reader is built without the fuzzer's instrumentation, as the support library is:
// its checks are not what the target explores, and tracing their comparisons took about a tenth of its time.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form1.hpp"

namespace tesmar::fuzz::round_trip {

struct Node {
  std::int32_t son = 0, brother = 0;
  std::uint32_t lb = 0, hb = 0;
  std::uint16_t leafIdx = 0;
  std::array<std::uint8_t, 4> maxCaths{};
  std::uint16_t optComponent = 0;
  double fission = 0;
};

// The program state the file is written from, as the target made it. The target keeps one for the process
// and makes each input's in it anew, every member: its lists keep their storage, and the nodes' centroids
// lie in one list, not in one of their own for each node.
struct Made {
  int method = 0;
  bool textInput = true;
  bool leafSets = false;
  std::uint16_t vectorsSize = 1;
  std::int32_t nc = 0;
  std::uint32_t events = 1, whole = 1;
  std::vector<std::uint32_t> features; // the members of the feature set, ascending
  std::size_t featureBytes = 1;
  std::vector<Node> nodes;
  std::vector<long double> centroids; // node i's components 0..vectorsSize from i * (vectorsSize + 1) on
  std::vector<std::uint32_t> leaves;  // in pre-order
  std::vector<std::uint32_t> sbl;
  std::vector<std::uint32_t> excluded; // ascending
  std::array<std::string, 4> names;
  std::string stream; // the chosen stream's item of a feature-file input: the file's name of the stream
  std::array<std::vector<std::uint8_t>, 4> codes; // the value of each code 1..Nbr
  std::uint16_t normCode = 0, outCode = 0;
  std::vector<std::uint16_t> rigid, weak; // the streams' identity lists, as the feature file left them
  std::string wave;
  std::uint16_t lifter = 0, fftWidth = 0, f0Count = 0;
  std::uint8_t winShape = 0, f0WinShape = 0;
  float averagingTime = 0;
  std::int32_t nbrOfFrames = 0, rate = 0, rare1 = 0, rare2 = 0;
  double frameStep = 0;

  std::span<const long double> centroid(std::size_t node) const {
    const std::size_t width = vectorsSize + 1u;
    return std::span(centroids).subspan(node * width, width);
  }

  std::vector<std::uint32_t> componentsWritten() const {
    std::vector<std::uint32_t> c;
    for (std::uint32_t j : features)
      if (std::int64_t(j) <= nc)
        c.push_back(j);
    return c;
  }
};

// The file written of m, read by this reader: every value must be the state's (the header's settings those
// of f, the report file `report`), or the run ends as a finding. Gives the file's header lines, as views into
// `file`.
std::vector<std::string_view> checkWrittenTree(std::string_view file, const Made& m, const Tform1& f,
                                               std::string_view report);

// A text between double quotes, for the texts of the findings.
std::string inQuotes(std::string_view s);

} // namespace tesmar::fuzz::round_trip
