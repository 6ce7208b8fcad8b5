#include "centroids_division.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "division_context.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine/measures/event_tiles.hpp"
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

void zeroComponents(TmeanVector& v, const std::vector<std::uint32_t>& components) {
  for (std::uint32_t c : components)
    v[c] = 0;
}

// The values of a node gathered for its division: in tiles, and how their sums are taken when they need no
// order.
struct Gathered {
  const float* tiles = nullptr;
  OrderFreeSums* orderFree = nullptr;
};

// What a pass does besides judging its events: write the two sets into the work list, sum their values, sum
// their distances, and write each event's distance beside it (kept[i], i its position in the work list less
// the pass's first position; with place).
struct Work {
  bool place = true;
  bool sums = true;
  bool distances = true;
  long double* kept = nullptr;
};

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
  // The values of the events sbl[lb0..], gathered for the division, or none.
  Gathered gathered;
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

// The exact distance from v to a row of the event list, or to an event gathered in tiles, as the distance
// function gives it. Its sum of squares is never negative (squares of reals summed from 0), so it never needs
// the report of a negative sum.
long double exactDistance(const std::vector<std::uint32_t>& components, const TmeanVector& v,
                          const float* row, bool tiled) {
  return distanceOf(tiled ? squaredDistanceGathered(components, v.data(), row, tileEvents)
                          : squaredDistance(components, v.data(), row));
}

// The same pass, number for number, as an ordered pass: the near filter settles the side of almost every
// event; an event it leaves unsure is compared by its exact distances, and exact distances are taken where
// the pass sums them. The pass does the work asked of it, the counts always. Returns false, having changed
// nothing that the pass one event after the other would not write again, when an event beyond the event
// list is met.
bool placeOrdered(DivisionContext& ctx, Pass& p, const Work& work) {
  TreeStore& tree = ctx.tree;
  TwoMeans& d = ctx.twoMeans;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  prepareNearFilter(d.filter, components, p.v1, p.v2);
  const NearFilter& filter = d.filter;
  const TmeanVector& v1 = p.v1;
  const TmeanVector& v2 = p.v2;
  const std::size_t count = std::size_t(std::clamp<std::int64_t>(p.end - p.lb0 + 1, 0, p.n));
  const float* tiles = p.gathered.tiles;
  const std::size_t m = components.size();
  const bool withDistances = work.distances || work.kept;
  OrderedSplit job;
  job.events = tree.sbl.data() + p.lb0;
  job.n = count;
  job.tiles = tiles;
  job.classify = [&](const std::uint32_t* events, std::size_t n, Side* sides, long double* d1,
                     long double* d2) {
    const std::size_t from = std::size_t(events - job.events);
    if (tiles)
      nearVerdictsTiled(filter, tiles, from, n, sides);
    else if (!nearVerdicts(filter, list, events, n, sides))
      return false;
    const auto row = [&](std::size_t i) {
      return tiles ? tileValues(tiles, m, from + i) : list.data() + std::size_t(events[i]) * list.cols();
    };
    // The events the filter leaves unsure, compared by their exact distances; with distances, the exact
    // distance of every other event to its set's centroid, four events of a set at a time.
    std::size_t pending[2][4];
    std::size_t waiting[2] = {0, 0};
    const auto measure = [&](int set) {
      const float* rows[4];
      for (std::size_t j = 0; j < 4; ++j)
        rows[j] = row(pending[set][j < waiting[set] ? j : 0]);
      long double sums[4];
      squaredDistances4(components, (set == 0 ? v1 : v2).data(), rows, sums, tiles ? tileEvents : 0);
      for (std::size_t j = 0; j < waiting[set]; ++j)
        (set == 0 ? d1 : d2)[pending[set][j]] = distanceOf(sums[j]);
      waiting[set] = 0;
    };
    // Without distances only the events left unsure need anything: they are looked for a word at a time.
    const auto next = [&](std::size_t i) {
      if (withDistances || i >= n)
        return i;
      const void* at = std::memchr(sides + i, int(Side::unsure), n - i);
      return at ? std::size_t(static_cast<const Side*>(at) - sides) : n;
    };
    for (std::size_t i = next(0); i < n; i = next(i + 1)) {
      if (sides[i] == Side::unsure) {
        d1[i] = exactDistance(components, v1, row(i), tiles);
        d2[i] = exactDistance(components, v2, row(i), tiles);
        sides[i] = d1[i] < d2[i] ? Side::first : d1[i] > d2[i] ? Side::second : Side::tie;
      } else if (withDistances) {
        const int set = sides[i] == Side::first ? 0 : 1;
        pending[set][waiting[set]++] = i;
        if (waiting[set] == 4)
          measure(set);
      }
    }
    for (int set : {0, 1})
      if (waiting[set] > 0)
        measure(set);
    return true;
  };
  job.previousFirst = d.alloc == 's';
  job.distances = withDistances;
  if (work.place) {
    job.firstSet = tree.wbl.data() + p.lb0;
    job.secondSet = tree.wbl.data() + p.second;
    if (work.kept) {
      job.firstDistances = work.kept;
      job.secondDistances = work.kept + (p.second - p.lb0);
    }
  }
  if (work.sums) {
    // The sets' sums start from 0 (the pass zeroes them), as exact integer sums require.
    job.sums1 = &p.centr1;
    job.sums2 = &p.centr2;
    job.orderFree = p.gathered.orderFree;
  }
  const SplitOutcome outcome = orderedSplit(ctx, job);
  if (!outcome.complete)
    return false;
  p.k1 = std::uint32_t(outcome.k1);
  p.k2 = std::uint32_t(outcome.k2);
  p.first += std::int64_t(outcome.k1);
  p.second -= std::int64_t(outcome.k2);
  p.sum1 = outcome.distances1;
  p.sum2 = outcome.distances2;
  p.visited = std::uint32_t(count);
  d.alloc = outcome.previousFirst ? 's' : 'b';
  return true;
}

