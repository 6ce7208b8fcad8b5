#include "candidate_cuts.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "division_context.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine/measures/row_units.hpp"
#include "engine/measures/simd_lanes.hpp"
#include "engine/measures/thread_pool.hpp"
#include "engine/measures/working_space.hpp"

namespace tesmar::engine {

// Why a candidate left out is never the best cut.
//
// Notation as in the near filter (engine/measures/near_filter.cpp): u = 2^-53, w = 2^-64, m components,
// gamma(d) = d u / (1 - d u) the bound of a 64-bit sum whose terms pass through at most d additions,
// gw = N w / (1 - N w) that of an 80-bit chain of at most N terms. The criterion values the cut of a leaf of
// N events (cardinal N, mean distance mD) into halves of k1 and k2 events: for each half h the centroid c_h
// (80-bit chain of the values in list order, divided by k) and the distance sum D_h (80-bit chain of the
// exact distances D_e to c_h); then g = d0 - (D1 + D2) with d0 = N mD ("sum of distances") or
// g = d0/N - (D1/k1 + D2/k2) ("mean distance"), each operation rounded to 80 bits, the gain being g rounded
// to 64 bits.
//
// The passes sum in pieces of at most P <= 2048 events, the pieces into each thread's sums, the threads' sums
// at the end: every 64-bit sum has depth d <= P + pieces + threads + 2, error gS = gamma(d) times the sum of
// the magnitudes of its terms. (A first half's sum adds only its own events' values: the others leave it as
// it is, which rounds nothing.)
// 1. Centroids. Pass 1 gives s1 (the first half's sum), t (the leaf's) and a (the leaf's sum of magnitudes,
//    so that sum|x| <= a (1 + 2 gS) =: A); s2 = fl(t - s1) is within 2 gS A + u|s2| of the second half's
//    sum, s1 within gS A. The exact chain is within gw A of the true sum. So for each component
//    |c~_h - c_h| <= e = ((err_s + gw A)/k + (u + w)|c~_h|)(1 + 2^-20) with c~_h = fl(s_h / k), and
//    delta_h = sum of e over the components bounds the Euclidean distance between c~_h and c_h.
// 2. One event. Let r = |c_h - x| and r~ = |c~_h - x| (true Euclidean distances). As in the near filter,
//    the exact D_e is within rho r + sigma of r (rho = (1.01 + m/4096)u + 1.01w, sigma = 2^-487 covering
//    the components below 2^-500); the pass-2 distance D~_e = fl(sqrt(sum of fl((c~ - x)^2))) is within
//    rho' r~ + sigma of r~ (rho' <= (m/2 + 3)u); and |r~ - r| <= delta_h. (Where the squares are added by
//    fused multiply-adds, a square is not rounded on its own and each term still passes through at most m
//    roundings, so the same rho' holds.) Hence
//    |D~_e - D_e| <= (rho + rho') D~_e (1 + 2^-20) + delta_h (1 + rho) + 2 sigma.
// 3. Sums. D~_h = sum of D~_e with error gS sum D~_e, D_h = chain of D_e with error gw sum D_e. So
//    |D~_h - D_h| <= B_h = c D~_h + k delta_h (1 + 2^-20) + k 2^-486 with
//    c = ((m + 6)u + gS + gw)(1 + 2^-20)/(1 - gS).
// 4. Gains. The interval [lo, hi] = centre -+ R, centre = d0 - (D~1 + D~2) and R = B1 + B2 +
//    8u(|d0| + D~1 + D~2 + B1 + B2) ("sum of distances"; for "mean distance" every term divided by its
//    count), holds g: the 8u covers the 80-bit roundings of g and the 64-bit roundings of centre, lo and hi.
//    As rounding is monotone, the 64-bit gain also lies in [lo, hi].
// A candidate whose hi is below the largest lo of all candidates has a 64-bit gain strictly below another
// candidate's: the search (largest gain wins, ties to the lower component) can never choose it, and leaving
// it out changes neither the winner nor its gain. A value that is not finite leaves a candidate in.
namespace {

using simd::Lanes;
using simd::load;
using simd::store;

constexpr double unit = 0x1p-53;
constexpr double unit80 = 0x1p-64;
constexpr double slack = 1 + 0x1p-20;
// Events per piece at most and at least (a piece's sums are the deepest chains of the bounds), pieces per
// member a shared pass is cut into, and the most components the fused passes take. A piece of the second pass
// takes some hundred microseconds at the most events: in pieces that large, the members that end first wait
// for the last one's piece, a quarter of a leaf's pass where a member had three or four pieces.
constexpr std::size_t mostPiece = 2048;
constexpr std::size_t leastPiece = 256;
constexpr std::size_t piecesPerMember = 16;
constexpr std::size_t mostComponents = 1024;

double gamma(double depth) {
  return depth * unit / (1 - depth * unit);
}

// What every member of a pass reads.
struct Shape {
  const float* rows = nullptr;
  std::size_t cols = 0, rowCount = 0;
  const std::uint32_t* events = nullptr;
  std::size_t n = 0;
  const std::uint32_t* components = nullptr;
  std::size_t m = 0, padded = 0;
  bool contiguous = false;
  const double* vim = nullptr; // [padded]; NaN beyond m, where no event goes to a first half
  const std::uint8_t* response = nullptr;
  std::size_t responseSize = 0;
  const std::uint8_t* hash = nullptr;
  std::uint32_t level = 0;
  bool counted = false;
  bool sums = false;
  const double* c1 = nullptr; // pass 2: [component][candidate] the halves' centroids
  const double* c2 = nullptr;
  // Events taken together (a multiple of the events pass 2 measures side by side), and events per piece.
  std::size_t batch = 0;
  std::size_t piece = mostPiece;
  // One member's share of the working space: reals (its sums, then the current piece's), counts, values (a
  // batch's values, then their candidates' first halves).
  std::size_t realsPerMember = 0, countsPerMember = 0, valuesPerMember = 0;
  // Pass 1 reals: s1 [component][candidate], t [component], a [component]; then the piece's, then the
  // piece's t and a by lanes; then the member's lowest bits and largest magnitudes by lanes (bitsAt).
  std::size_t sumsSize() const { return m * padded + 2 * m; }
  std::size_t bitsAt() const { return 2 * std::max(sumsSize(), 2 * padded) + 2 * padded; }
};

// Rows ahead of the one being read whose memory is asked for in advance: the leaf's rows lie all over the
// event list.
constexpr std::size_t prefetchDistance = 24;
// Events whose distances pass 2 takes side by side: their squares' chains keep the adder busy, and they
// share each centroid value read. Components whose first-half sums pass 1 takes side by side, in registers.
constexpr std::size_t measuredAtOnce = 4;
constexpr std::size_t summedAtOnce = 8;

// The components in use of event i's row, as 64-bit reals, into xd[0..m) (xd[m..padded) stay 0); false for
// an event beyond the list. Components that follow each other are widened W at a time.
template <int W>
[[gnu::always_inline]] inline bool rowOf(const Shape& s, std::size_t i, std::size_t end, double* xd) {
  const std::uint32_t e = s.events[i];
  if (e >= s.rowCount)
    return false;
  if (i + prefetchDistance < end && s.events[i + prefetchDistance] < s.rowCount) {
    const float* later = s.rows + std::size_t(s.events[i + prefetchDistance]) * s.cols + s.components[0];
    __builtin_prefetch(later);
    __builtin_prefetch(later + s.m - 1);
  }
  const float* row = s.rows + std::size_t(e) * s.cols;
  if (s.contiguous) {
    row += s.components[0];
    std::size_t c = 0;
    for (; c + W <= s.m; c += W) {
      typename Lanes<W>::f xf;
      typename Lanes<W>::d x;
      load(xf, row + c);
      simd::widenLanes(x, xf);
      store(xd + c, x);
    }
    for (; c < s.m; ++c)
      xd[c] = row[c];
  } else {
    for (std::size_t c = 0; c < s.m; ++c)
      xd[c] = row[s.components[c]];
  }
  return true;
}

// Into mk, the candidates q..q+W that put the event (its values xd, padded) into their first half: its value
// at most the candidate's cut value (all bits set), never beyond the components in use (a NaN cut). (The mask
// is written, not returned: a vector returned by value would change with the target's widths.)
template <int W>
[[gnu::always_inline]] inline void firstHalves(const Shape& s, const double* xd, std::size_t q,
                                               typename Lanes<W>::mask& mk) {
  using vd = typename Lanes<W>::d;
  using vm = typename Lanes<W>::mask;
  vd x, cut;
  load(x, xd + q);
  load(cut, s.vim + q);
  mk = vm(x <= cut);
}

// The values of the events [b0, b0 + count) into xd (padded per event) and, per event, their firstHalves.
// False at an event beyond the list.
template <int W>
[[gnu::always_inline]] inline bool readBatch(const Shape& s, std::size_t b0, std::size_t count,
                                             std::size_t end, double* xd, double* masks) {
  using vm = typename Lanes<W>::mask;
  const std::size_t P = s.padded;
  for (std::size_t j = 0; j < count; ++j) {
    double* x = xd + j * P;
    if (!rowOf<W>(s, b0 + j, end, x))
      return false;
    for (std::size_t q = 0; q < P; q += W) {
      vm mk;
      firstHalves<W>(s, x, q, mk);
      store(masks + j * P + q, mk);
    }
  }
  return true;
}

// A member's counts of pass 1: the first halves' sizes [candidate], their histograms [category][candidate]
// and the leaf's histogram [category].
struct Counts {
  long long* k1;
  long long* hist;
  long long* node;
};

Counts countsOf(const Shape& s, long long* counts) {
  long long* hist = counts + s.padded;
  return {counts, hist, hist + (std::size_t(s.level) + 1) * s.padded};
}

// Counts event i into the leaf's histogram; h is then its category's row of the first halves' histograms
// (nullptr without categories). False at an event or a category beyond the lists.
[[gnu::always_inline]] inline bool countCategory(const Shape& s, std::size_t i, const Counts& c,
                                                 long long*& h) {
  h = nullptr;
  if (!s.counted)
    return true;
  const std::uint32_t e = s.events[i];
  if (e >= s.responseSize)
    return false;
  const std::uint32_t code = s.hash[s.response[e]];
  if (code > s.level)
    return false;
  ++c.node[code];
  h = c.hist + std::size_t(code) * s.padded;
  return true;
}

// Counts an event into the first halves mk of the candidates q..q+W: their sizes and (h not nullptr) its
// category's row of their histograms.
template <int W>
[[gnu::always_inline]] inline void countFirstHalves(const Counts& c, long long* h, std::size_t q,
                                                    const typename Lanes<W>::mask& mk) {
  using vm = typename Lanes<W>::mask;
  vm k;
  load(k, c.k1 + q);
  store(c.k1 + q, vm(k - mk));
  if (h) {
    load(k, h + q);
    store(h + q, vm(k - mk));
  }
}

// Pass 1 without sums: only the first halves' sizes and histograms, each event judged as it is read (a
// batch would only store its verdicts and read them again).
template <int W>
[[gnu::always_inline]] inline bool countOnlyPiece(const Shape& s, std::size_t begin, std::size_t end,
                                                  long long* counts, double* xd) {
  using vm = typename Lanes<W>::mask;
  const Counts c = countsOf(s, counts);
  for (std::size_t i = begin; i < end; ++i) {
    long long* h = nullptr;
    if (!rowOf<W>(s, i, end, xd) || !countCategory(s, i, c, h))
      return false;
    for (std::size_t q = 0; q < s.padded; q += W) {
      vm mk;
      firstHalves<W>(s, xd, q, mk);
      countFirstHalves<W>(c, h, q, mk);
    }
  }
  return true;
}

// The lowest bit set of each lane's value x (a 32-bit real widened) as its reciprocal, a power of two (0 for
// a value 0), into key: the largest key of a component's values is its lowest bit's (ExactUnits). A value
// x = (1 + f 2^-52) 2^(e - 1023) with f != 0 has its lowest bit at 2^(e - 1075 + t), 2^t the lowest bit of
// the whole number f (below 2^52, so f's lowest bit is taken exactly as a 64-bit real through the 2^52
// offset); with f = 0 the lowest bit is x itself. (Values that are not finite give any key: the sum of
// magnitudes then fails the test.)
template <int W>
[[gnu::always_inline]] inline void lowestBitKey(const typename Lanes<W>::d& x, typename Lanes<W>::d& key) {
  using vd = typename Lanes<W>::d;
  using vm = typename Lanes<W>::mask;
  constexpr long long fraction = 0x000FFFFFFFFFFFFFLL;
  const vm bits = (vm)x & std::numeric_limits<long long>::max();
  const vm field = bits >> 52;
  const vm f = bits & fraction;
  const vd low = (vd)((f & (0 - f)) | 0x4330000000000000LL) - 0x1p52;
  const vm lowField = f != 0 ? field + ((vm)low >> 52) - 1075 : field;
  key = (vd)(bits != 0 ? (2046 - lowField) << 52 : vm{});
}

// Pass 1 with sums over events [begin, end): the first halves' sizes, histograms and component sums, the
// leaf's histogram, sums and sums of magnitudes, and the lowest bit and largest magnitude of each component's
// values. Each sum is a chain over the events in order; the first halves' sums of summedAtOnce components of
// a group of candidates stay in registers over a batch.
template <int W>
[[gnu::always_inline]] inline bool countPiece(const Shape& s, std::size_t begin, std::size_t end,
                                              double* reals, long long* counts, double* values) {
  using vd = typename Lanes<W>::d;
  using vm = typename Lanes<W>::mask;
  const std::size_t P = s.padded;
  const std::size_t m = s.m;
  const Counts c = countsOf(s, counts);
  double* part = reals + s.sumsSize();
  double* tLanes = part + s.sumsSize();
  double* aLanes = tLanes + P;
  double* lowLanes = reals + s.bitsAt();
  double* topLanes = lowLanes + P;
  std::fill(part, part + s.sumsSize(), 0.0);
  std::fill(tLanes, tLanes + 2 * P, 0.0);
  double* xd = values;
  double* masks = values + s.batch * P;
  const vm sign = vm{} + std::numeric_limits<long long>::min();
  for (std::size_t b0 = begin; b0 < end; b0 += s.batch) {
    const std::size_t count = std::min(s.batch, end - b0);
    if (!readBatch<W>(s, b0, count, end, xd, masks))
      return false;
    for (std::size_t j = 0; j < count; ++j) {
      long long* h = nullptr;
      if (!countCategory(s, b0 + j, c, h))
        return false;
      for (std::size_t q = 0; q < P; q += W) {
        vm mk;
        load(mk, masks + j * P + q);
        countFirstHalves<W>(c, h, q, mk);
        // The leaf's sums, a lane per component.
        vd x, t, a;
        load(x, xd + j * P + q);
        load(t, tLanes + q);
        load(a, aLanes + q);
        const vd magnitude = (vd)((vm)x & ~sign);
        store(tLanes + q, vd(t + x));
        store(aLanes + q, vd(a + magnitude));
        vd key, low, top;
        lowestBitKey<W>(x, key);
        load(low, lowLanes + q);
        load(top, topLanes + q);
        store(lowLanes + q, vd(key > low ? key : low));
        store(topLanes + q, vd(magnitude > top ? magnitude : top));
      }
    }
    for (std::size_t q = 0; q < P; q += W)
      for (std::size_t c0 = 0; c0 < m; c0 += summedAtOnce) {
        const std::size_t n = std::min(summedAtOnce, m - c0);
        vd acc[summedAtOnce] = {};
#pragma GCC unroll 8
        for (std::size_t k = 0; k < summedAtOnce; ++k)
          if (k < n)
            load(acc[k], part + (c0 + k) * P + q);
        for (std::size_t j = 0; j < count; ++j) {
          vm mk;
          load(mk, masks + j * P + q);
          const double* x = xd + j * P + c0;
#pragma GCC unroll 8
          for (std::size_t k = 0; k < summedAtOnce; ++k)
            if (k < n)
              simd::addWhere(acc[k], mk, vd{} + x[k]);
        }
#pragma GCC unroll 8
        for (std::size_t k = 0; k < summedAtOnce; ++k)
          if (k < n)
            store(part + (c0 + k) * P + q, acc[k]);
      }
  }
  double* t = part + m * P;
  double* a = t + m;
  std::copy_n(tLanes, m, t);
  std::copy_n(aLanes, m, a);
  for (std::size_t j = 0; j < s.sumsSize(); ++j)
    reals[j] += part[j];
  return true;
}

// The squares' sums of the distances of count (at most measuredAtOnce) events of a batch to the centroids
// of their halves under the candidates q..q+W, each a chain over the components in order, into acc.
template <int W>
[[gnu::always_inline]] inline void measureEvents(const Shape& s, std::size_t q, std::size_t count,
                                                 const double* xd, const double* masks,
                                                 typename Lanes<W>::d* acc) {
  using vd = typename Lanes<W>::d;
  using vm = typename Lanes<W>::mask;
  const std::size_t P = s.padded;
  vm mk[measuredAtOnce];
#pragma GCC unroll 4
  for (std::size_t e = 0; e < measuredAtOnce; ++e) {
    acc[e] = vd{};
    if (e < count)
      load(mk[e], masks + e * P + q);
  }
  for (std::size_t c = 0; c < s.m; ++c) {
    vd a1, a2;
    load(a1, s.c1 + c * P + q);
    load(a2, s.c2 + c * P + q);
#pragma GCC unroll 4
    for (std::size_t e = 0; e < measuredAtOnce; ++e)
      if (e < count) {
        const vd d = (vd)(((vm)a1 & mk[e]) | ((vm)a2 & ~mk[e])) - xd[e * P + c];
        simd::addSquare(acc[e], d);
      }
  }
}

// Pass 2 over events [begin, end): each candidate's distance of the event to its half's centroid, summed
// per half, in event order.
template <int W>
[[gnu::always_inline]] inline bool distancePiece(const Shape& s, std::size_t begin, std::size_t end,
                                                 double* reals, double* values) {
  using vd = typename Lanes<W>::d;
  using vm = typename Lanes<W>::mask;
  const std::size_t P = s.padded;
  double* part = reals + 2 * P;
  std::fill(part, part + 2 * P, 0.0);
  double* xd = values;
  double* masks = values + s.batch * P;
  for (std::size_t b0 = begin; b0 < end; b0 += s.batch) {
    const std::size_t count = std::min(s.batch, end - b0);
    if (!readBatch<W>(s, b0, count, end, xd, masks))
      return false;
    for (std::size_t q = 0; q < P; q += W) {
      vd p1, p2;
      load(p1, part + q);
      load(p2, part + P + q);
      for (std::size_t j = 0; j < count; j += measuredAtOnce) {
        const std::size_t n = std::min(measuredAtOnce, count - j);
        vd acc[measuredAtOnce];
        measureEvents<W>(s, q, n, xd + j * P, masks + j * P, acc);
#pragma GCC unroll 4
        for (std::size_t e = 0; e < measuredAtOnce; ++e)
          if (e < n) {
            simd::sqrtLanes(acc[e]);
            vm mk;
            load(mk, masks + (j + e) * P + q);
            simd::addWhere(p1, mk, acc[e]);
            simd::addWhere(p2, ~mk, acc[e]);
          }
      }
      store(part + q, p1);
      store(part + P + q, p2);
    }
  }
  for (std::size_t j = 0; j < 2 * P; ++j)
    reals[j] += part[j];
  return true;
}

template <int W>
[[gnu::always_inline]] inline bool runPiece(const Shape& s, int pass, std::size_t begin, std::size_t end,
                                            double* reals, long long* counts, double* values) {
  if (pass == 2)
    return distancePiece<W>(s, begin, end, reals, values);
  return s.sums ? countPiece<W>(s, begin, end, reals, counts, values)
                : countOnlyPiece<W>(s, begin, end, counts, values);
}

[[gnu::target("avx512f")]] bool runPiece8(const Shape& s, int pass, std::size_t begin, std::size_t end,
                                          double* reals, long long* counts, double* values) {
  return runPiece<8>(s, pass, begin, end, reals, counts, values);
}
[[gnu::target("avx2")]] bool runPiece4(const Shape& s, int pass, std::size_t begin, std::size_t end,
                                       double* reals, long long* counts, double* values) {
  return runPiece<4>(s, pass, begin, end, reals, counts, values);
}
bool runPiece2(const Shape& s, int pass, std::size_t begin, std::size_t end, double* reals, long long* counts,
               double* values) {
  return runPiece<2>(s, pass, begin, end, reals, counts, values);
}

// One pass on the kernels' threads, each member summing into its own share of the working space.
bool runPass(DivisionContext& ctx, const Shape& s, int pass, int lanes, unsigned threads,
             CandidateCuts& cuts) {
  auto* run = lanes == 8 ? runPiece8 : lanes == 4 ? runPiece4 : runPiece2;
  const std::size_t piece = s.piece;
  const std::size_t pieces = (s.n + piece - 1) / piece;
  std::fill(cuts.reals.begin(), cuts.reals.end(), 0.0);
  std::fill(cuts.counts.begin(), cuts.counts.end(), 0);
  std::atomic<bool> failed{false};
  ctx.kernels.pool.run(threads,
                       {[pieces](std::size_t t) { return t == 0 ? pieces : 0; },
                        [&](std::size_t, std::size_t p, unsigned member) {
                          double* reals = &cuts.reals[member * s.realsPerMember];
                          long long* counts = &cuts.counts[member * s.countsPerMember];
                          double* values = &cuts.values[member * s.valuesPerMember];
                          if (!run(s, pass, p * piece, std::min(s.n, (p + 1) * piece), reals, counts, values))
                            failed.store(true, std::memory_order_relaxed);
                        }});
  return !failed.load(std::memory_order_relaxed);
}

// The gains' bounds of every candidate with two non-empty halves and which candidates stay in.
void chooseContenders(DivisionContext& ctx, const CutsRequest& r, const Shape& s, std::size_t depth,
                      const std::vector<double>& sums, const std::vector<double>& halves,
                      const std::vector<double>& distances, CandidateCuts& cuts) {
  const std::size_t m = s.m;
  const std::size_t P = s.padded;
  const double* s1 = sums.data();
  const double* t = s1 + m * P;
  const double* a = t + m;
  const double N = ctx.tree.props(r.node).cardinal;
  const double d0 = static_cast<double>(static_cast<long double>(N) * ctx.tree.props(r.node).meanDistance);
  const double gS = gamma(double(depth));
  const double gW = double(s.n) * unit80 / (1 - double(s.n) * unit80);
  const double c = ((double(m) + 6) * unit + gS + gW) * slack / (1 - gS);
  std::vector<double>& lo = cuts.bounds;
  std::vector<double>& hi = cuts.boundsHigh;
  lo.assign(m, std::numeric_limits<double>::quiet_NaN());
  hi.assign(m, std::numeric_limits<double>::quiet_NaN());
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < m; ++i) {
    const double k[2] = {double(cuts.k1[i]), double(cuts.k2[i])};
    if (k[0] == 0 || k[1] == 0)
      continue;
    double D[2];
    double B[2];
    for (int h = 0; h < 2; ++h) {
      double delta = 0;
      for (std::size_t comp = 0; comp < m; ++comp) {
        const double A = a[comp] * (1 + 2 * gS);
        const double half = h == 0 ? s1[comp * P + i] : t[comp] - s1[comp * P + i];
        const double errS = h == 0 ? gS * A : 2 * gS * A + unit * std::fabs(half);
        const double centroid = halves[(h * m + comp) * P + i];
        delta += ((errS + gW * A) / k[h] + (unit + unit80) * std::fabs(centroid)) * slack;
      }
      delta *= slack;
      D[h] = distances[h * P + i];
      B[h] = c * D[h] + k[h] * delta * slack + k[h] * 0x1p-486;
    }
    double centre, radius;
    if (r.sumOfDistances) {
      centre = d0 - (D[0] + D[1]);
      radius = B[0] + B[1] + 8 * unit * (std::fabs(d0) + D[0] + D[1] + B[0] + B[1]);
    } else {
      const double m0 = d0 / N, m1 = D[0] / k[0], m2 = D[1] / k[1], b1 = B[0] / k[0], b2 = B[1] / k[1];
      centre = m0 - (m1 + m2);
      radius = b1 + b2 + 8 * unit * (std::fabs(m0) + m1 + m2 + b1 + b2);
    }
    if (!std::isfinite(centre) || !std::isfinite(radius))
      continue;
    lo[i] = centre - radius;
    hi[i] = centre + radius;
    best = std::max(best, lo[i]);
  }
  for (std::size_t i = 0; i < m; ++i)
    cuts.contender[i] = !(hi[i] < best);
}

// Whether the halves of every candidate can be summed as units (ExactUnits), from the members' lowest bits
// and largest magnitudes and the leaf's sums of magnitudes (sums, pass 1's).
void takeExactUnits(const Shape& s, unsigned members, const std::vector<double>& sums, CandidateCuts& cuts) {
  if (s.m > mostUnitComponents)
    return;
  const double* a = sums.data() + s.m * s.padded + s.m;
  ExactUnits exact;
  for (std::size_t k = 0; k < s.m; ++k) {
    double key = 0;
    double top = 0;
    for (unsigned j = 0; j < members; ++j) {
      const double* member = &cuts.reals[j * s.realsPerMember + s.bitsAt()];
      key = std::max(key, member[k]);
      top = std::max(top, member[s.padded + k]);
    }
    int lowest = 0;
    if (!exactInUnits(key > 0 ? 1 / key : 0, top, a[k], s.n, lowest))
      return;
    exact.lowest.push_back(lowest);
    exact.scale.push_back(std::ldexp(1.0, -lowest));
  }
  cuts.exact = std::move(exact);
}

} // namespace

