#include "event_tiles.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "kept_distances.hpp"
#include "measures_context.hpp"
#include "ordered_split.hpp"
#include "simd_lanes.hpp"
#include "working_space.hpp"

namespace tesmar::engine {

namespace {

// Rows ahead of the one being gathered whose memory is asked for in advance.
constexpr std::size_t rowsAhead = 16;

// The kernels' threads for work of n events x m components, and the tiles a piece of it takes.
unsigned threadsFor(MeasuresContext& ctx, std::size_t n, std::size_t m) {
  return n * m >= sharedWork ? std::max(ctx.kernels.threads, 1u) : 1;
}
std::size_t tilesPerPiece(std::size_t m) {
  return std::max<std::size_t>(1, sharedWork / (tileEvents * std::max<std::size_t>(m, 1)));
}

// The bits of the values of the tiles [begin, end) (m components) into bits[0..m); false at a value that is
// not finite. A value x = significand 2^exponent has its lowest bit set at exponent + the significand's
// trailing zeros, and its magnitude below 2^(exponent + the significand's bits); a zero has neither. The
// eight values of a tile's component are taken side by side.
[[gnu::always_inline]] inline bool bitsInLanes(const float* tiles, std::size_t m, std::size_t begin,
                                               std::size_t end, ValueBits* bits) {
  typedef std::uint32_t vu __attribute__((vector_size(32)));
  typedef std::int32_t vi __attribute__((vector_size(32)));
  typedef float vf __attribute__((vector_size(32)));
  static_assert(sizeof(vu) == tileEvents * sizeof(float));
  constexpr int none = std::numeric_limits<int>::max();
  vi bad = {};
  for (std::size_t k = 0; k < m; ++k) {
    vi lowest = vi{} + none;
    vi highest = vi{} - none;
    for (std::size_t t = begin; t < end; ++t) {
      vu word;
      std::memcpy(&word, tiles + (t * m + k) * tileEvents, sizeof word);
      const vu field = word >> 23 & 0xFF;
      bad |= (vi)(field == 0xFF);
      const vi nonzero = (vi)((word & 0x7FFFFFFF) != 0);
      const vi normal = (vi)(field != 0);
      const vu significand = (word & 0x7FFFFF) | ((vu)normal & 0x800000);
      const vi exponent = (vi)field + (~normal & 1) - 150; // a subnormal's is that of the smallest field
      // A power of two up to 2^23 and a significand below 2^24 are exact as 32-bit reals, whose exponent
      // fields then give the place of the lowest bit set and of the highest.
      const vf lowBit = __builtin_convertvector((vi)(significand & (0 - significand)), vf);
      const vf whole = __builtin_convertvector((vi)significand, vf);
      const vi low = nonzero ? exponent + (vi)((vu)lowBit >> 23) - 127 : vi{} + none;
      const vi high = nonzero ? exponent + (vi)((vu)whole >> 23) - 126 : vi{} - none;
      lowest = low < lowest ? low : lowest;
      highest = high > highest ? high : highest;
    }
    for (std::size_t l = 0; l < tileEvents; ++l) {
      bits[k].lowest = std::min(bits[k].lowest, lowest[l]);
      if (highest[l] != -none)
        bits[k].highest = std::max(bits[k].highest, highest[l]);
    }
  }
  for (std::size_t l = 0; l < tileEvents; ++l)
    if (bad[l] != 0)
      return false;
  return true;
}

[[gnu::target("avx2")]] bool tileBits8(const float* tiles, std::size_t m, std::size_t begin, std::size_t end,
                                       ValueBits* bits) {
  return bitsInLanes(tiles, m, begin, end, bits);
}
bool tileBitsPlain(const float* tiles, std::size_t m, std::size_t begin, std::size_t end, ValueBits* bits) {
  return bitsInLanes(tiles, m, begin, end, bits);
}
bool tileBits(const float* tiles, std::size_t m, std::size_t begin, std::size_t end, ValueBits* bits) {
  const bool avx2 = simd::widestLanes() >= 4;
  return avx2 ? tileBits8(tiles, m, begin, end, bits) : tileBitsPlain(tiles, m, begin, end, bits);
}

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

// The test of order-free sums over the bits of every component of n values (see OrderFreeSums): each
// component's place of units and scale, the units of all values not yet taken (whole 0); false when every
// component fails it.
bool orderFreeTest(const std::vector<ValueBits>& all, std::size_t n, OrderFreeSums& sums) {
  const std::size_t m = all.size();
  sums.exact.assign(m, 1);
  sums.lowest.assign(m, 0);
  sums.scale.assign(m, 1);
  sums.whole.assign(m, 0);
  bool any = false;
  for (std::size_t k = 0; k < m; ++k) {
    if (all[k].highest == std::numeric_limits<int>::min()) {
      any = true; // only zeros
      continue;
    }
    if (!unitsFit(all[k].lowest, all[k].highest, n)) {
      sums.exact[k] = 0;
      sums.scale[k] = 0;
      continue;
    }
    any = true;
    sums.lowest[k] = all[k].lowest;
    sums.scale[k] = std::ldexp(1.0, -all[k].lowest);
  }
  return any;
}

// The bits of the kernels' tiles as they were gathered, when tiles are those tiles, of n events and m
// components, and their values are all finite; otherwise none.
const std::vector<ValueBits>* gatheredBits(const MeasuresContext& ctx, const float* tiles, std::size_t m,
                                           std::size_t n) {
  const Kernels& kernels = ctx.kernels;
  if (tiles != kernels.tiles.data() || !kernels.tilesContent.rows || kernels.tilesContent.events.size() != n ||
      kernels.tilesBits.size() != m)
    return nullptr;
  return &kernels.tilesBits;
}

// The units of the values of the tiles [begin, end) (m components, scale[k] = 2^-q of component k) added to
// piece[0..m). The padding of the last tile is 0 and adds nothing.
void unitsOfPiece(const float* tiles, std::size_t m, std::size_t begin, std::size_t end, const double* scale,
                  std::int64_t* piece) {
  eachTileValue(tiles, m, begin, end, [&](std::size_t k, float x) { piece[k] += toUnits(x, scale[k]); });
}

// The units of every component over the pieces' units (m components each), exactly in any order.
std::vector<std::int64_t> joinUnits(const std::vector<std::int64_t>& pieces, std::size_t m) {
  std::vector<std::int64_t> whole(m, 0);
  for (std::size_t p = 0; p * m < pieces.size(); ++p)
    for (std::size_t k = 0; k < m; ++k)
      whole[k] += pieces[p * m + k];
  return whole;
}

// The bits of every component over the pieces' bits (m components each), in any order.
std::vector<ValueBits> joinBits(const std::vector<ValueBits>& pieces, std::size_t m) {
  std::vector<ValueBits> all(m);
  for (std::size_t p = 0; p * m < pieces.size(); ++p)
    for (std::size_t k = 0; k < m; ++k) {
      all[k].lowest = std::min(all[k].lowest, pieces[p * m + k].lowest);
      all[k].highest = std::max(all[k].highest, pieces[p * m + k].highest);
    }
  return all;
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
  ctx.kernels.tilesBits.clear();
  ctx.kernels.tilesWhole.clear();
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  growWorkingSpace(tiles, tileCount * tileEvents * m);
  // Each piece finds the bits of the values it gathered while they are still in its cache, for the test of
  // order-free sums that the division of the node takes next: otherwise a job of its own read them again.
  const std::size_t grain = tilesPerPiece(m);
  std::vector<ValueBits> bits(std::max<std::size_t>(1, (tileCount + grain - 1) / grain) * m);
  std::atomic<bool> beyond{false};
  std::atomic<bool> finite{true};
  parallelPieces(ctx.kernels.pool, tileCount, grain, threadsFor(ctx, n, m),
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
                       // The rows lie all over the event list: those a little ahead are asked for before
                       // their turn.
                       if (m > 0 && i + rowsAhead < n && events[i + rowsAhead] < list.rows()) {
                         const float* later = list.data() + std::size_t(events[i + rowsAhead]) * list.cols();
                         __builtin_prefetch(later + components.front());
                         __builtin_prefetch(later + components.back());
                       }
                       const float* row = list.data() + std::size_t(events[i]) * list.cols();
                       for (std::size_t k = 0; k < m; ++k)
                         tile[k * tileEvents + j] = row[components[k]];
                     }
                   }
                   if (!tileBits(tiles.data(), m, begin, end, bits.data() + begin / grain * m))
                     finite.store(false, std::memory_order_relaxed);
                 });
  if (beyond)
    return nullptr;
  noteEventsRead(ctx, held, events, n);
  if (finite)
    ctx.kernels.tilesBits = joinBits(bits, m);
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
  // units exactly in any order. The bits of the kernels' tiles were found as they were gathered, and their
  // units may have been taken beside the moments' chains.
  const std::vector<ValueBits>* gathered = gatheredBits(ctx, tiles, m, n);
  std::vector<ValueBits> found;
  if (!gathered) {
    std::vector<ValueBits> bits(pieces * m);
    std::atomic<bool> finite{true};
    parallelPieces(ctx.kernels.pool, tileCount, grain, threads, [&](std::size_t begin, std::size_t end) {
      if (!tileBits(tiles, m, begin, end, &bits[begin / grain * m]))
        finite.store(false, std::memory_order_relaxed);
    });
    if (!finite)
      return false;
    found = joinBits(bits, m);
  }
  if (!orderFreeTest(gathered ? *gathered : found, n, sums))
    return false;
  if (gathered && ctx.kernels.tilesWhole.size() == m) {
    sums.whole = ctx.kernels.tilesWhole;
  } else {
    std::vector<std::int64_t> units(pieces * m);
    parallelPieces(ctx.kernels.pool, tileCount, grain, threads, [&](std::size_t begin, std::size_t end) {
      unitsOfPiece(tiles, m, begin, end, sums.scale.data(), &units[begin / grain * m]);
    });
    sums.whole = joinUnits(units, m);
  }
  sums.sides.resize(n);
  sums.firstUnits.resize(m);
  sums.forgetPasses();
  return true;
}

