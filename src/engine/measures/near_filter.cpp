#include "near_filter.hpp"

#include <algorithm>
#include <limits>

#include "event_tiles.hpp"
#include "simd_lanes.hpp"

namespace tesmar::engine {

// Why a verdict of the filter is the exact comparison's verdict.
//
// Notation: u = 2^-53 and w = 2^-64, the unit roundoffs of the 64- and 80-bit reals; fl64, fl80 rounding to
// them; m the number of components; for one component t = v - x exactly (v the centroid's 80-bit value, x the
// event's 32-bit value). The exact distance forms p = fl80(t), r = fl64(p), q = fl80(r r), sums the q in
// 80 bits into S and takes d = fl80(sqrt S). The filter forms hi = fl64(v), lo = fl64(v - hi),
// s = fl64(hi - x), e = fl64(s + lo), a = fl64(e e), and sums the a in 64 bits, in any order, into A; or,
// with a fused multiply-add, adds each e e unrounded to the sum, in any order, rounding once per addition.
//
// 1. A component with |t| < 2^-500 puts less than 2^-999 into either sum (with its share of the rounding of
//    the additions), so such components together move S and A by less than tau = m 2^-997.
// 2. Exact side, |t| >= 2^-500: p = t(1+e1) with |e1| <= w; p is a normal 64-bit real, so r = p(1+e2) with
//    |e2| <= u; the 80-bit square does not underflow: q = r r (1+e3), |e3| <= w. So q = t^2 (1+b) with
//    |b| <= 2.01u.
// 3. Filter side, |t| >= 2^-500: v - hi is exact in 80 bits and has at most 11 significant bits, so
//    hi + lo = v + eta with |eta| <= 2^-1074 (lo is exact unless subnormal), and |lo| <= 1.01u|hi| + 2^-1074.
//    Let t' = hi + lo - x = t + eta. When x/2 <= hi <= 2x, hi - x is exact (Sterbenz) and e = fl64(t').
//    Otherwise |hi - x| >= |hi|/2, so |lo| <= 2.02u|hi - x| + 2^-1074, s + lo = t' + (hi - x)e4 with
//    |e4| <= u, which is t'(1 + e5) with |e5| <= 1.01u, and e = t'(1 + e5)(1 + e6). As |eta| <= 2^-74 u |t|,
//    e = t(1 + a'), |a'| <= 2.03u; e e >= 2^-1001 is normal, so a = t^2 (1 + b'), |b'| <= 5.1u.
// 4. Sums of non-negative terms: each term passes through at most m - 1 roundings of additions (adding a
//    zero of a masked lane is exact), so S = sum q (1 + th), |th| <= m w / (1 - m w), and
//    A = sum a (1 + ph), |ph| <= m u / (1 - m u), whatever the order. With a fused multiply-add the square
//    is not rounded on its own: e e = t^2 (1 + b''), |b''| <= 4.1u, and each term passes through at most m
//    roundings of additions (the first one, to 0, being its square's), so A = sum e e (1 + ph) with the same
//    bound on ph: the same 5.1u + m u, to first order, as the rounded squares.
// Hence, for m <= 2^20 and A finite: |A - S| <= E A + tau with E = (2m + 20)u, which is more than
// (5.1u + 2.01u + m u + m w)/(1 - 5.1u - m u) with room to spare. (A finite means no filter term overflowed:
// every |t| < 2^512, so S is finite too.)
//
// Verdict "first": A1 + A2 finite, A2 >= 2^-800, and fl64(A1 G) < fl64(A2 H) with G = 1 + 4E and H = 1 - 4E
// (both exact 64-bit reals). Then A1 G (1 - u) < A2 H (1 + u) (when A1 G is subnormal, S1 < 2^-1000 and the
// conclusion below holds at once), and, as 22u <= E <= 2^-30,
//   S1 <= A1 (1 + E) + tau <= A1 G (1 - u)(1 - E) + tau < A2 H (1 + u)(1 - E) + tau,
//   S2 (1 - 4w) >= A2 (1 - E)(1 - 4w) - tau,
// where the difference of the right-hand sides is A2 (1 - E)(4E - u - 4w - 4Eu) - 2 tau
// >= 2^-800 2^-49 - m 2^-996 > 0. So S1 < S2 (1 - 4w), sqrt S1 < sqrt S2 (1 - 2w), and as each root is
// rounded by at most w, d1 < d2: the exact comparison says "first". "second" is the same with the two
// swapped. A NaN, an infinity or a sum that overflows settles nothing.
namespace {

constexpr double unit = 0x1p-53;
constexpr double provenFloor = 0x1p-800;

using simd::Lanes;
using simd::load;

Side verdictInline(const NearFilter& f, double a1, double a2) {
  if (!(a1 + a2 <= std::numeric_limits<double>::max()))
    return Side::unsure;
  if (a2 >= provenFloor && a1 * f.grow < a2 * f.shrink)
    return Side::first;
  if (a1 >= provenFloor && a2 * f.grow < a1 * f.shrink)
    return Side::second;
  return Side::unsure;
}

// Rows ahead of the one being judged whose memory is asked for in advance: enough to keep the memory busy
// while rows in no particular order are judged.
constexpr std::size_t prefetchDistance = 24;

// The rows of events of the event list, from the first component in use.
struct ListRows {
  const float* data;
  std::size_t cols, rowCount, offset, count;
  const std::uint32_t* events;
  std::size_t n;
  const float* row(std::size_t i) const {
    const std::uint32_t e = events[i];
    return e < rowCount ? data + std::size_t(e) * cols + offset : nullptr;
  }
  void prefetch(std::size_t i) const {
    if (i + prefetchDistance >= n)
      return;
    const std::uint32_t e = events[i + prefetchDistance];
    if (e >= rowCount)
      return;
    const float* r = data + std::size_t(e) * cols + offset;
    __builtin_prefetch(r);
    __builtin_prefetch(r + count - 1);
  }
};

// The verdicts with W lanes (count >= W) on rows whose count components lie side by side: the last, partial
// group of components is taken as the W components that end the row, with the lanes already counted masked
// to 0.
template <int W, class Rows>
[[gnu::always_inline]] inline bool verdictsInLanes(const NearFilter& f, const Rows& rows, std::size_t n,
                                                   Side* verdicts) {
  using vd = typename Lanes<W>::d;
  using vf = typename Lanes<W>::f;
  using vm = typename Lanes<W>::mask;
  const std::size_t m = f.count;
  const std::size_t full = m / W;
  const std::size_t tail = m - full * W;
  vm tailMask;
  for (int l = 0; l < W; ++l)
    tailMask[l] = std::size_t(l) >= W - tail ? -1 : 0;
  const double* hi1 = f.hi1.data();
  const double* lo1 = f.lo1.data();
  const double* hi2 = f.hi2.data();
  const double* lo2 = f.lo2.data();
  for (std::size_t i = 0; i < n; ++i) {
    const float* x = rows.row(i);
    if (!x)
      return false;
    rows.prefetch(i);
    vd acc1 = {};
    vd acc2 = {};
    // The differences of W components from both centroids; the lanes outside mask are 0. Inlined always, and
    // the mask taken by reference: a lambda does not share the target widths of the function around it, so
    // a vector passed by value to a call of it would be passed as the caller does not expect.
    auto add = [&](std::size_t k, const vm& mask) __attribute__((always_inline)) {
      vf xf;
      vd h1, l1, h2, l2;
      load(xf, x + k);
      load(h1, hi1 + k);
      load(l1, lo1 + k);
      load(h2, hi2 + k);
      load(l2, lo2 + k);
      vd xv;
      simd::widenLanes(xv, xf);
      const vd e1 = (vd)((vm)((h1 - xv) + l1) & mask);
      const vd e2 = (vd)((vm)((h2 - xv) + l2) & mask);
      acc1 += e1 * e1;
      acc2 += e2 * e2;
    };
    const vm all = tailMask | ~tailMask;
    for (std::size_t k = 0; k < full * W; k += W)
      add(k, all);
    if (tail != 0)
      add(m - W, tailMask);
    double a1 = 0;
    double a2 = 0;
    for (int l = 0; l < W; ++l) {
      a1 += acc1[l];
      a2 += acc2[l];
    }
    verdicts[i] = verdictInline(f, a1, a2);
  }
  return true;
}

template <class Rows>
[[gnu::target("avx512f")]] bool verdicts8(const NearFilter& f, const Rows& rows, std::size_t n,
                                          Side* verdicts) {
  return verdictsInLanes<8>(f, rows, n, verdicts);
}

template <class Rows>
[[gnu::target("avx2")]] bool verdicts4(const NearFilter& f, const Rows& rows, std::size_t n, Side* verdicts) {
  return verdictsInLanes<4>(f, rows, n, verdicts);
}

template <class Rows> bool verdicts2(const NearFilter& f, const Rows& rows, std::size_t n, Side* verdicts) {
  return verdictsInLanes<2>(f, rows, n, verdicts);
}

template <class Rows>
bool verdictsIn(unsigned lanes, const NearFilter& f, const Rows& rows, std::size_t n, Side* verdicts) {
  switch (lanes) {
  case 8:
    return verdicts8(f, rows, n, verdicts);
  case 4:
    return verdicts4(f, rows, n, verdicts);
  default:
    return verdicts2(f, rows, n, verdicts);
  }
}

// The square of e added to acc. With eight lanes in one fused multiply-add (the square is not rounded on its
// own, the addition rounds it with the sum: see the proof); otherwise a rounded square, then the addition.
[[gnu::target("avx512f")]] inline void addSquare(Lanes<8>::d& acc, const Lanes<8>::d& e) {
  acc = (Lanes<8>::d)_mm512_fmadd_pd((__m512d)e, (__m512d)e, (__m512d)acc);
}
template <class V> [[gnu::always_inline]] inline void addSquare(V& acc, const V& e) {
  acc += e * e;
}

// verdictInline for the W events whose filter sums are the lanes of a1 and a2, written to out[0..W): first 0,
// second 1, unsure 3. With eight lanes by masks of comparisons (the compiler would otherwise compare lane by
// lane), otherwise lane by lane without branches.
[[gnu::target("avx512f")]] inline void storeVerdicts(const NearFilter& f, const Lanes<8>::d& a1,
                                                     const Lanes<8>::d& a2, Side* out) {
  const __m512d s1 = (__m512d)a1;
  const __m512d s2 = (__m512d)a2;
  const __m512d floor = _mm512_set1_pd(provenFloor);
  const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_add_pd(s1, s2),
                                             _mm512_set1_pd(std::numeric_limits<double>::max()), _CMP_LE_OQ);
  const __m512d grow = _mm512_set1_pd(f.grow);
  const __m512d shrink = _mm512_set1_pd(f.shrink);
  const __mmask8 first = finite & _mm512_cmp_pd_mask(s2, floor, _CMP_GE_OQ) &
                         _mm512_cmp_pd_mask(_mm512_mul_pd(s1, grow), _mm512_mul_pd(s2, shrink), _CMP_LT_OQ);
  const __mmask8 second = finite & _mm512_cmp_pd_mask(s1, floor, _CMP_GE_OQ) &
                          _mm512_cmp_pd_mask(_mm512_mul_pd(s2, grow), _mm512_mul_pd(s1, shrink), _CMP_LT_OQ);
  __m512i codes = _mm512_mask_blend_epi64(second, _mm512_set1_epi64(3), _mm512_set1_epi64(1));
  codes = _mm512_mask_blend_epi64(first, codes, _mm512_setzero_si512());
  _mm512_mask_cvtepi64_storeu_epi8(out, 0xFF, codes);
}
template <class V>
[[gnu::always_inline]] inline void storeVerdicts(const NearFilter& f, const V& a1, const V& a2, Side* out) {
  using vm = decltype(a1 < a2);
  const vm finite = (vm)(a1 + a2 <= std::numeric_limits<double>::max());
  const vm first = finite & (vm)(a2 >= provenFloor) & (vm)(a1 * f.grow < a2 * f.shrink);
  const vm second = finite & (vm)(a1 >= provenFloor) & (vm)(a2 * f.grow < a1 * f.shrink);
  const vm codes = (3 + (second & -2)) & ~first;
  for (std::size_t l = 0; l < sizeof codes / sizeof codes[0]; ++l)
    out[l] = Side(codes[l]);
}

// The verdicts on the G groups of W events of tiles (m components) from event group on, each event in a lane:
// no sums across lanes, out[0..G W). The groups' sums are independent chains side by side, which keeps the
// adders busy; each lane's sum still runs over the components in order.
template <int W, int G>
[[gnu::always_inline]] inline void tiledVerdicts(const NearFilter& f, const float* tiles, std::size_t group,
                                                 Side* out) {
  using vd = typename Lanes<W>::d;
  using vf = typename Lanes<W>::f;
  const std::size_t m = f.count;
  const float* x[G];
  vd acc1[G];
  vd acc2[G];
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    x[g] = tileValues(tiles, m, group + std::size_t(g) * W);
    acc1[g] = vd{};
    acc2[g] = vd{};
  }
  for (std::size_t k = 0; k < m; ++k) {
    const double h1 = f.hi1[k], l1 = f.lo1[k], h2 = f.hi2[k], l2 = f.lo2[k];
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      vf xf;
      load(xf, x[g] + k * tileEvents);
      vd xv;
      simd::widenLanes(xv, xf);
      const vd e1 = (h1 - xv) + l1;
      const vd e2 = (h2 - xv) + l2;
      addSquare(acc1[g], e1);
      addSquare(acc2[g], e2);
    }
  }
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g)
    storeVerdicts(f, acc1[g], acc2[g], out + std::size_t(g) * W);
}