// The values of the events a division's passes visit (sbl[lb..], at most n of them) gathered in tiles, with
// the way to sum them exactly in any order when the values allow it: the many passes of a division then read
// them in order instead of from rows all over the event list. None when the node is too large or an event
// lies beyond the list (the passes meet it as they would).
Gathered gatherNode(DivisionContext& ctx, std::int64_t lb, std::int64_t hb, std::uint32_t n) {
  TwoMeans& d = ctx.twoMeans;
  const std::size_t m = ctx.measures.featureComponents.size();
  const TlwArr& sbl = ctx.tree.sbl;
  const std::int64_t end = std::min<std::int64_t>(hb, std::int64_t(ctx.store.trueEventNbr) - 1);
  const std::size_t count = std::size_t(std::clamp<std::int64_t>(end - lb + 1, 0, n));
  if (count == 0 || m == 0 || count * m > gatherLimit || lb < 0 || std::size_t(lb) + count > sbl.size())
    return {};
  Gathered g;
  g.tiles = gatherTiles(ctx, sbl.data() + lb, count);
  if (g.tiles && orderFreeSums(ctx, g.tiles, m, count, d.orderFree))
    g.orderFree = &d.orderFree;
  return g;
}

// One pass (DivideSet) doing the work asked of it (the form one event after the other does it all): without
// distances the mean distances are 0, without placing the work list is not written, until finishPass. chain
// is the pass's own call chain (DivideSet's), made once for all the passes of a division.
void dividePass(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::int64_t& hb1,
                std::int64_t& lb2, const TmeanVector& v1, const TmeanVector& v2, TmeanVector& centr1,
                TmeanVector& centr2, long double& meanDistance1, long double& meanDistance2,
                std::uint32_t& k1, std::uint32_t& k2, std::string_view chain, const Work& work,
                const Gathered& gathered) {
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
         .second = hb0,
         .gathered = gathered};
  if (ctx.kernels.plainForms || !placeOrdered(ctx, p, work))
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

// Each set's distances of the last pass kept for the set's node, while the run keeps distances: the node's
// distributions read them instead of taking them again. Otherwise they are forgotten.
void keepSetsDistances(DivisionContext& ctx, std::int64_t lb0, const TmeanVector& v1, const TmeanVector& v2,
                       std::uint32_t k1, std::uint32_t k2, WorkingVector<long double>& kept) {
  TwoMeans& d = ctx.twoMeans;
  const std::uint32_t* wbl = ctx.tree.wbl.data() + lb0;
  struct Set {
    KeptDistances& each;
    const std::uint32_t* events;
    std::size_t count;
    const long double* distances;
    const TmeanVector& centroid;
  };
  for (Set s : {Set{d.each1, wbl, k1, kept.data(), v1}, Set{d.each2, wbl + k1, k2, kept.data() + k1, v2}}) {
    s.each.distances.assign(s.distances, s.distances + s.count);
    noteEventsRead(ctx, s.each.read, s.events, s.count);
    s.each.centroid = s.centroid;
  }
}

