#include "centroids_division.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "division_context.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine/tree/progress_line.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "halves.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::engine {
namespace {

// The first set of a pass at position 0 stayed empty: the second set's write position (firstSet 0) would
// have to move below position 0 (currIdx 0), and the empty first set's range would end at -1, which the
// program's unsigned positions cannot hold. The message says what usually causes it; the division stops.
[[noreturn]] void summerOverflow(DivisionContext& ctx) {
  Tform1& f = ctx.form1;
  if (f.CheckBox16.Checked() && ctx.tree.step == 1) {
    errors::error39(ctx, "Procedure \"Summer\"; Error \"Integer overflow\" may be caused by wrong \"first "
                         "centroids\" read from tree\r\nUncheck the " +
                             f.CheckBox16.Caption() + " and try again\r\nvar firstSet=0; currIdx=0");
  } else {
    constexpr int methodsPage = 3;
    errors::error39(
        ctx, "Some unexpected error  \"Integer overflow\" in the procedure \"Summer\" occuread. "
             "Check whether the\r\n\r\n\"" +
                 errors::optionsMenuCaption(f) + "\\" + errors::pageCaption(f, methodsPage) + "\\" +
                 f.Label27.Caption() +
                 "\"\r\n\r\n(var multStdDev) is not too small!\r\n\r\nstep=" + std::to_string(ctx.tree.step) +
                 "\r\nmultStdDev=" + realStr(ctx.initial.multStdDev) + "\r\nfirstSet=0\r\ncurrIdx=0\r\n");
  }
  throw OverflowError();
}

// sum + values[0] + values[1] + ..., added one by one in this order.
long double addInOrder(long double sum, const long double* values, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j)
    sum += values[j];
  return sum;
}

void zeroComponents(TmeanVector& v, const std::vector<std::uint32_t>& components) {
  for (std::uint32_t c : components)
    v[c] = 0;
}

// One pass in progress over the events sbl[lb0..end] (at most n of them): the next write positions of the two
// sets in the work list (the first upward, the second downward), their counts and distance sums, their
// centroid sums, and the events placed.
struct Pass {
  std::int64_t lb0, end;
  std::uint32_t n;
  const TmeanVector& v1;
  const TmeanVector& v2;
  TmeanVector& centr1;
  TmeanVector& centr2;
  std::int64_t first, second;
  std::uint32_t k1 = 0, k2 = 0, visited = 0;
  long double sum1 = 0, sum2 = 0;
};

// The pass as the method states it, one event after the other: its two distances, its set (a tie, or
// distances that are not numbers, going to the side opposite to the previous event's), its place in the work
// list and its share of the set's sums.
void placeOneByOne(DivisionContext& ctx, Pass& p) {
  TreeStore& tree = ctx.tree;
  TwoMeans& d = ctx.twoMeans;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  long double* const centr1 = p.centr1.data();
  long double* const centr2 = p.centr2.data();
  std::uint32_t* const wbl = tree.wbl.data();
  std::int64_t first = p.first;
  std::int64_t second = p.second;
  long double sum1 = p.sum1;
  long double sum2 = p.sum2;
  std::uint32_t visited = p.visited;
  char alloc = d.alloc;
  for (std::int64_t i = p.lb0; i <= p.end && visited < p.n; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    const long double d1 = EuclidDistToEvent(ctx, p.v1, e);
    const long double d2 = EuclidDistToEvent(ctx, p.v2, e);
    bool toFirst = alloc == 'b';
    if (d1 < d2)
      toFirst = true;
    else if (d1 > d2)
      toFirst = false;
    alloc = toFirst ? 's' : 'b';
    const float* row = list.row(e).data();
    if (toFirst) {
      sum1 += d1;
      wbl[first++] = e;
      for (std::uint32_t c : components)
        centr1[c] += row[c];
    } else {
      sum2 += d2;
      wbl[second--] = e;
      for (std::uint32_t c : components)
        centr2[c] += row[c];
    }
    ++visited;
  }
  p.k1 += std::uint32_t(first - p.first);
  p.k2 += std::uint32_t(p.second - second);
  p.first = first;
  p.second = second;
  p.sum1 = sum1;
  p.sum2 = sum2;
  p.visited = visited;
  d.alloc = alloc;
}