void OrderFreeSums::forgetPasses() {
  std::fill(sides.begin(), sides.end(), Side::second);
  std::fill(firstUnits.begin(), firstUnits.end(), 0);
}

namespace {

// Why the moments' chains may run in 64-bit lanes.
//
// A step of a moment's chain is r = fl53(fl64(a + b)): a the chain so far (a 64-bit real), b a value x or its
// square x x (x a 32-bit real, so x x has at most 48 significant bits and lies within the 64-bit range: b is
// exactly a 64-bit real), the sum rounded to the 80-bit real, then to the 64-bit real. In 64-bit lanes:
// s = fl53(a + b), and t = a + b = s + e exactly, e from the exact two-sum (z = s - a,
// e = (a - (s - z)) + (b - z), exact whenever s is finite). The lane's r is s when
// - e = 0: then a + b = s is a 64-bit real, which both roundings keep; or
// - 2^-960 <= |s| < 2^1021, s is not a power of two and |e| < U (1/2 - 2^-11), U = 2^(E - 52) the unit in the
//   last place of s (2^E <= |s| < 2^(E+1)). As s is not a power of two, s -+ U are its neighbours among the
//   64-bit reals and |t| lies strictly inside [2^E, 2^(E+1)), where the 80-bit reals are U 2^-11 apart: so
//   |fl64(t) - t| <= U 2^-12 and |fl64(t) - s| < U (1/2 - 2^-11 + 2^-12) < U/2, and the nearest 64-bit real
//   to fl64(t) is s alone; or
// - 2^-960 <= |s| < 2^1021 and e is a whole multiple of G = U 2^-11 (s a power of two or not, e as near the
//   halfway point as it may be: squares of values with few bits often fall on it). Then t is a multiple of G
//   with |t| <= |s| + U/2 < 2^(E+1), so t / G is a whole number below 2^64: t is an 80-bit real, fl64(t) = t
//   and r = fl53(t) = s. The lanes round e to a multiple of G as (e + C) - C with C = 1.5 2^52 G (a 64-bit
//   real, G >= 2^-1023 in that range): e + C lies where the 64-bit reals are G apart, as |e| <= U/2 < 2^51 G,
//   and taking C off again is exact; e is a multiple of G when this gives e back.
// Any other lane (a value or a sum that is not finite, tiny or huge sums, sums within 2^-11 of a unit of the
// halfway point between two 64-bit reals, or powers of two, that the 80-bit real cannot hold) takes the step
// in the 80-bit real, as the chain one event after the other does. The steps run in event order in every
// lane, so each chain is that chain.

// a = fl53(fl64(a + b)) in every lane.
template <int W>
[[gnu::always_inline]] inline void addRoundedTwice(typename simd::Lanes<W>::d& a,
                                                   const typename simd::Lanes<W>::d& b) {
  using vd = typename simd::Lanes<W>::d;
  using vm = typename simd::Lanes<W>::mask;
  const vd s = a + b;
  const vd z = s - a;
  const vd e = (a - (s - z)) + (b - z);
  constexpr long long exponentBits = 0x7FF0000000000000LL;
  constexpr long long fractionBits = 0x000FFFFFFFFFFFFFLL;
  constexpr long long place = 1LL << 52; // one step of the exponent field
  const vm field = (vm)s & exponentBits;
  const vd unit = (vd)(field - 52 * place); // U, meaningful where the field is in range
  const vd magnitude = (vd)((vm)e & ~(vm{} + std::numeric_limits<long long>::min()));
  const vm inRange = (field >= (1023 - 960) * place) & (field <= (1023 + 1020) * place);
  const vd grid = (vd)((field - 11 * place) | (vm{} + (1LL << 51))); // C = 1.5 2^52 G
  const vm onGrid = (e + grid) - grid == e;
  const vm settled =
      ((e == 0.0) & (field != exponentBits)) |
      (inRange & (onGrid | ((((vm)s & fractionBits) != 0) & (magnitude < unit * (1023.0 / 2048.0)))));
  if (simd::anyLane(vm(~settled))) [[unlikely]] {
    // Copies: a chain whose lanes are written one at a time here would go through memory at every step.
    vd r = s;
    const vd before = a;
    for (int l = 0; l < W; ++l)
      if (settled[l] == 0)
        r[l] = static_cast<double>(static_cast<long double>(before[l]) + static_cast<long double>(b[l]));
    a = r;
    return;
  }
  a = s;
}

// The same with eight lanes, the lanes' tests as mask comparisons (which the compiler would otherwise take
// one lane at a time).
[[gnu::target("avx512f")]] inline void addRoundedTwice8(simd::Lanes<8>::d& lanes, const simd::Lanes<8>::d& add) {
  const __m512d a = (__m512d)lanes;
  const __m512d b = (__m512d)add;
  const __m512d s = _mm512_add_pd(a, b);
  const __m512d z = _mm512_sub_pd(s, a);
  const __m512d e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, z)), _mm512_sub_pd(b, z));
  constexpr long long exponentBits = 0x7FF0000000000000LL;
  constexpr long long place = 1LL << 52;
  const __m512i bits = _mm512_castpd_si512(s);
  const __m512i field = _mm512_and_si512(bits, _mm512_set1_epi64(exponentBits));
  const __m512d unit = _mm512_castsi512_pd(_mm512_sub_epi64(field, _mm512_set1_epi64(52 * place)));
  const __m512d magnitude =
      _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(e), _mm512_set1_epi64(0x7FFFFFFFFFFFFFFFLL)));
  const __mmask8 exactSum = _mm512_cmp_pd_mask(e, _mm512_setzero_pd(), _CMP_EQ_OQ) &
                            _mm512_cmpneq_epi64_mask(field, _mm512_set1_epi64(exponentBits));
  const __mmask8 inRange = _mm512_cmpge_epi64_mask(field, _mm512_set1_epi64((1023 - 960) * place)) &
                           _mm512_cmple_epi64_mask(field, _mm512_set1_epi64((1023 + 1020) * place));
  const __mmask8 notPowerOfTwo = _mm512_test_epi64_mask(bits, _mm512_set1_epi64(0x000FFFFFFFFFFFFFLL));
  const __mmask8 clear =
      _mm512_cmp_pd_mask(magnitude, _mm512_mul_pd(unit, _mm512_set1_pd(1023.0 / 2048.0)), _CMP_LT_OQ);
  const __m512d grid = _mm512_castsi512_pd(
      _mm512_or_si512(_mm512_sub_epi64(field, _mm512_set1_epi64(11 * place)), _mm512_set1_epi64(1LL << 51)));
  const __mmask8 onGrid = _mm512_cmp_pd_mask(_mm512_sub_pd(_mm512_add_pd(e, grid), grid), e, _CMP_EQ_OQ);
  const __mmask8 settled = exactSum | (inRange & (onGrid | (notPowerOfTwo & clear)));
  if (settled != 0xFF) [[unlikely]] {
    // Through memory only here: a chain whose lanes were written one at a time at every step went through
    // memory at every step.
    alignas(64) double before[8], added[8], r[8];
    _mm512_store_pd(before, (__m512d)lanes);
    _mm512_store_pd(added, (__m512d)add);
    _mm512_store_pd(r, s);
    for (int l = 0; l < 8; ++l)
      if (!(settled >> l & 1))
        r[l] = static_cast<double>(static_cast<long double>(before[l]) + static_cast<long double>(added[l]));
    lanes = (simd::Lanes<8>::d)_mm512_load_pd(r);
    return;
  }
  lanes = (simd::Lanes<8>::d)s;
}

