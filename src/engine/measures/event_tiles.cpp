#include "event_tiles.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "kept_distances.hpp"
#include "measures_context.hpp"
#include "ordered_split.hpp"
#include "simd_lanes.hpp"
#include "working_space.hpp"

namespace tesmar::engine {

namespace {

// Components whose deviation chains a thread runs side by side.
constexpr std::size_t momentsAtOnce = 4;

// The kernels' threads for work of n events x m components, and the tiles a piece of it takes.
unsigned threadsFor(MeasuresContext& ctx, std::size_t n, std::size_t m) {
  return n * m >= sharedWork ? std::max(ctx.kernels.threads, 1u) : 1;
}
std::size_t tilesPerPiece(std::size_t m) {
  return std::max<std::size_t>(1, sharedWork / (tileEvents * std::max<std::size_t>(m, 1)));
}

// The lowest bit set and the bound of the magnitudes of a component's values (see OrderFreeSums).
struct Bits {
  int lowest = std::numeric_limits<int>::max();
  int highest = std::numeric_limits<int>::min();
};

// f(k, x) for every value x of component k in the tiles [begin, end), tile by tile, component by component.
template <class F>
void eachTileValue(const float* tiles, std::size_t m, std::size_t begin, std::size_t end, F&& f) {
  for (std::size_t t = begin; t < end; ++t)
    for (std::size_t k = 0; k < m; ++k) {
      const float* values = tiles + (t * m + k) * tileEvents;
      for (std::size_t j = 0; j < tileEvents; ++j)
        f(k, values[j]);
    }
}

} // namespace

const float* gatherTiles(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t m = components.size();
  if (m > 0 && components.back() >= list.cols())
    return nullptr;
  WorkingVector<float>& tiles = ctx.kernels.tiles;
  EventsRead& held = ctx.kernels.tilesContent;
  if (sameEvents(ctx, held, events, n))
    return tiles.data();
  held.rows = nullptr;
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  growWorkingSpace(tiles, tileCount * tileEvents * m);
  std::atomic<bool> beyond{false};
  parallelPieces(ctx.kernels.pool, tileCount, tilesPerPiece(m), threadsFor(ctx, n, m),
                 [&](std::size_t begin, std::size_t end) {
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
  if (beyond)
    return nullptr;
  noteEventsRead(ctx, held, events, n);
  return tiles.data();
}

void forgetTiles(MeasuresContext& ctx) {
  ctx.kernels.tilesContent = {};
}

bool orderFreeSums(MeasuresContext& ctx, const float* tiles, std::size_t m, std::size_t n,
                   OrderFreeSums& sums) {
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  const std::size_t grain = tilesPerPiece(m);
  const std::size_t pieces = std::max<std::size_t>(1, (tileCount + grain - 1) / grain);
  const unsigned threads = threadsFor(ctx, n, m);
  // Each piece's bits and units, put together afterwards: the lowest and highest bits in any order, the
  // units exactly in any order.
  std::vector<Bits> bits(pieces * m);
  std::atomic<bool> finite{true};
  parallelPieces(ctx.kernels.pool, tileCount, grain, threads, [&](std::size_t begin, std::size_t end) {
    Bits* piece = &bits[begin / grain * m];
    eachTileValue(tiles, m, begin, end, [&](std::size_t k, float x) {
      if (!std::isfinite(x)) {
        finite.store(false, std::memory_order_relaxed);
        return;
      }
      if (x == 0)
        return;
      // x = significand 2^exponent: its lowest bit set, and the bound 2^(exponent + bits) of its magnitude.
      const std::uint32_t word = std::bit_cast<std::uint32_t>(x);
      const int field = int(word >> 23 & 0xFF);
      const std::uint32_t significand = (word & 0x7FFFFF) | (field != 0 ? 0x800000u : 0);
      const int exponent = std::max(field, 1) - 150;
      piece[k].lowest = std::min(piece[k].lowest, exponent + std::countr_zero(significand));
      piece[k].highest = std::max(piece[k].highest, exponent + int(std::bit_width(significand)));
    });
  });
  if (!finite)
    return false;
  std::vector<Bits> all(m);
  for (std::size_t p = 0; p < pieces; ++p)
    for (std::size_t k = 0; k < m; ++k) {
      all[k].lowest = std::min(all[k].lowest, bits[p * m + k].lowest);
      all[k].highest = std::max(all[k].highest, bits[p * m + k].highest);
    }
  const int countBits = int(std::bit_width(n));
  sums.lowest.assign(m, 0);
  sums.scale.assign(m, 1);
  sums.whole.assign(m, 0);
  for (std::size_t k = 0; k < m; ++k) {
    if (all[k].highest == std::numeric_limits<int>::min())
      continue;                                               // only zeros
    if (all[k].highest + countBits > all[k].lowest + 63)      // n M < 2^(highest + bits(n))
      return false;
    sums.lowest[k] = all[k].lowest;
    sums.scale[k] = std::ldexp(1.0, -all[k].lowest);
  }
  // The padding of the last tile is 0 and adds nothing.
  std::vector<std::int64_t> units(pieces * m);
  parallelPieces(ctx.kernels.pool, tileCount, grain, threads, [&](std::size_t begin, std::size_t end) {
    std::int64_t* piece = &units[begin / grain * m];
    eachTileValue(tiles, m, begin, end, [&](std::size_t k, float x) { piece[k] += toUnits(x, sums.scale[k]); });
  });
  for (std::size_t p = 0; p < pieces; ++p)
    for (std::size_t k = 0; k < m; ++k)
      sums.whole[k] += units[p * m + k];
  return true;
}

void componentMoments(MeasuresContext& ctx, const float* tiles, std::size_t m, std::size_t n, double* sz,
                      double* sk) {
  // As many pieces as threads free: a thread runs the chains of its components side by side (when other
  // programs keep the processors busy, the caller runs them all, as on one thread).
  const unsigned threads = ctx.kernels.pool.threadsFree(threadsFor(ctx, n, m));
  parallelPieces(ctx.kernels.pool, m, (m + threads - 1) / threads, threads,
                 [&](std::size_t begin, std::size_t end) {
                   for (std::size_t c0 = begin; c0 < end; c0 += momentsAtOnce) {
                     const std::size_t count = std::min(momentsAtOnce, end - c0);
                     double s[momentsAtOnce] = {};
                     double q[momentsAtOnce] = {};
                     for (std::size_t i = 0; i < n; ++i) {
                       const float* values = tileValues(tiles, m, i) + c0 * tileEvents;
                       for (std::size_t k = 0; k < count; ++k) {
                         const long double x = values[k * tileEvents];
                         s[k] = static_cast<double>(s[k] + x);
                         q[k] = static_cast<double>(q[k] + x * x);
                       }
                     }
                     std::copy_n(s, count, sz + c0);
                     std::copy_n(q, count, sk + c0);
                   }
                 });
}

namespace {

// Components summed side by side, their sums in registers.
constexpr std::size_t sumsAtOnce = 8;

template <int W>
[[gnu::always_inline]] inline void addInLanes(const float* tiles, std::size_t m, std::size_t from,
                                              std::size_t n, const Side* sides, const double* scale,
                                              std::int64_t* units) {
  using vd = typename simd::Lanes<W>::d;
  using vf = typename simd::Lanes<W>::f;
  using vm = typename simd::Lanes<W>::mask;
  using vb = typename simd::Lanes<W>::bytes;
  static_assert(sizeof(Side) == 1 && int(Side::first) == 0);
  for (std::size_t c0 = 0; c0 < m; c0 += sumsAtOnce) {
    const std::size_t count = std::min(sumsAtOnce, m - c0);
    vm u[sumsAtOnce] = {};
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
          vd x;
          simd::widenLanes(x, xf);
          // Whole numbers below 2^63: converted exactly (toUnits).
          u[j] += first & __builtin_convertvector(x * scale[c0 + j], vm);
        }
    }
#pragma GCC unroll 8
    for (std::size_t j = 0; j < sumsAtOnce; ++j)
      if (j < count)
        for (int lane = 0; lane < W; ++lane)
          units[c0 + j] += u[j][lane];
  }
}

// Eight lanes convert 64-bit reals to 64-bit integers in one instruction only with the doubleword and
// quadword extension.
[[gnu::target("avx512f,avx512dq")]] void add8(const float* tiles, std::size_t m, std::size_t from,
                                              std::size_t n, const Side* sides, const double* scale,
                                              std::int64_t* units) {
  addInLanes<8>(tiles, m, from, n, sides, scale, units);
}
[[gnu::target("avx2")]] void add4(const float* tiles, std::size_t m, std::size_t from, std::size_t n,
                                  const Side* sides, const double* scale, std::int64_t* units) {
  addInLanes<4>(tiles, m, from, n, sides, scale, units);
}
void add2(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
          const double* scale, std::int64_t* units) {
  addInLanes<2>(tiles, m, from, n, sides, scale, units);
}

} // namespace

void addFirstUnits(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
                   const double* scale, std::int64_t* units) {
  static const int lanes = simd::widestLanes() == 8 && __builtin_cpu_supports("avx512dq") ? 8
                           : simd::widestLanes() >= 4                                       ? 4
                                                                                            : 2;
  switch (lanes) {
  case 8:
    add8(tiles, m, from, n, sides, scale, units);
    break;
  case 4:
    add4(tiles, m, from, n, sides, scale, units);
    break;
  default:
    add2(tiles, m, from, n, sides, scale, units);
    break;
  }
}

} // namespace tesmar::engine