// The verdicts on the events [from, from + n) of tiles, four groups of W events at a time where they lie
// wholly inside.
template <int W>
[[gnu::always_inline]] inline void tiledInLanes(const NearFilter& f, const float* tiles, std::size_t from,
                                                std::size_t n, Side* verdicts) {
  static_assert(int(Side::first) == 0 && int(Side::second) == 1 && int(Side::unsure) == 3);
  constexpr int G = 4;
  const std::size_t end = from + n;
  std::size_t group = from / W * W;
  while (group < end) {
    if (group >= from && group + G * W <= end) {
      tiledVerdicts<W, G>(f, tiles, group, verdicts + (group - from));
      group += G * W;
      continue;
    }
    Side some[W];
    tiledVerdicts<W, 1>(f, tiles, group, some);
    for (int l = 0; l < W; ++l) {
      const std::size_t i = group + std::size_t(l);
      if (i >= from && i < end)
        verdicts[i - from] = some[l];
    }
    group += W;
  }
}

[[gnu::target("avx512f")]] void tiled8(const NearFilter& f, const float* tiles, std::size_t from,
                                       std::size_t n, Side* verdicts) {
  tiledInLanes<8>(f, tiles, from, n, verdicts);
}
[[gnu::target("avx2")]] void tiled4(const NearFilter& f, const float* tiles, std::size_t from, std::size_t n,
                                    Side* verdicts) {
  tiledInLanes<4>(f, tiles, from, n, verdicts);
}
void tiled2(const NearFilter& f, const float* tiles, std::size_t from, std::size_t n, Side* verdicts) {
  tiledInLanes<2>(f, tiles, from, n, verdicts);
}

