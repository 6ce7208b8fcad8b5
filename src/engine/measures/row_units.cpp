/*
 * Decides whether a component's values can be summed as whole multiples of one power of two, and
 * does that summing over rows picked by event number. The test comes first, since the summing
 * trusts the scales it is given and checks nothing. Each call picks a lane width once, and all
 * widths run the same template body, which gathers in local totals and adds them to the caller's
 * arrays at the end. Integer addition makes the result the same for every width and order of
 * events.
 */
#include "row_units.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "event_tiles.hpp"
#include "ordered_split.hpp"
#include "simd_lanes.hpp"

namespace tesmar::engine {

bool exactInUnits(double lowBit, double top, double magnitudes, std::size_t n, int& lowest) {
  lowest = 0;
  if (!std::isfinite(magnitudes))
    return false;
  // Must come before the logarithms, as ilogb of 0 gives no usable exponent; lowest stays 0.
  if (top == 0)
    return true; // only zeros: every sum is 0
  lowest = std::ilogb(lowBit);
  // With lowBit 0.25 and top 5, lowest is -2 and the bound passed is 3, as 5 < 2^3.
  return unitsFit(lowest, std::ilogb(top) + 1, n); // top < 2^(ilogb(top) + 1)
}

namespace {

// Rows ahead of the one being summed whose memory is asked for in advance.
constexpr std::size_t rowsAhead = 16;

// Forced inline so that the body is built with the instruction set of the wrapper that calls it.
// Needs 1 <= m <= mostUnitComponents: the stack arrays hold no more, and the last component is
// read at m - 1.
template <int W>
[[gnu::always_inline]] inline void addInLanes(const UnitRows& r, const std::uint32_t* events, std::size_t n,
                                              const Side* sides, std::uint64_t* first, std::uint64_t* all) {
  using vd = typename simd::Lanes<W>::d;
  using vf = typename simd::Lanes<W>::f;
  using vm = typename simd::Lanes<W>::mask;
  using vu = typename simd::Lanes<W>::units;
  constexpr std::size_t most = mostUnitComponents / W;
  const std::size_t groups = (r.m + W - 1) / W;
  // The values and scales beyond the components in use are 0, and add nothing.
  float values[mostUnitComponents] = {};
  double scale[mostUnitComponents] = {};
  std::copy_n(r.scale, r.m, scale);
  vu sumAll[most] = {};
  vu sumFirst[most] = {};
  const std::uint32_t c0 = r.components[0];
  const std::uint32_t cLast = r.components[r.m - 1];
  for (std::size_t i = 0; i < n; ++i) {
    if (i + rowsAhead < n) {
      const float* later = r.rows + std::size_t(events[i + rowsAhead]) * r.cols;
      __builtin_prefetch(later + c0);
      __builtin_prefetch(later + cLast);
    }
    const float* row = r.rows + std::size_t(events[i]) * r.cols;
    if (r.contiguous)
      std::memcpy(values, row + c0, r.m * sizeof(float));
    else
      for (std::size_t k = 0; k < r.m; ++k)
        values[k] = row[r.components[k]];
    // All ones keeps an event's units and 0 drops them, so a tie counts in the total only.
    const vu toFirst = vu{} + (sides[i] == Side::first ? ~0ULL : 0ULL);
    for (std::size_t g = 0; g < groups; ++g) {
      vf xf;
      simd::load(xf, values + g * W);
      vd x, s;
      simd::widenLanes(x, xf);
      simd::load(s, scale + g * W);
      // Whole numbers below 2^63 in magnitude: converted exactly.
      const vu u = (vu) __builtin_convertvector(vd(x * s), vm);
      // Unsigned lanes wrap, so negatives cancel correctly: -3 is added as 2^64 - 3, and 5 more
      // gives 2.
      sumAll[g] += u;
      sumFirst[g] += u & toFirst;
    }
  }
  for (std::size_t g = 0; g < groups; ++g)
    for (int l = 0; l < W; ++l) {
      const std::size_t k = g * W + std::size_t(l);
      // With m = 5 and W = 4, lanes 5 to 7 are padding with no place in the caller's arrays.
      if (k < r.m) {
        all[k] += sumAll[g][l];
        first[k] += sumFirst[g][l];
      }
    }
}

// Eight lanes convert 64-bit reals to 64-bit integers in one instruction only with the doubleword and
// quadword extension.
[[gnu::target("avx512f,avx512dq")]] void add8(const UnitRows& r, const std::uint32_t* events, std::size_t n,
                                              const Side* sides, std::uint64_t* first, std::uint64_t* all) {
  addInLanes<8>(r, events, n, sides, first, all);
}
[[gnu::target("avx2")]] void add4(const UnitRows& r, const std::uint32_t* events, std::size_t n,
                                  const Side* sides, std::uint64_t* first, std::uint64_t* all) {
  addInLanes<4>(r, events, n, sides, first, all);
}
void add2(const UnitRows& r, const std::uint32_t* events, std::size_t n, const Side* sides,
          std::uint64_t* first, std::uint64_t* all) {
  addInLanes<2>(r, events, n, sides, first, all);
}

} // namespace

void addRowUnits(const UnitRows& r, const std::uint32_t* events, std::size_t n, const Side* sides,
                 std::uint64_t* first, std::uint64_t* all) {
  if (r.m == 0 || n == 0)
    return;
  const int widest = simd::widestLanes();
  // Eight lanes without the extension fall through to four.
  if (widest == 8 && __builtin_cpu_supports("avx512dq"))
    add8(r, events, n, sides, first, all);
  else if (widest >= 4)
    add4(r, events, n, sides, first, all);
  else
    add2(r, events, n, sides, first, all);
}

} // namespace tesmar::engine
