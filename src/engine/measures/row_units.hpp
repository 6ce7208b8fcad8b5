#pragma once
// A cut's halves summed exactly while the cut reads its events. Where the values of a component pass the test
// of OrderFreeSums (event_tiles.hpp: every sum of some of them, in any order, is exact in the 80-bit real),
// the halves' sums are taken as 64-bit integers in units of the component's lowest bit, summed in any order
// and on any thread: each half's sum is then the exact sum, which its 80-bit chain in the events' order
// gives too. So the halves' centroids need no pass of their own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tesmar::engine {

enum class Side : std::uint8_t; // ordered_split.hpp

// The most components whose units a cut sums (its working sums lie on the stack).
constexpr std::size_t mostUnitComponents = 64;

// How the components of a leaf are summed as units: for each component in use, the exponent q of its values'
// lowest bit and the scale 2^-q. Empty where some component fails the test: its halves are chained in order.
struct ExactUnits {
  std::vector<int> lowest;
  std::vector<double> scale;
};

// The test over the values of a component of n events: their lowest bit set is lowBit (a power of two, 0
// when every value is 0), the largest magnitude top, and the sum of the magnitudes (any rounding of it)
// finite, so that every value is.
bool exactInUnits(double lowBit, double top, double magnitudes, std::size_t n, int& lowest);

// The rows a cut reads, and the components in use (at most mostUnitComponents) with their scales.
struct UnitRows {
  const float* rows = nullptr;
  std::size_t cols = 0;
  const std::uint32_t* components = nullptr;
  std::size_t m = 0;
  bool contiguous = false; // the components in use follow each other
  const double* scale = nullptr;
};

// Adds, modulo 2^64, the units of each component in use of the rows of events[0..n) (all within the list) to
// all[k], and of those whose side is first to first[k].
void addRowUnits(const UnitRows& r, const std::uint32_t* events, std::size_t n, const Side* sides,
                 std::uint64_t* first, std::uint64_t* all);

} // namespace tesmar::engine
