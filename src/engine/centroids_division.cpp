/*
 * Splits a leaf of the tree in two by repeated nearest-centroid passes. FindBestDivision runs
 * DivideSet, which reads the leaf's events from tree.sbl, writes the two sets into tree.wbl from
 * both ends of the same range and leaves their means in ctx.division. Those means become the
 * reference centroids of the next pass, until they stop moving or the pass limit is reached; only
 * then is keepCut called. Work on vectors is confined to tree.featureComponents.
 */
#include "centroids_division.hpp"

#include <string>

#include "distances.hpp"
#include "engine_context.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "progress_line.hpp"

namespace tesmar::engine {
namespace {

// The first set of a pass at position 0 stayed empty: its range would end at position -1, which the
// program's unsigned positions cannot hold. The message says what usually causes it; the division stops.
[[noreturn]] void summerOverflow(EngineContext& ctx, int firstSet, std::int64_t currIdx) {
  // At step 1 with CheckBox16 checked the message blames the centroids read from a tree; otherwise
  // it points to multStdDev.
  Tform1& f = ctx.form1;
  if (f.CheckBox16.Checked() && ctx.tree.step == 1) {
    errors::error39(ctx, "Procedure \"Summer\"; Error \"Integer overflow\" may be caused by wrong \"first "
                         "centroids\" read from tree\r\nUncheck the " +
                             f.CheckBox16.Caption() + " and try again\r\nvar firstSet=" +
                             std::to_string(firstSet) + "; currIdx=" + std::to_string(currIdx));
  } else {
    constexpr int methodsPage = 3;
    errors::error39(ctx,
                    "Some unexpected error  \"Integer overflow\" in the procedure \"Summer\" occuread. "
                    "Check whether the\r\n\r\n\"" +
                        errors::optionsMenuCaption(f) + "\\" + errors::pageCaption(f, methodsPage) + "\\" +
                        f.Label27.Caption() + "\"\r\n\r\n(var multStdDev) is not too small!\r\n\r\nstep=" +
                        std::to_string(ctx.tree.step) + "\r\nmultStdDev=" + realStr(ctx.division.multStdDev) +
                        "\r\nfirstSet=" + std::to_string(firstSet) +
                        "\r\ncurrIdx=" + std::to_string(currIdx) + "\r\n");
  }
  throw OverflowError();
}

// Clears only the components in use; the other entries keep their old values and must not be read
// as part of a mean.
void zeroComponents(TmeanVector& v, const std::vector<std::uint32_t>& components) {
  for (std::uint32_t c : components)
    v[c] = 0;
}

} // namespace

// One pass: each event goes to the nearer of v1 and v2, the first set filling wbl upward from lb0,
// the second downward from hb0, so the second lies in reverse reading order. With lb0=10, hb0=14
// and events going 1,2,1,1,2, the first set takes 10 to 12 and the second 14 and 13, giving
// hb1=12, lb2=13, k1=3, k2=2.
void DivideSet(EngineContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::int64_t& hb1,
               std::int64_t& lb2, const TmeanVector& v1, const TmeanVector& v2, TmeanVector& centr1,
               TmeanVector& centr2, long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
               std::uint32_t& k2, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "DivideSet");
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  const std::vector<std::uint32_t>& components = tree.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  // Checked against the narrowest of the vectors and rows, so one check covers every component
  // index used below.
  checkComponents(components, std::min({v1.size(), v2.size(), centr1.size(), centr2.size(), list.cols()}));
  zeroComponents(centr1, components);
  zeroComponents(centr2, components);
  long double sum1 = 0;
  long double sum2 = 0;
  k1 = k2 = 0;
  std::int64_t first = lb0;  // the next write position of the first set, upward
  std::int64_t second = hb0; // and of the second set, downward