// The same pass, number for number, a block of events at a time: the distances of the block are computed on
// several threads, the events are placed in list order, and each set's part of the block is added to its
// centroid sums, component by component on several threads.
void placeInBlocks(DivisionContext& ctx, Pass& p) {
  TreeStore& tree = ctx.tree;
  TwoMeans& d = ctx.twoMeans;
  Kernels& kernels = ctx.kernels;
  for (std::int64_t start = p.lb0; start <= p.end && p.visited < p.n;) {
    const std::size_t count = std::size_t(std::min<std::int64_t>(
        {std::int64_t(distanceBlock), p.end - start + 1, std::int64_t(p.n - p.visited)}));
    kernels.distances.resize(4 * count);
    kernels.nearer.resize(count);
    long double* const distances = kernels.distances.data();
    Nearer* const nearer = kernels.nearer.data();
    const std::uint32_t* const events = &tree.sbl[std::size_t(start)];
    nearerCentroids(ctx, p.v1, p.v2, events, count, distances, nearer);
    // The loop avoids branches on the side an event takes: both sets' next distance slots are written, and
    // only the slot of the set taken is kept by moving that set on.
    long double* const kept1 = distances + 2 * count;
    long double* const kept2 = kept1 + count;
    std::size_t n1 = 0;
    std::size_t n2 = 0;
    bool previousFirst = d.alloc == 's';
    const std::int64_t firstFrom = p.first;
    const std::int64_t secondFrom = p.second;
    for (std::size_t j = 0; j < count; ++j) {
      Nearer side = nearer[j];
      if (side == Nearer::notDistances) [[unlikely]] {
        distances[j] = checkedDistance(ctx, distances[j]);
        distances[count + j] = checkedDistance(ctx, distances[count + j]);
        const long double d1 = distances[j];
        const long double d2 = distances[count + j];
        side = d1 < d2 ? Nearer::first : d1 > d2 ? Nearer::second : Nearer::equal;
      }
      const bool toFirst = side == Nearer::first || (side == Nearer::equal && !previousFirst);
      previousFirst = toFirst;
      std::memcpy(&kept1[n1], &distances[j], sizeof(long double));
      std::memcpy(&kept2[n2], &distances[count + j], sizeof(long double));
      n1 += toFirst;
      n2 += !toFirst;
      tree.wbl[std::size_t(toFirst ? p.first : p.second)] = events[j];
      p.first += toFirst;
      p.second -= !toFirst;
    }
    d.alloc = previousFirst ? 's' : 'b';
    p.k1 += std::uint32_t(n1);
    p.k2 += std::uint32_t(n2);
    p.sum1 = addInOrder(p.sum1, kept1, n1);
    p.sum2 = addInOrder(p.sum2, kept2, n2);
    // Each set's events of the block lie in the work list in the order they were met.
    if (n1 > 0)
      accumulateEvents(ctx, &tree.wbl[std::size_t(firstFrom)], 1, n1, p.centr1);
    if (n2 > 0)
      accumulateEvents(ctx, &tree.wbl[std::size_t(secondFrom)], -1, n2, p.centr2);
    p.visited += std::uint32_t(count);
    start += std::int64_t(count);
  }
}

} // namespace

void DivideSet(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::int64_t& hb1,
               std::int64_t& lb2, const TmeanVector& v1, const TmeanVector& v2, TmeanVector& centr1,
               TmeanVector& centr2, long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
               std::uint32_t& k2, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "DivideSet");
  TreeStore& tree = ctx.tree;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min({v1.size(), v2.size(), centr1.size(), centr2.size(), list.cols()}));
  zeroComponents(centr1, components);
  zeroComponents(centr2, components);
  const std::int64_t end = std::min<std::int64_t>(hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  checkPositions(tree.sbl, lb0, end);
  checkPositions(tree.wbl, lb0, hb0);
  Pass p{.lb0 = lb0,
         .end = end,
         .n = n,
         .v1 = v1,
         .v2 = v2,
         .centr1 = centr1,
         .centr2 = centr2,
         .first = lb0,
         .second = hb0};
  if (ctx.kernels.threads > 1 && std::uint64_t(n) * components.size() >= sharedWork)
    placeInBlocks(ctx, p);
  else
    placeOneByOne(ctx, p);
  if (p.second < 0)
    summerOverflow(ctx);
  k1 = p.k1;
  k2 = p.k2;
  hb1 = p.first - 1;
  lb2 = p.second + 1;

  checkHalves(ctx, {n, p.visited, lb0, hb0, hb1, lb2, k1, k2}, "DivideSet", chain);

  struct Set {
    std::uint32_t& k;
    TmeanVector& centr;
    long double sum;
    long double& meanDistance;
  };
  for (Set s : {Set{k1, centr1, p.sum1, meanDistance1}, Set{k2, centr2, p.sum2, meanDistance2}}) {
    if (s.k == 0)
      s.k = errors::error11(ctx, chain, tree.step, ctx.initial.treeFileDir);
    for (std::uint32_t c : components)
      s.centr[c] /= s.k;
    s.meanDistance = s.sum / s.k;
  }
}

void FindBestDivision(DivisionContext& ctx, std::uint32_t nodeAddr, TmeanVector& v1, TmeanVector& v2,
                      std::uint32_t lb, std::uint32_t hb, long double& meanDistance1,
                      long double& meanDistance2, std::uint16_t& iterNbr, std::int64_t& hb1,
                      std::int64_t& lb2, std::uint32_t& k1, std::uint32_t& k2, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "FindBestDivision");
  TreeStore& tree = ctx.tree;
  TwoMeans& d = ctx.twoMeans;
  const std::uint32_t n = tree.props(nodeAddr).cardinal;
  const std::string_view mark =
      ctx.form1.CheckBox42.Checked() ? markFindBestDivisionCartLike : markFindBestDivision;
  iterNbr = 0;
  for (;;) {
    ++iterNbr;
    DivideSet(ctx, n, lb, hb, hb1, lb2, v1, v2, d.centr1, d.centr2, meanDistance1, meanDistance2, k1, k2,
              chain);
    ShowIterationProgress(ctx, k1, k2, iterNbr, nodeAddr, v1, v2, double(meanDistance1),
                          double(meanDistance2), ctx.cart.componentNbr, mark);
    const bool converged = callDist(ctx, v1, d.centr1) == 0 && callDist(ctx, v2, d.centr2) == 0;
    if (converged)
      break;
    for (std::uint32_t c : ctx.measures.featureComponents) {
      v1[c] = d.centr1[c];
      v2[c] = d.centr2[c];
    }
    if (iterNbr == passLimit) {
      errors::error39(ctx, "Proc. \"FindBestDivision\"\r\nThe division of the node " +
                               std::to_string(nodeAddr) + " (step=" + std::to_string(tree.step) +
                               ") did not settle in " + std::to_string(passLimit) +
                               " passes; the last partition is kept.\r\nThe events may contain values that "
                               "are not numbers.");
      break;
    }
  }
  keepCut(tree, lb, hb);
  d.totalIterNbr = checkedAdd(d.totalIterNbr, std::uint32_t(iterNbr));
  ctx.form1.Label128.setCaption(std::to_string(d.totalIterNbr));
}

} // namespace tesmar::engine
