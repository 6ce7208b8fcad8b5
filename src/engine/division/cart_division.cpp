#include "cart_division.hpp"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "division_context.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/event_tiles.hpp"
#include "engine/measures/ordered_split.hpp"
#include "engine/tree/histograms.hpp"
#include "engine/tree/progress_line.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "halves.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
namespace {

// The mean distance of a half: its distance sum over its count, 0 for an empty half.
long double meanOf(long double sum, std::uint32_t k) {
  return k == 0 ? 0 : sum / k;
}

// Judging an event of a cut reads one value of its row (and its code), which lie anywhere in the lists: a
// line of memory fetched, worth many values read in order (cutEventWork), and asked for cutPrefetch events
// ahead. Weighed any lower, the cut of each searched leaf below some 16,000 events ran on the calling thread
// alone, and the other threads, left waiting, went to sleep before the valuation's passes that follow it.
constexpr std::size_t cutEventWork = 64;
constexpr std::size_t cutPrefetch = 16;

// Events a cut that sums its halves judges, then sums, while their rows are at hand.
constexpr std::size_t summedTogether = 64;

// The units of the components in use of a cut's halves (ExactUnits): the first half's and the whole's, added
// by the pieces of the cut in any order.
struct CutUnits {
  UnitRows rows;
  std::uint64_t first[mostUnitComponents] = {};
  std::uint64_t all[mostUnitComponents] = {};
};

// The cut of the count events from sbl[lb0] on at value vim of component m, as an ordered pass on the
// kernels' threads: the same halves in wbl, each in the order met, as the cut one event after the other
// writes them. False, having written only what that cut writes too, when the plain forms are asked for or an
// event or the component lies beyond the event list (the cut one event after the other then meets it). With
// codes, the same when an event's category code lies beyond its table or the level (the count one event after
// the other stops there). With units, the halves' units too.
bool cutOrdered(DivisionContext& ctx, std::int64_t lb0, std::int64_t hb0, std::size_t count, std::uint32_t m,
                double vim, SplitOutcome& outcome, const ClassifierTables* codes = nullptr,
                CutUnits* units = nullptr) {
  const FloatMatrix& list = ctx.store.vectList;
  if (ctx.kernels.plainForms || m >= list.cols())
    return false;
  OrderedSplit job;
  job.events = ctx.tree.sbl.data() + lb0;
  job.n = count;
  job.judgeWork = cutEventWork;
  job.classify = [&](const std::uint32_t* events, std::size_t n, Side* sides, long double*, long double*) {
    std::uint64_t first[mostUnitComponents] = {};
    std::uint64_t all[mostUnitComponents] = {};
    const std::size_t together = units ? summedTogether : n;
    for (std::size_t from = 0; from < n; from += together) {
      const std::size_t to = std::min(n, from + together);
      for (std::size_t i = from; i < to; ++i) {
        if (i + cutPrefetch < n && events[i + cutPrefetch] < list.rows()) {
          const std::uint32_t later = events[i + cutPrefetch];
          __builtin_prefetch(list.data() + std::size_t(later) * list.cols() + m);
          if (codes && later < codes->response.size())
            __builtin_prefetch(codes->response.data() + later);
        }
        if (events[i] >= list.rows())
          return false;
        if (codes &&
            (events[i] >= codes->response.size() || codes->Hash[codes->response[events[i]]] > codes->level))
          return false;
        sides[i] = list.data()[std::size_t(events[i]) * list.cols() + m] <= vim ? Side::first : Side::second;
      }
      if (units)
        addRowUnits(units->rows, events + from, to - from, sides + from, first, all);
    }
    if (units)
      for (std::size_t k = 0; k < units->rows.m; ++k) {
        std::atomic_ref<std::uint64_t>(units->first[k]).fetch_add(first[k], std::memory_order_relaxed);
        std::atomic_ref<std::uint64_t>(units->all[k]).fetch_add(all[k], std::memory_order_relaxed);
      }
    return true;
  };
  job.firstSet = ctx.tree.wbl.data() + lb0;
  job.secondSet = ctx.tree.wbl.data() + hb0;
  outcome = orderedSplit(ctx, job);
  return outcome.complete;
}

// The events of sbl[lb0..end] a cut visits: at most n.
std::size_t visitedBy(std::int64_t lb0, std::int64_t end, std::uint32_t n) {
  return std::size_t(std::clamp<std::int64_t>(end - lb0 + 1, 0, n));
}

// Adds the codes of events[0..n), every one within its table and the level, to hist: on the kernels' threads
// when they are many.
void countHalf(DivisionContext& ctx, const ClassifierTables& codes, const std::uint32_t* events,
               std::size_t n, THist& hist) {
  if (countCodesInPieces(ctx, codes.Hash, codes.response, codes.level, events, n, hist))
    return;
  for (std::size_t i = 0; i < n; ++i)
    countCode(hist, codes.Hash[codes.response[events[i]]], codes.level);
}

} // namespace