unsigned lanesFor(std::size_t m) {
  if (m > nearFilterComponents)
    return 1;
  const int widest = simd::widestLanes();
  if (m >= 8 && widest >= 8)
    return 8;
  if (m >= 4 && widest >= 4)
    return 4;
  return m >= 2 ? 2 : 1;
}

} // namespace

void prepareNearFilter(NearFilter& f, std::span<const std::uint32_t> components, const TmeanVector& v1,
                       const TmeanVector& v2) {
  const std::size_t m = components.size();
  f.count = m;
  f.components.assign(components.begin(), components.end());
  f.firstComponent = m > 0 ? components.front() : 0;
  f.contiguous = m > 0 && components.back() - components.front() + 1 == m;
  for (std::vector<double>* v : {&f.hi1, &f.lo1, &f.hi2, &f.lo2})
    v->resize(m);
  for (std::size_t k = 0; k < m; ++k) {
    const std::uint32_t c = components[k];
    f.hi1[k] = static_cast<double>(v1[c]);
    f.lo1[k] = static_cast<double>(v1[c] - f.hi1[k]);
    f.hi2[k] = static_cast<double>(v2[c]);
    f.lo2[k] = static_cast<double>(v2[c] - f.hi2[k]);
  }
  // 1 + 4E and 1 - 4E are exact: 4E = (8m + 80) 2^-53 is an even multiple of 2^-53.
  const double margin = 4 * (2 * double(m) + 20) * unit;
  f.grow = 1 + margin;
  f.shrink = 1 - margin;
  f.lanes = f.contiguous ? lanesFor(m) : 1;
  f.widest = unsigned(simd::widestLanes());
}