// The chains of count components (count <= W) over n events, one lane each, in event order: fill(t, events,
// values) puts the values of the events of block t (events of them, at most eight) into values[j W + k]. The
// sums go to sz and the sums of squares to sk; either may be nullptr, its chains then not taken.
template <int W, class Fill>
[[gnu::always_inline]] inline void momentsInLanes(std::size_t n, std::size_t count, Fill&& fill, double* sz,
                                                  double* sk) {
  using vd = typename simd::Lanes<W>::d;
  using vf = typename simd::Lanes<W>::f;
  vd s = {};
  vd q = {};
  // A block's values, event by event (lanes beyond count 0, which the chains keep at 0).
  float values[tileEvents * W] = {};
  for (std::size_t t = 0; t * tileEvents < n; ++t) {
    const std::size_t events = std::min(tileEvents, n - t * tileEvents);
    fill(t, events, values);
    for (std::size_t j = 0; j < events; ++j) {
      vf xf;
      simd::load(xf, values + j * W);
      vd x;
      simd::widenLanes(x, xf);
      if constexpr (W == 8) {
        if (sz)
          addRoundedTwice8(s, x);
        if (sk)
          addRoundedTwice8(q, vd(x * x));
      } else {
        if (sz)
          addRoundedTwice<W>(s, x);
        if (sk)
          addRoundedTwice<W>(q, vd(x * x));
      }
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (sz)
      sz[k] = s[k];
    if (sk)
      sk[k] = q[k];
  }
}

// Where the chains of components k0.. go (sz, sk offset by k0; nullptr stays nullptr).
inline double* at(double* sums, std::size_t k0) {
  return sums ? sums + k0 : nullptr;
}

// Components k0..k0 + count of the tiles (m components each).
template <int W>
[[gnu::always_inline]] inline void tileMoments(const float* tiles, std::size_t m, std::size_t n, std::size_t k0,
                                               std::size_t count, double* sz, double* sk) {
  momentsInLanes<W>(
      n, count,
      [&](std::size_t t, std::size_t, float* values) {
        const float* tile = tiles + t * tileEvents * m + k0 * tileEvents;
        for (std::size_t k = 0; k < count; ++k)
          for (std::size_t j = 0; j < tileEvents; ++j)
            values[j * W + k] = tile[k * tileEvents + j];
      },
      at(sz, k0), at(sk, k0));
}

// Components components[k0..k0 + count) of the rows (cols values each) of events[0..n), all within the list.
template <int W>
[[gnu::always_inline]] inline void rowMomentsInLanes(const float* rows, std::size_t cols,
                                                     const std::uint32_t* components, const std::uint32_t* events,
                                                     std::size_t n, std::size_t k0, std::size_t count, double* sz,
                                                     double* sk) {
  momentsInLanes<W>(
      n, count,
      [&](std::size_t t, std::size_t inBlock, float* values) {
        for (std::size_t j = 0; j < inBlock; ++j) {
          const std::size_t i = t * tileEvents + j;
          // The rows lie all over the event list: those a little ahead are asked for before their turn.
          if (i + rowsAhead < n)
            __builtin_prefetch(rows + std::size_t(events[i + rowsAhead]) * cols + components[k0]);
          const float* row = rows + std::size_t(events[i]) * cols;
          for (std::size_t k = 0; k < count; ++k)
            values[j * W + k] = row[components[k0 + k]];
        }
      },
      at(sz, k0), at(sk, k0));
}

[[gnu::target("avx512f")]] void moments8(const float* tiles, std::size_t m, std::size_t n, std::size_t k0,
                                         std::size_t count, double* sz, double* sk) {
  tileMoments<8>(tiles, m, n, k0, count, sz, sk);
}
[[gnu::target("avx2")]] void moments4(const float* tiles, std::size_t m, std::size_t n, std::size_t k0,
                                      std::size_t count, double* sz, double* sk) {
  tileMoments<4>(tiles, m, n, k0, count, sz, sk);
}
void moments2(const float* tiles, std::size_t m, std::size_t n, std::size_t k0, std::size_t count, double* sz,
              double* sk) {
  tileMoments<2>(tiles, m, n, k0, count, sz, sk);
}
[[gnu::target("avx512f")]] void rowMoments8(const float* rows, std::size_t cols, const std::uint32_t* components,
                                            const std::uint32_t* events, std::size_t n, std::size_t k0,
                                            std::size_t count, double* sz, double* sk) {
  rowMomentsInLanes<8>(rows, cols, components, events, n, k0, count, sz, sk);
}
[[gnu::target("avx2")]] void rowMoments4(const float* rows, std::size_t cols, const std::uint32_t* components,
                                         const std::uint32_t* events, std::size_t n, std::size_t k0,
                                         std::size_t count, double* sz, double* sk) {
  rowMomentsInLanes<4>(rows, cols, components, events, n, k0, count, sz, sk);
}
void rowMoments2(const float* rows, std::size_t cols, const std::uint32_t* components, const std::uint32_t* events,
                 std::size_t n, std::size_t k0, std::size_t count, double* sz, double* sk) {
  rowMomentsInLanes<2>(rows, cols, components, events, n, k0, count, sz, sk);
}

// body(k0, count, sums, squares) for each group of components k0..k0 + count, as many as the widest lanes
// take, the groups shared among the threads free (while sharing loses against the caller alone, the caller
// runs them all, as on one thread). A group's sums and its sums of squares are chains of their own: with
// more threads than groups, each is a unit of its own (sums or squares true), so that twice the threads share
// the work, each reading the values again; otherwise a unit takes both. Then other(u) for u < others, work
// that needs no order, which the threads the chains leave free take first.
template <class Body, class Other>
void inComponentGroups(MeasuresContext& ctx, std::size_t n, std::size_t m, Body&& body, std::size_t others,
                       Other&& other) {
  const std::size_t W = std::size_t(simd::widestLanes());
  const std::size_t groups = (m + W - 1) / W;
  const unsigned threads = ctx.kernels.pool.threadsFree(threadsFor(ctx, n, m));
  const bool apart = threads > groups;
  const std::size_t chains = apart ? 2 * groups : groups;
  parallelPieces(ctx.kernels.pool, chains + others, 1, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t u = begin; u < end; ++u) {
      if (u >= chains) {
        other(u - chains);
        continue;
      }
      const std::size_t g = apart ? u / 2 : u;
      body(g * W, std::min(W, m - g * W), !apart || u % 2 == 0, !apart || u % 2 == 1);
    }
  });
}

} // namespace

