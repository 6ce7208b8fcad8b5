#include "event_tiles.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "measures_context.hpp"
#include "ordered_split.hpp"
#include "simd_lanes.hpp"

namespace tesmar::engine {

const float* gatherTiles(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n,
                         std::vector<float>& tiles) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t m = components.size();
  if (m > 0 && components.back() >= list.cols())
    return nullptr;
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  if (tiles.size() < tileCount * tileEvents * m)
    tiles.resize(tileCount * tileEvents * m);
  std::atomic<bool> beyond{false};
  const unsigned threads = n * m >= sharedWork ? ctx.kernels.threads : 1;
  parallelPieces(ctx.kernels.pool, tileCount, std::max<std::size_t>(1, sharedWork / (tileEvents * m)),
                 threads, [&](std::size_t begin, std::size_t end) {
                   for (std::size_t t = begin; t < end; ++t) {
                     float* tile = tiles.data() + t * tileEvents * m;
                     for (std::size_t j = 0; j < tileEvents; ++j) {
                       const std::size_t i = t * tileEvents + j;
                       if (i >= n) {
                         for (std::size_t k = 0; k < m; ++k)
                           tile[k * tileEvents + j] = 0;
                         continue;
                       }
                       if (events[i] >= list.rows()) {
                         beyond = true;
                         return;
                       }
                       const float* row = list.data() + std::size_t(events[i]) * list.cols();
                       for (std::size_t k = 0; k < m; ++k)
                         tile[k * tileEvents + j] = row[components[k]];
                     }
                   }
                 });
  return beyond ? nullptr : tiles.data();
}

bool orderFreeSums(const float* tiles, std::size_t m, std::size_t n, OrderFreeSums& sums) {
  const std::size_t size = (n + tileEvents - 1) / tileEvents * tileEvents * m;
  std::vector<int> lowest(m, std::numeric_limits<int>::max());
  std::vector<int> highest(m, std::numeric_limits<int>::min());
  for (std::size_t at = 0; at < size; ++at) {
    const float x = tiles[at];
    if (!std::isfinite(x))
      return false;
    if (x == 0)
      continue;
    // x = significand 2^exponent: its lowest bit set, and the bound 2^(exponent + bits) of its magnitude.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int field = int(bits >> 23 & 0xFF);
    const std::uint32_t significand = (bits & 0x7FFFFF) | (field != 0 ? 0x800000u : 0);
    const int exponent = std::max(field, 1) - 150;
    const std::size_t k = at / tileEvents % m;
    lowest[k] = std::min(lowest[k], exponent + std::countr_zero(significand));
    highest[k] = std::max(highest[k], exponent + int(std::bit_width(significand)));
  }
  const int countBits = int(std::bit_width(n));
  sums.C.assign(m, 0);
  sums.high.assign(m, 0);
  sums.low.assign(m, 0);
  for (std::size_t k = 0; k < m; ++k) {
    if (highest[k] == std::numeric_limits<int>::min())
      lowest[k] = 0;                                  // only zeros
    else if (highest[k] + countBits > lowest[k] + 63) // n M < 2^(highest + bits(n))
      return false;
    sums.C[k] = std::ldexp(1.5, lowest[k] + 53 - countBits + 52);
  }
  // The padding of the last tile is 0 and adds nothing.
  for (std::size_t at = 0; at < size; ++at) {
    const std::size_t k = at / tileEvents % m;
    double high = 0, low = 0;
    splitParts(tiles[at], sums.C[k], high, low);
    sums.high[k] += high;
    sums.low[k] += low;
  }
  return true;
}

namespace {

// Components summed side by side, their sums in registers.
constexpr std::size_t sumsAtOnce = 8;

template <int W>
[[gnu::always_inline]] inline void addInLanes(const float* tiles, std::size_t m, std::size_t from,
                                              std::size_t n, const Side* sides, const double* C, double* high,
                                              double* low) {
  using vd = typename simd::Lanes<W>::d;
  using vf = typename simd::Lanes<W>::f;
  using vm = typename simd::Lanes<W>::mask;
  using vb = typename simd::Lanes<W>::bytes;
  static_assert(sizeof(Side) == 1 && int(Side::first) == 0);
  for (std::size_t c0 = 0; c0 < m; c0 += sumsAtOnce) {
    const std::size_t count = std::min(sumsAtOnce, m - c0);
    vd h[sumsAtOnce] = {};
    vd l[sumsAtOnce] = {};
    for (std::size_t group = from; group < from + n; group += W) {
      vb side;
      const std::size_t inside = std::min<std::size_t>(W, from + n - group);
      if (inside == std::size_t(W)) {
        simd::load(side, sides + (group - from));
      } else {
        for (int l2 = 0; l2 < W; ++l2)
          side[l2] = std::size_t(l2) < inside ? std::uint8_t(sides[group - from + std::size_t(l2)]) : 1;
      }
      // Byte lanes of 0 or -1, widened with their sign.
      const vm first = __builtin_convertvector(side == 0, vm);
      const float* values = tileValues(tiles, m, group) + c0 * tileEvents;
#pragma GCC unroll 8
      for (std::size_t j = 0; j < sumsAtOnce; ++j)
        if (j < count) {
          vf xf;
          simd::load(xf, values + j * tileEvents);
          const vd x = __builtin_convertvector(xf, vd);
          const vd hx = (x + C[c0 + j]) - C[c0 + j];
          h[j] += first ? hx : vd{};
          l[j] += first ? x - hx : vd{};
        }
    }
#pragma GCC unroll 8
    for (std::size_t j = 0; j < sumsAtOnce; ++j)
      if (j < count)
        for (int lane = 0; lane < W; ++lane) {
          high[c0 + j] += h[j][lane];
          low[c0 + j] += l[j][lane];
        }
  }
}

[[gnu::target("avx512f")]] void add8(const float* tiles, std::size_t m, std::size_t from, std::size_t n,
                                     const Side* sides, const double* C, double* high, double* low) {
  addInLanes<8>(tiles, m, from, n, sides, C, high, low);
}
[[gnu::target("avx2")]] void add4(const float* tiles, std::size_t m, std::size_t from, std::size_t n,
                                  const Side* sides, const double* C, double* high, double* low) {
  addInLanes<4>(tiles, m, from, n, sides, C, high, low);
}
void add2(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
          const double* C, double* high, double* low) {
  addInLanes<2>(tiles, m, from, n, sides, C, high, low);
}

} // namespace

void addFirstParts(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
                   const double* C, double* high, double* low) {
  switch (simd::widestLanes()) {
  case 8:
    add8(tiles, m, from, n, sides, C, high, low);
    break;
  case 4:
    add4(tiles, m, from, n, sides, C, high, low);
    break;
  default:
    add2(tiles, m, from, n, sides, C, high, low);
    break;
  }
}

} // namespace tesmar::engine