ClassifierTables classifierTables(DivisionContext& ctx, int item) {
  if (item == -1) {
    const CartSearch& c = ctx.cart;
    return {255, c.emptyHash, c.emptyResponse, c.emptyIndex, false};
  }
  const int k = item + 1;
  return {ctx.registry.cathNbr(k), ctx.registry.cathHash(k), ctx.store.eventcath(k), ctx.stats.cath(k).Pb,
          true};
}

bool countsCategories(const DivisionContext& ctx, const ClassifierTables& classifier) {
  return ctx.form1.RadioGroup27.ItemIndex() == 1 && classifier.countable;
}

void CARTsetDivider(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0,
                    std::uint16_t m, std::int64_t& hb1, std::int64_t& lb2, std::uint32_t& k1,
                    std::uint32_t& k2, THist& nodeHist, const ClassifierTables& classifier, double vim,
                    std::string_view callChain) {
  TreeStore& tree = ctx.tree;
  CartSearch& cart = ctx.cart;
  cart.kept.cutInWorkList = false; // this cut takes the kept one's place in the work list
  const bool supervised = countsCategories(ctx, classifier);
  const std::uint32_t level = classifier.level;
  if (supervised) {
    zeroCodes(cart.tempHist1, level);
    zeroCodes(cart.tempHist2, level);
    zeroCodes(nodeHist, level);
  }
  std::int64_t first = lb0;  // the next write position of the first half, upward
  std::int64_t second = hb0; // and of the second half, downward
  k1 = k2 = 0;
  ctx.platform.pump();

  const FloatMatrix& list = ctx.store.vectList;
  const std::int64_t end = std::min<std::int64_t>(hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  std::uint32_t visited = 0;
  try {
    checkPositions(tree.sbl, lb0, end);
    checkPositions(tree.wbl, lb0, hb0);
    if (m >= list.cols())
      throw RangeError();
    SplitOutcome outcome;
    if (cutOrdered(ctx, lb0, hb0, visitedBy(lb0, end, n), m, vim, outcome,
                   supervised ? &classifier : nullptr)) {
      k1 = std::uint32_t(outcome.k1);
      k2 = std::uint32_t(outcome.k2);
      first += std::int64_t(k1);
      second -= std::int64_t(k2);
      visited = k1 + k2;
      // Every event of the node lies in one half, so the node's counts are the halves' added up.
      if (supervised) {
        countHalf(ctx, classifier, tree.wbl.data() + lb0, k1, cart.tempHist1);
        countHalf(ctx, classifier, tree.wbl.data() + second + 1, k2, cart.tempHist2);
        for (std::uint32_t code = 0; code <= level; ++code)
          nodeHist[code] = cart.tempHist1[code] + cart.tempHist2[code];
      }
    }
    for (std::int64_t i = lb0 + visited; i <= end && visited < n; ++i) {
      const std::uint32_t e = tree.sbl[std::size_t(i)];
      std::uint32_t code = 0;
      if (supervised) {
        code = classifier.Hash[at(classifier.response, e)];
        countCode(nodeHist, code, level);
      }
      if (list.at(e, m) <= vim) {
        tree.wbl[std::size_t(first++)] = e;
        if (supervised)
          countCode(cart.tempHist1, code, level);
        ++k1;
      } else {
        tree.wbl[std::size_t(second--)] = e;
        if (supervised)
          countCode(cart.tempHist2, code, level);
        ++k2;
      }
      ++visited;
    }
  } catch (const std::exception&) {
    errors::error39(ctx,
                    "CARTsetDivider proc.; Error \"Integer overflow\" may be caused by program error, e.g.  "
                    "relation vectList[sbl[i],m]=<vim should be checked; turn to the author");
  }
  hb1 = first - 1;
  lb2 = second + 1;

  checkHalves(ctx, {n, visited, lb0, hb0, hb1, lb2, k1, k2}, "CARTsetDivider",
              errors::callChainAdd(callChain, "CARTsetDivider"));
}

namespace {

// The cut CARTsetDivider would make, as the search's valuation left it in the work list: the same halves,
// message and checks, without reading the events again.
void takeKeptCut(DivisionContext& ctx, std::uint32_t n, const KeptHalves& kept, std::int64_t& hb1,
                 std::int64_t& lb2, std::uint32_t& k1, std::uint32_t& k2, std::string_view callChain) {
  ctx.platform.pump();
  hb1 = kept.hb1;
  lb2 = kept.lb2;
  k1 = std::uint32_t(hb1 - kept.lb0 + 1);
  k2 = std::uint32_t(kept.hb0 - lb2 + 1);
  checkHalves(ctx, {n, k1 + k2, kept.lb0, kept.hb0, hb1, lb2, k1, k2}, "CARTsetDivider",
              errors::callChainAdd(callChain, "CARTsetDivider"));
}

} // namespace

bool cutAtValue(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::uint32_t m,
                double vim, std::int64_t& hb1, const ExactUnits* exact, TmeanVector* sum1,
                TmeanVector* sum2) {
  TreeStore& tree = ctx.tree;
  ctx.cart.kept.cutInWorkList = false; // this cut takes the kept one's place in the work list
  const FloatMatrix& list = ctx.store.vectList;
  const std::int64_t end = std::min<std::int64_t>(hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  checkPositions(tree.sbl, lb0, end);
  checkPositions(tree.wbl, lb0, hb0);
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const std::size_t c = components.size();
  const bool summed = exact && sum1 && sum2 && c > 0 && exact->scale.size() == c &&
                      components.back() < std::min({list.cols(), sum1->size(), sum2->size()});
  CutUnits units;
  if (summed)
    units.rows = {list.data(),
                  list.cols(),
                  components.data(),
                  c,
                  components.back() - components.front() + 1 == c,
                  exact->scale.data()};
  SplitOutcome outcome;
  if (cutOrdered(ctx, lb0, hb0, visitedBy(lb0, end, n), m, vim, outcome, nullptr,
                 summed ? &units : nullptr)) {
    hb1 = lb0 + std::int64_t(outcome.k1) - 1;
    if (!summed)
      return false;
    // The whole's units less the first half's are the second half's (modulo 2^64, exactly).
    for (std::size_t k = 0; k < c; ++k) {
      const int q = exact->lowest[k];
      (*sum1)[components[k]] = fromUnits(std::int64_t(units.first[k]), q);
      (*sum2)[components[k]] = fromUnits(std::int64_t(units.all[k] - units.first[k]), q);
    }
    return true;
  }
  std::int64_t first = lb0;
  std::int64_t second = hb0;
  std::uint32_t visited = 0;
  for (std::int64_t i = lb0; i <= end && visited < n; ++i, ++visited) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    tree.wbl[std::size_t(list.at(e, m) <= vim ? first++ : second--)] = e;
  }
  hb1 = first - 1;
  return false;
}

void Histograms(DivisionContext& ctx, std::uint32_t n, std::int64_t lb, std::int64_t hb, std::uint32_t m,
                std::uint32_t& k1, std::uint32_t& k2, THist& nodeHist, const TcharByte& Hash,
                const TcharList& response, double vim, std::uint16_t featureLevelNbr,
                std::string_view callChain) {
  TreeStore& tree = ctx.tree;
  CartSearch& cart = ctx.cart;
  zeroCodes(cart.tempHist1, featureLevelNbr);
  zeroCodes(cart.tempHist2, featureLevelNbr);
  zeroCodes(nodeHist, featureLevelNbr);
  k1 = k2 = 0;
  ctx.platform.pump();
  const FloatMatrix& list = ctx.store.vectList;
  if (m >= list.cols())
    throw RangeError();
  checkPositions(tree.sbl, lb, hb);
  std::uint32_t visited = 0;
  for (std::int64_t i = lb; i <= hb; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    const std::uint32_t code = Hash[at(response, e)];
    countCode(nodeHist, code, featureLevelNbr);
    if (vim >= list.at(e, m)) {
      countCode(cart.tempHist1, code, featureLevelNbr);
      ++k1;
    } else {
      countCode(cart.tempHist2, code, featureLevelNbr);
      ++k2;
    }
    ++visited;
  }
  if (std::uint64_t(k1) + k2 != n || visited != n)
    errors::error31(ctx, n, visited, k1, k2, "Histograms", errors::callChainAdd(callChain, "Histograms"));
}

TDivision cutDivision(DivisionContext& ctx, std::uint32_t nodeAddr, std::uint32_t n, std::int64_t lb0,
                      std::int64_t hb0, std::uint32_t k1, std::uint32_t k2, const ClassifierTables& tables,
                      const RadioGroup& classifier, const TlwArr& bl) {
  return {.n = n,
          .TempHist1 = ctx.cart.tempHist1,
          .TempHist2 = ctx.cart.tempHist2,
          .FeatureLevelNbr = narrow<std::uint8_t>(tables.level),
          .Pb = tables.Pb,
          .k1 = k1,
          .k2 = k2,
          .lb0 = lb0,
          .hb0 = hb0,
          .hb1 = ctx.division.hb1glob,
          .lb2 = ctx.division.lb2glob,
          .nodeAddr = narrow<std::uint16_t>(nodeAddr),
          .classifier = classifier,
          .bl = bl};
}

void CARTbestDivision(DivisionContext& ctx, std::uint16_t ComponentNbr, TmeanVector& v1, TmeanVector& v2,
                      std::uint32_t distMaxNodeAddr, std::int64_t lb0, std::int64_t hb0,
                      long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
                      std::uint32_t& k2, THist& nodeHist, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "CARTbestDivision");
  TreeStore& tree = ctx.tree;
  DivisionResult& d = ctx.division;
  d.iterNbr = 0;
  const std::uint32_t N = tree.props(distMaxNodeAddr).cardinal;
  const double vim = static_cast<double>(at(tree.props(distMaxNodeAddr).centroid, ComponentNbr));

  const ClassifierTables classifier = classifierTables(ctx, ctx.form1.RadioGroup25.ItemIndex());
  // The search valued this very cut under the distortion criterion: its halves' centroids and sums are the
  // numbers CentroDistance gives here, and, unless another cut was written since, the work list holds the cut
  // (without the categories, which the search's cut does not count).
  KeptHalves& kept = ctx.cart.kept;
  const bool keptHere = kept.valid && kept.node == distMaxNodeAddr && kept.component == ComponentNbr &&
                        kept.lb0 == lb0 && kept.hb0 == hb0 && kept.step == tree.step &&
                        kept.rows == std::as_const(ctx.store.vectList).data() &&
                        kept.components == ctx.measures.featureComponents;
  const bool supervised = countsCategories(ctx, classifier);
  if (keptHere && kept.cutInWorkList && !supervised)
    takeKeptCut(ctx, N, kept, d.hb1glob, d.lb2glob, k1, k2, chain);
  else
    CARTsetDivider(ctx, N, lb0, hb0, ComponentNbr, d.hb1glob, d.lb2glob, k1, k2, nodeHist, classifier, vim,
                   chain);
  if (std::uint64_t(k1) + k2 != N || k1 == 0 || k2 == 0)
    errors::error27(ctx, N, k1, k2, "CARTbestDivision");

  keepCut(tree, lb0, hb0);

  const bool reuse = keptHere && kept.hb1 == d.hb1glob && kept.lb2 == d.lb2glob;
  kept.valid = false;
  struct Half {
    std::int64_t lb, hb;
    std::uint32_t k;
    TmeanVector& v;
    long double& meanDistance;
    const TmeanVector& keptCentroid;
    long double keptSum;
    KeptDistances& each;
  };
  for (Half h :
       {Half{lb0, d.hb1glob, k1, v1, meanDistance1, kept.halves.v1, kept.halves.sum1, kept.halves.each1},
        Half{d.lb2glob, hb0, k2, v2, meanDistance2, kept.halves.v2, kept.halves.sum2, kept.halves.each2}}) {
    long double sum = h.keptSum;
    if (reuse) {
      checkComponents(ctx.measures.featureComponents, std::min(h.v.size(), h.keptCentroid.size()));
      for (std::uint32_t c : ctx.measures.featureComponents)
        h.v[c] = h.keptCentroid[c];
    } else
      CentroDistance(ctx, h.lb, h.hb, tree.sbl, h.v, sum, &h.each);
    h.meanDistance = meanOf(sum, h.k);
    if (h.k != h.hb - h.lb + 1)
      errors::error39(ctx, "Proc. \"CARTbestDivision\"; Program error!, set should contain " +
                               std::to_string(h.k) + " but it turned out, that it contains " +
                               std::to_string(h.hb - h.lb + 1) + " components!");
  }
  ShowIterationProgress(ctx, k1, k2, 0, distMaxNodeAddr, v1, v2, double(meanDistance1), double(meanDistance2),
                        ComponentNbr, markCARTbestDivision);
}

} // namespace tesmar::engine