Side verdictOf(const NearFilter& f, double a1, double a2) {
  return f.count > nearFilterComponents ? Side::unsure : verdictInline(f, a1, a2);
}

void nearVerdictsTiled(const NearFilter& f, const float* tiles, std::size_t from, std::size_t n,
                       Side* verdicts) {
  if (f.count > nearFilterComponents) {
    std::fill_n(verdicts, n, Side::unsure);
    return;
  }
  switch (f.widest) {
  case 8:
    tiled8(f, tiles, from, n, verdicts);
    break;
  case 4:
    tiled4(f, tiles, from, n, verdicts);
    break;
  default:
    tiled2(f, tiles, from, n, verdicts);
    break;
  }
}

double filterSumOfSquares(const NearFilter& f, int j, const float* row) {
  const std::vector<double>& hi = j == 1 ? f.hi1 : f.hi2;
  const std::vector<double>& lo = j == 1 ? f.lo1 : f.lo2;
  double a = 0;
  for (std::size_t k = 0; k < f.count; ++k) {
    const double e = (hi[k] - double(row[f.components[k]])) + lo[k];
    a += e * e;
  }
  return a;
}

bool nearVerdicts(const NearFilter& f, const FloatMatrix& list, const std::uint32_t* events, std::size_t n,
                  Side* verdicts) {
  if (f.lanes > 1)
    return verdictsIn(f.lanes, f,
                      ListRows{list.data(), list.cols(), list.rows(), f.firstComponent, f.count, events, n},
                      n, verdicts);
  for (std::size_t i = 0; i < n; ++i) {
    if (events[i] >= list.rows())
      return false;
    const float* row = list.data() + std::size_t(events[i]) * list.cols();
    verdicts[i] = verdictOf(f, filterSumOfSquares(f, 1, row), filterSumOfSquares(f, 2, row));
  }
  return true;
}

} // namespace tesmar::engine