void componentMoments(MeasuresContext& ctx, const float* tiles, std::size_t m, std::size_t n, double* sz,
                      double* sk) {
  const int lanes = simd::widestLanes();
  auto* moments = lanes == 8 ? moments8 : lanes == 4 ? moments4 : moments2;
  // The chains run one per thread, one step per event: the threads they leave free take the units of the
  // kernels' tiles, which the 2-means division of the node asks for next (orderFreeSums), in pieces.
  const std::vector<ValueBits>* gathered = gatheredBits(ctx, tiles, m, n);
  OrderFreeSums test;
  const bool withUnits = gathered && orderFreeTest(*gathered, n, test);
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  const std::size_t grain = tilesPerPiece(m);
  const std::size_t pieces = withUnits ? (tileCount + grain - 1) / grain : 0;
  std::vector<std::int64_t> units(pieces * m);
  inComponentGroups(
      ctx, n, m,
      [&](std::size_t k0, std::size_t count, bool sums, bool squares) {
        moments(tiles, m, n, k0, count, sums ? sz : nullptr, squares ? sk : nullptr);
      },
      pieces,
      [&](std::size_t p) {
        unitsOfPiece(tiles, m, p * grain, std::min(tileCount, (p + 1) * grain), test.scale.data(),
                     units.data() + p * m);
      });
  if (withUnits)
    ctx.kernels.tilesWhole = joinUnits(units, m);
}