// The rest of a division's last pass: the same pass again over the same events from the same centroids and
// the same side of the event before, which judges every event as that pass did, now writing the two sets
// into the work list and, when the pass did not, summing their distances (k1, k2 are the counts it ended
// with); and each set's distances kept for its node.
void finishPass(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0,
                const TmeanVector& v1, const TmeanVector& v2, char allocBefore, bool measure,
                std::uint32_t k1, std::uint32_t k2, long double& meanDistance1, long double& meanDistance2,
                const Gathered& gathered) {
  TwoMeans& d = ctx.twoMeans;
  forgetDistances(d.each1);
  forgetDistances(d.each2);
  const std::size_t count = std::size_t(k1) + k2;
  const bool keep = d.keepSets && ctx.kernels.keepDistances && count <= keptDistancesLimit && count == n &&
                    hb0 - lb0 + 1 == std::int64_t(count);
  WorkingVector<long double>& kept = d.keptScratch;
  if (keep)
    growWorkingSpace(kept, count);
  const char allocAfter = d.alloc;
  d.alloc = allocBefore;
  const std::int64_t end = std::min<std::int64_t>(hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  Pass p{.lb0 = lb0,
         .end = end,
         .n = n,
         .v1 = v1,
         .v2 = v2,
         .centr1 = d.centr1,
         .centr2 = d.centr2,
         .first = lb0,
         .second = hb0,
         .gathered = gathered};
  if (!placeOrdered(
          ctx, p, {.place = true, .sums = false, .distances = measure, .kept = keep ? kept.data() : nullptr}))
    throw RangeError();
  d.alloc = allocAfter;
  if (measure) {
    meanDistance1 = p.sum1 / k1;
    meanDistance2 = p.sum2 / k2;
  }
  if (keep && p.k1 == k1 && p.k2 == k2)
    keepSetsDistances(ctx, lb0, v1, v2, k1, k2, kept);
}

} // namespace

void DivideSet(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::int64_t& hb1,
               std::int64_t& lb2, const TmeanVector& v1, const TmeanVector& v2, TmeanVector& centr1,
               TmeanVector& centr2, long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
               std::uint32_t& k2, std::string_view callChain) {
  dividePass(ctx, n, lb0, hb0, hb1, lb2, v1, v2, centr1, centr2, meanDistance1, meanDistance2, k1, k2,
             errors::callChainAdd(callChain, "DivideSet"), {}, {});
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
  const bool plain = ctx.kernels.plainForms;
  // The passes follow each other with short stretches between them: the helpers stay up.
  const ThreadPool::Series series(ctx.kernels.pool);
  const Gathered gathered = plain ? Gathered{} : gatherNode(ctx, lb, hb, n);
  const std::string passChain = errors::callChainAdd(chain, "DivideSet");
  iterNbr = 0;
  for (;;) {
    ++iterNbr;
    // Only the last pass's work list is kept, and the mean distances of a pass are used by its progress line
    // and, after the last pass, by the division: a pass whose line is not shown is measured, and a pass
    // placed, only once it turns out to be the last. Nothing changes the option in between: without the
    // line no window message runs.
    const bool withDistances = plain || ctx.form1.CheckBox9.Checked();
    const char allocBefore = d.alloc;
    dividePass(ctx, n, lb, hb, hb1, lb2, v1, v2, d.centr1, d.centr2, meanDistance1, meanDistance2, k1, k2,
               passChain, {.place = plain, .sums = true, .distances = withDistances}, gathered);
    ShowIterationProgress(ctx, k1, k2, iterNbr, nodeAddr, v1, v2, double(meanDistance1),
                          double(meanDistance2), ctx.cart.componentNbr, mark);
    const bool converged = callDist(ctx, v1, d.centr1) == 0 && callDist(ctx, v2, d.centr2) == 0;
    if (!plain && (converged || iterNbr == passLimit))
      finishPass(ctx, n, lb, hb, v1, v2, allocBefore, !withDistances, k1, k2, meanDistance1, meanDistance2,
                 gathered);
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