  // Reading stops at the last event in use, but wbl is checked up to hb0, where the second set
  // starts writing.
  const std::int64_t end = std::min<std::int64_t>(hb0, std::int64_t(ctx.store.trueEventNbr) - 1);
  checkPositions(tree.sbl, lb0, end);
  checkPositions(tree.wbl, lb0, hb0);
  std::uint32_t visited = 0;
  for (std::int64_t i = lb0; i <= end && visited < n; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    const long double d1 = EuclidDistToEvent(ctx, v1, e);
    const long double d2 = EuclidDistToEvent(ctx, v2, e);
    // A tie goes to the set that did not get the previous event, so a run of equal distances
    // alternates between the two. The state lives in ctx.division and carries over from pass to
    // pass.
    bool toFirst = d.alloc == 'b'; // a tie, or distances that are not numbers
    if (d1 < d2)
      toFirst = true;
    else if (d1 > d2)
      toFirst = false;
    d.alloc = toFirst ? 's' : 'b';
    const std::span<const float> row = list.row(e);
    if (toFirst) {
      // Distances are to the incoming centroid, not to the mean being built here; the two agree
      // once the passes have settled.
      sum1 += d1;
      tree.wbl[std::size_t(first++)] = e;
      ++k1;
      for (std::uint32_t c : components)
        centr1[c] += row[c];
    } else {
      sum2 += d2;
      tree.wbl[std::size_t(second--)] = e;
      ++k2;
      for (std::uint32_t c : components)
        centr2[c] += row[c];
    }
    ++visited;
  }
  // Reached when lb0 is 0 and every event went to the second set: with hb0=4, five writes leave
  // second at -1. An empty first set at a higher lb0 passes here and is caught by the zero count
  // below.
  if (second < 0)
    summerOverflow(ctx, 0, 0);
  hb1 = first - 1;
  lb2 = second + 1;

  if (k1 != hb1 - lb0 + 1)
    errors::error56(ctx, k1, hb1 - lb0 + 1, "DivideSet", chain);
  if (k2 != hb0 - lb2 + 1)
    errors::error56(ctx, k2, hb0 - lb2 + 1, "DivideSet", chain);
  // The gap is the range's length less the events placed, plus 1, so it equals 1 only when the
  // range was filled exactly.
  if (lb2 - hb1 != 1)
    errors::error57(ctx, lb2 - hb1, "DivideSet", chain);
  if (std::uint64_t(k1) + k2 != n || visited != n)
    errors::error31(ctx, n, visited, k1, k2, "DivideSet", chain);

  // The members are references, so the means and any replaced count reach the caller.
  struct Set {
    std::uint32_t& k;
    TmeanVector& centr;
    long double sum;
    long double& meanDistance;
  };
  for (Set s : {Set{k1, centr1, sum1, meanDistance1}, Set{k2, centr2, sum2, meanDistance2}}) {
    // The value error11 returns becomes the divisor for the means below.
    if (s.k == 0)
      s.k = errors::error11(ctx, chain, tree.step, d.treeFileDir);
    for (std::uint32_t c : components)
      s.centr[c] /= s.k;
    s.meanDistance = s.sum / s.k;
  }
}

// v1 and v2 enter as the starting centroids and are overwritten on the way; hb1, lb2, k1, k2 and
// the mean distances are those of the last pass.
void FindBestDivision(EngineContext& ctx, std::uint32_t nodeAddr, TmeanVector& v1, TmeanVector& v2,
                      std::uint32_t lb, std::uint32_t hb, long double& meanDistance1,
                      long double& meanDistance2, std::uint16_t& iterNbr, std::int64_t& hb1,
                      std::int64_t& lb2, std::uint32_t& k1, std::uint32_t& k2, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "FindBestDivision");
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  const std::uint32_t n = tree.props(nodeAddr).cardinal;
  const std::string_view mark =
      ctx.form1.CheckBox42.Checked() ? markFindBestDivisionCartLike : markFindBestDivision;
  iterNbr = 0;
  for (;;) {
    ++iterNbr;
    DivideSet(ctx, n, lb, hb, hb1, lb2, v1, v2, d.centr1, d.centr2, meanDistance1, meanDistance2, k1, k2,
              chain);
    ShowIterationProgress(ctx, k1, k2, iterNbr, nodeAddr, v1, v2, double(meanDistance1),
                          double(meanDistance2), d.componentNbr, mark);
    // The test is for exactly zero, without tolerance. A distance that is not a number never
    // equals 0, so such a leaf runs on to passLimit.
    const bool converged = callDist(ctx, v1, d.centr1) == 0 && callDist(ctx, v2, d.centr2) == 0;
    if (converged)
      break;
    for (std::uint32_t c : tree.featureComponents) {
      v1[c] = d.centr1[c];
      v2[c] = d.centr2[c];
    }
    // Tested after the copy above, so v1 and v2 already hold the means of the partition that is
    // kept.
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
  // Adds up over successive divisions, hence the checked addition.
  d.totalIterNbr = checkedAdd(d.totalIterNbr, std::uint32_t(iterNbr));
  ctx.form1.Label128.setCaption(std::to_string(d.totalIterNbr));
}

} // namespace tesmar::engine