bool rowMoments(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n, double* sz, double* sk) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t m = components.size();
  if (m > 0 && components.back() >= list.cols())
    return false;
  for (std::size_t i = 0; i < n; ++i)
    if (events[i] >= list.rows())
      return false;
  const int lanes = simd::widestLanes();
  auto* moments = lanes == 8 ? rowMoments8 : lanes == 4 ? rowMoments4 : rowMoments2;
  inComponentGroups(
      ctx, n, m,
      [&](std::size_t k0, std::size_t count, bool sums, bool squares) {
        moments(list.data(), list.cols(), components.data(), events, n, k0, count, sums ? sz : nullptr,
                squares ? sk : nullptr);
      },
      0, [](std::size_t) {});
  return true;
}

namespace {

// Components summed side by side, their sums in registers, and groups of W events looked at in one sweep
// before their units are taken.
constexpr std::size_t sumsAtOnce = 8;
constexpr std::size_t groupsAtOnce = 256;

template <int W>
[[gnu::always_inline]] inline void addInLanes(const float* tiles, std::size_t m, std::size_t from,
                                              std::size_t n, const Side* sides, const Side* before,
                                              const double* scale, std::uint64_t* units) {
  using vd = typename simd::Lanes<W>::d;
  using vf = typename simd::Lanes<W>::f;
  using vm = typename simd::Lanes<W>::mask;
  using vu = typename simd::Lanes<W>::units;
  using vb = typename simd::Lanes<W>::bytes;
  static_assert(sizeof(Side) == 1 && int(Side::first) == 0 && int(Side::second) == 1);
  for (std::size_t start = 0; start < n; start += groupsAtOnce * W) {
    // Most groups keep their sides from one pass to the next: one sweep finds those that do not, with their
    // sides now and before (lanes past the events: second, both), and only theirs are read, once per few
    // components.
    std::uint32_t changed[groupsAtOnce];
    vb nows[groupsAtOnce], wases[groupsAtOnce];
    std::size_t found = 0;
    for (std::size_t at = start; at < std::min(n, start + groupsAtOnce * W); at += W) {
      vb& now = nows[found];
      vb& was = wases[found];
      const std::size_t inside = std::min<std::size_t>(W, n - at);
      now = vb{};
      for (int l = 0; l < W; ++l)
        was[l] = 1;
      if (inside == std::size_t(W)) {
        simd::load(now, sides + at);
        if (before)
          simd::load(was, before + at);
      } else {
        for (int l = 0; l < W; ++l) {
          now[l] = std::size_t(l) < inside ? std::uint8_t(sides[at + std::size_t(l)]) : 1;
          if (before && std::size_t(l) < inside)
            was[l] = std::uint8_t(before[at + std::size_t(l)]);
        }
      }
      if (std::memcmp(&now, &was, sizeof now) != 0)
        changed[found++] = std::uint32_t(at);
    }
    for (std::size_t c0 = 0; c0 < m && found > 0; c0 += sumsAtOnce) {
      const std::size_t count = std::min(sumsAtOnce, m - c0);
      vu u[sumsAtOnce] = {};
      for (std::size_t i = 0; i < found; ++i) {
        const vb now = nows[i];
        const vb was = wases[i];
        // Byte lanes of 0 or -1, widened with their sign.
        const vu nowFirst = (vu) __builtin_convertvector(now == 0, vm);
        const vu wasFirst = (vu) __builtin_convertvector(was == 0, vm);
        const vu nowSecond = (vu) __builtin_convertvector(now == 1, vm);
        const vu gained = nowFirst & ~wasFirst;
        const vu lost = wasFirst & nowSecond;
        const float* values = tileValues(tiles, m, from + changed[i]) + c0 * tileEvents;
#pragma GCC unroll 8
        for (std::size_t j = 0; j < sumsAtOnce; ++j)
          if (j < count) {
            vf xf;
            simd::load(xf, values + j * tileEvents);
            vd x;
            simd::widenLanes(x, xf);
            // Whole numbers below 2^63: converted exactly (toUnits).
            const vu ux = (vu) __builtin_convertvector(x * scale[c0 + j], vm);
            u[j] += (ux & gained) - (ux & lost);
          }
      }
#pragma GCC unroll 8
      for (std::size_t j = 0; j < sumsAtOnce; ++j)
        if (j < count)
          for (int lane = 0; lane < W; ++lane)
            units[c0 + j] += u[j][lane];
    }
  }
}

// Eight lanes convert 64-bit reals to 64-bit integers in one instruction only with the doubleword and
// quadword extension.
[[gnu::target("avx512f,avx512dq")]] void add8(const float* tiles, std::size_t m, std::size_t from,
                                              std::size_t n, const Side* sides, const Side* before,
                                              const double* scale, std::uint64_t* units) {
  addInLanes<8>(tiles, m, from, n, sides, before, scale, units);
}
[[gnu::target("avx2")]] void add4(const float* tiles, std::size_t m, std::size_t from, std::size_t n,
                                  const Side* sides, const Side* before, const double* scale,
                                  std::uint64_t* units) {
  addInLanes<4>(tiles, m, from, n, sides, before, scale, units);
}
void add2(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
          const Side* before, const double* scale, std::uint64_t* units) {
  addInLanes<2>(tiles, m, from, n, sides, before, scale, units);
}

} // namespace

void addChangedUnits(const float* tiles, std::size_t m, std::size_t from, std::size_t n, const Side* sides,
                     const Side* before, const double* scale, std::uint64_t* units) {
  const int widest = simd::widestLanes();
  const int lanes = widest == 8 && __builtin_cpu_supports("avx512dq") ? 8 : widest >= 4 ? 4 : 2;
  switch (lanes) {
  case 8:
    add8(tiles, m, from, n, sides, before, scale, units);
    break;
  case 4:
    add4(tiles, m, from, n, sides, before, scale, units);
    break;
  default:
    add2(tiles, m, from, n, sides, before, scale, units);
    break;
  }
}

} // namespace tesmar::engine