bool fuseCandidateCuts(DivisionContext& ctx, const CutsRequest& r, CandidateCuts& cuts) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const TreeStore& tree = ctx.tree;
  const std::size_t m = components.size();
  if (m == 0 || m > mostComponents || components.back() >= list.cols())
    return false;
  const std::int64_t end = std::min<std::int64_t>(r.hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  const std::size_t n = std::size_t(std::clamp<std::int64_t>(end - r.lb0 + 1, 0, r.n));
  if (n > 0 && (r.lb0 < 0 || std::uint64_t(r.lb0) + n > tree.sbl.size()))
    return false;
  const int lanes = simd::widestLanes();
  Shape s;
  s.rows = list.data();
  s.cols = list.cols();
  s.rowCount = list.rows();
  s.events = tree.sbl.data() + std::max<std::int64_t>(r.lb0, 0);
  s.n = n;
  s.components = components.data();
  s.m = m;
  s.padded = (m + std::size_t(lanes) - 1) / std::size_t(lanes) * std::size_t(lanes);
  s.contiguous = components.back() - components.front() + 1 == m;
  s.counted = r.hash != nullptr;
  if (s.counted) {
    s.response = r.response->data();
    s.responseSize = r.response->size();
    s.hash = r.hash->data();
    s.level = r.level;
  }
  s.sums = r.bound;
  s.batch = std::clamp<std::size_t>(4096 / s.padded, measuredAtOnce, 16) / measuredAtOnce * measuredAtOnce;
  s.realsPerMember = memberShare<double>(s.bitsAt() + 2 * s.padded);
  s.countsPerMember = memberShare<long long>(s.padded + (std::size_t(s.level) + 1) * (s.padded + 1));
  s.valuesPerMember = memberShare<double>(2 * s.batch * s.padded);

  std::vector<double> vim(s.padded, std::numeric_limits<double>::quiet_NaN());
  const NodeVector& centroid = tree.props(r.node).centroid;
  if (components.back() >= centroid.size())
    return false;
  for (std::size_t i = 0; i < m; ++i)
    vim[i] = static_cast<double>(centroid[components[i]]);
  s.vim = vim.data();

  // The members' working space for the threads free (fewer where other programs keep processors busy, one
  // while sharing loses against the caller alone).
  const unsigned threads = n * m >= sharedWork
                               ? ctx.kernels.pool.threadsFree(std::min<unsigned>(
                                     ctx.kernels.threads, unsigned((n + leastPiece - 1) / leastPiece)))
                               : 1;
  const unsigned members = std::max(threads, 1u);
  if (members > 1)
    s.piece = std::clamp<std::size_t>((n + piecesPerMember * members - 1) / (piecesPerMember * members),
                                      leastPiece, mostPiece);
  cuts.reals.resize(members * s.realsPerMember);
  cuts.counts.resize(members * s.countsPerMember);
  // A batch's values beyond the components in use stay 0.
  cuts.values.assign(members * s.valuesPerMember, 0.0);
  if (!runPass(ctx, s, 1, lanes, members, cuts))
    return false;

  // The members' counts and sums, in member order.
  cuts.visited = std::uint32_t(n);
  cuts.k1.assign(m, 0);
  cuts.k2.assign(m, 0);
  cuts.hist1.assign(s.counted ? m * (std::size_t(s.level) + 1) : 0, 0);
  cuts.nodeHist.assign(s.counted ? std::size_t(s.level) + 1 : 0, 0);
  std::vector<double> sums(s.sumsSize(), 0.0);
  for (unsigned j = 0; j < members; ++j) {
    const long long* k1 = &cuts.counts[j * s.countsPerMember];
    const long long* hist = k1 + s.padded;
    const long long* node = hist + (std::size_t(s.level) + 1) * s.padded;
    for (std::size_t i = 0; i < m; ++i)
      cuts.k1[i] += std::uint32_t(k1[i]);
    if (s.counted)
      for (std::size_t code = 0; code <= s.level; ++code) {
        cuts.nodeHist[code] += std::uint32_t(node[code]);
        for (std::size_t i = 0; i < m; ++i)
          cuts.hist1[i * (std::size_t(s.level) + 1) + code] += std::uint32_t(hist[code * s.padded + i]);
      }
    const double* memberSums = &cuts.reals[j * s.realsPerMember];
    for (std::size_t k = 0; k < sums.size(); ++k)
      sums[k] += memberSums[k];
  }
  for (std::size_t i = 0; i < m; ++i)
    cuts.k2[i] = std::uint32_t(n) - cuts.k1[i];
  cuts.contender.assign(m, 1);
  cuts.exact = {};
  if (!r.bound)
    return true;
  takeExactUnits(s, members, sums, cuts);

  // The halves' centroids as pass 2 takes them: [half][component][candidate].
  std::vector<double> halves(2 * m * s.padded, 0.0);
  const double* s1 = sums.data();
  const double* t = s1 + m * s.padded;
  for (std::size_t c = 0; c < m; ++c)
    for (std::size_t i = 0; i < m; ++i) {
      const double k1 = cuts.k1[i];
      const double k2 = cuts.k2[i];
      halves[c * s.padded + i] = k1 > 0 ? s1[c * s.padded + i] / k1 : 0;
      halves[(m + c) * s.padded + i] = k2 > 0 ? (t[c] - s1[c * s.padded + i]) / k2 : 0;
    }
  s.c1 = halves.data();
  s.c2 = halves.data() + m * s.padded;
  s.sums = false;
  if (!runPass(ctx, s, 2, lanes, members, cuts))
    return false;
  std::vector<double> distances(2 * s.padded, 0.0);
  for (unsigned j = 0; j < members; ++j)
    for (std::size_t k = 0; k < 2 * s.padded; ++k)
      distances[k] += cuts.reals[j * s.realsPerMember + k];
  const std::size_t depth = s.piece + (n + s.piece - 1) / s.piece + members + 2;
  chooseContenders(ctx, r, s, depth, sums, halves, distances, cuts);
  return true;
}

} // namespace tesmar::engine
