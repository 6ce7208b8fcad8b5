/*
 * Computes the gain of a division along two routes. The criteria take a TDivision: distortion goes
 * through the event ranges and can leave its centroids and sums in a DistortionHalves, while the
 * other two work from the halves' histograms and the parent's stored statistics. The checkers need
 * only a start node and read the statistics of that node and its two children from the tree. The
 * selectors turn option items into function pointers, and the call functions reach these through
 * ctx.criteria, so the binding has to come first.
 */
#include "criteria.hpp"

#include <array>

#include "division_context.hpp"
#include "engine/events/procedure_variables.hpp"
#include "engine/tree/histograms.hpp"

namespace tesmar::engine {
namespace {

// "Distortion measure": item 1 "sum of distances", otherwise "mean distance".
bool sumOfDistances(DivisionContext& ctx) {
  return ctx.form1.RadioGroup4.ItemIndex() == 1;
}

// The size of the range lb..hb, or 1 with error52 naming the borders when it ends before it starts.
std::int64_t rangeCount(DivisionContext& ctx, std::int64_t lb, std::int64_t hb, std::string_view borders) {
  // An empty half has hb = lb - 1; at position 0 that is hb -1, which the cast hands to error52 as
  // 4294967295. The count of 1 returned here keeps the mean distance from dividing by zero.
  if (hb < lb) {
    errors::error52(ctx, borders, std::uint32_t(hb), std::uint32_t(lb));
    return 1;
  }
  return hb - lb + 1;
}

// The category the classifier radio group names; a group without an item names none (RangeError).
int classifierCath(const RadioGroup& classifier) {
  return classifier.ItemIndex() + 1;
}

// The trial division stored at node s: its two children.
struct TrialChildren {
  // These are references into the tree's own records, not copies, so they are good only while
  // those records stay in place.
  const TnodeProps& s;
  const TnodeProps& c;
  const TnodeProps& b;
};

TrialChildren trialChildren(DivisionContext& ctx, std::uint32_t startNode) {
  TreeStore& tree = ctx.tree;
  const Tnode& node = tree.node(startNode);
  // A stored trial division is marked by a negative son: -12 means that the first child is node 12
  // and the second is that child's brother. Zero and positive values are refused.
  if (node.son >= 0)
    throw RangeError("No trial division is stored at node " + std::to_string(startNode));
  const std::uint32_t c = std::uint32_t(-node.son);
  const std::uint32_t b = std::uint32_t(tree.node(c).brother);
  return {tree.props(startNode), tree.props(c), tree.props(b)};
}

// The distortion gain; with keep, the halves' centroids and sums go there too.
double distortion(DivisionContext& ctx, const TDivision& d, DistortionHalves* keep) {
  const TnodeProps& node = ctx.tree.props(d.nodeAddr);
  const long double N = node.cardinal;
  // Multiplying the mean by the event count gives back the parent's distance sum, so its events
  // are not visited again.
  const long double d0 = N * node.meanDistance;
  TmeanVector& vi = ctx.criteria.centroWork;
  // The working vector is shared through ctx.criteria and reallocated only when the vector size
  // changes; otherwise it still holds the values of an earlier call.
  if (vi.size() != std::size_t(ctx.store.vectorsSize) + 1)
    vi.assign(std::size_t(ctx.store.vectorsSize) + 1, 0);
  long double d1 = 0;
  long double d2 = 0;
  std::int64_t n1 = 0;
  std::int64_t n2 = 0;
  // The halves of a cut lie side by side: the faster forms take both in the same passes.
  bool together = false;
  // The flag has to be read before it is cleared below. The size checks reject sums held in
  // vectors of another length, and those are then zeroed and computed afresh.
  const bool summed = keep && keep->summed && keep->v1.size() == vi.size() && keep->v2.size() == vi.size();
  if (keep)
    keep->summed = false;
  // Adjacent means, for example, hb1 = 14 and lb2 = 15. When the joint form returns false, the
  // separate passes below compute both halves.
  if (keep && d.lb2 == d.hb1 + 1) {
    if (!summed) {
      keep->v1.assign(vi.size(), 0);
      keep->v2.assign(vi.size(), 0);
    }
    together = CentroDistanceOfHalves(ctx, d.lb0, d.hb1, d.hb0, d.bl, keep->v1, keep->v2, d1, d2, keep->each1,
                                      keep->each2, summed);
  }
  if (together) {
    keep->sum1 = d1;
    keep->sum2 = d2;
    n1 = d.hb1 - d.lb0 + 1;
    n2 = d.hb0 - d.lb2 + 1;
  } else {
    CentroDistance(ctx, d.lb0, d.hb1, d.bl, vi, d1, keep ? &keep->each1 : nullptr);
    // The second CentroDistance call reuses vi, so the first centroid must be copied out before
    // it.
    if (keep)
      keep->v1 = vi;
    n1 = rangeCount(ctx, d.lb0, d.hb1, "hb1, lb0");
    CentroDistance(ctx, d.lb2, d.hb0, d.bl, vi, d2, keep ? &keep->each2 : nullptr);
    if (keep) {
      keep->v2 = vi;
      keep->sum1 = d1;
      keep->sum2 = d2;
    }
    n2 = rangeCount(ctx, d.lb2, d.hb0, "hb0, lb2");
  }
  // The two measures can disagree: with sums 100, 20 and 30 over 10, 4 and 6 events, the sum form
  // gains 50, but the mean form gives 10 - (5 + 5) = 0.
  if (sumOfDistances(ctx))
    return double(d0 - (d1 + d2));
  return double(d0 / N - (d1 / n1 + d2 / n2));
}

} // namespace

double DivisionEvaluation_distortion(DivisionContext& ctx, const TDivision& d, std::string_view) {
  return distortion(ctx, d, nullptr);
}

double distortionGain(DivisionContext& ctx, const TDivision& d, DistortionHalves& halves) {
  return distortion(ctx, d, &halves);
}

double DivisionEvaluation_Err(DivisionContext& ctx, const TDivision& d, std::string_view) {
  // Events outside a half's majority code are its errors. Halves of 10 and 8 events with
  // majorities of 7 and 6 leave 3 + 2 = 5, so a parent with 9 errors gains 4. Signed arithmetic
  // lets a gain fall below zero.
  const std::int64_t d1 = std::int64_t(d.k1) - at(d.TempHist1, majorityCode(d.TempHist1, d.FeatureLevelNbr));
  const std::int64_t d2 = std::int64_t(d.k2) - at(d.TempHist2, majorityCode(d.TempHist2, d.FeatureLevelNbr));
  const std::int64_t d0 = ctx.tree.props(d.nodeAddr).cathRecErr(classifierCath(d.classifier));
  return double(d0 - (d1 + d2));
}

double DivisionEvaluation_IR(DivisionContext& ctx, const TDivision& d, std::string_view) {
  const long double d1 = NodeTrialIRProcessing(d.n, d.TempHist1, d.FeatureLevelNbr, d.Pb);
  const long double d2 = NodeTrialIRProcessing(d.n, d.TempHist2, d.FeatureLevelNbr, d.Pb);
  const long double d0 = ctx.tree.props(d.nodeAddr).cathIr(classifierCath(d.classifier));
  // The order is the reverse of the other criteria, halves less parent, because here a growing
  // value is the improvement.
  return double(d1 + d2 - d0);
}

double checkDistortion(DivisionContext& ctx, std::uint32_t startNode) {
  const TrialChildren t = trialChildren(ctx, startNode);
  // Follows the same two forms as distortion(), but from stored counts and means instead of event
  // distances.
  if (sumOfDistances(ctx)) {
    // Each distance sum is rounded to a 64-bit real before the differences are taken.
    auto sum = [](const TnodeProps& p) -> long double {
      return double(static_cast<long double>(p.cardinal) * p.meanDistance);
    };
    return double(sum(t.s) - sum(t.c) - sum(t.b));
  }
  return double(static_cast<long double>(t.s.meanDistance) - t.c.meanDistance - t.b.meanDistance);
}

template <int k> double checkcathError(DivisionContext& ctx, std::uint32_t startNode) {
  const TrialChildren t = trialChildren(ctx, startNode);
  return double(static_cast<long double>(t.s.cathRecErr(k)) -
                (static_cast<long double>(t.c.cathRecErr(k)) + t.b.cathRecErr(k)));
}

template <int k> double checkcathIR(DivisionContext& ctx, std::uint32_t startNode) {
  const TrialChildren t = trialChildren(ctx, startNode);
  return double(static_cast<long double>(t.c.cathIr(k)) + t.b.cathIr(k) - t.s.cathIr(k));
}

// The template bodies are in this source file, so other files can link only to the instantiations
// listed here. A further category needs its own lines here as well as entries in
// responseCheckerFor.
template double checkcathError<1>(DivisionContext&, std::uint32_t);
template double checkcathError<2>(DivisionContext&, std::uint32_t);
template double checkcathError<3>(DivisionContext&, std::uint32_t);
template double checkcathError<4>(DivisionContext&, std::uint32_t);
template double checkcathIR<1>(DivisionContext&, std::uint32_t);
template double checkcathIR<2>(DivisionContext&, std::uint32_t);
template double checkcathIR<3>(DivisionContext&, std::uint32_t);
template double checkcathIR<4>(DivisionContext&, std::uint32_t);

TDivisionEvaluation divisionEvaluationFor(int item) {
  // The array order is the radio group's item order. Item -1, no selection, gives nullptr.
  constexpr std::array<TDivisionEvaluation, 3> criteria{DivisionEvaluation_distortion, DivisionEvaluation_Err,
                                                        DivisionEvaluation_IR};
  return item >= 0 && item < int(criteria.size()) ? criteria[std::size_t(item)] : nullptr;
}

TResponseChecker responseCheckerFor(int criterion, int classifier) {
  // Distortion values every category alike; the other two criteria take the classifier's category.
  constexpr std::array<std::array<TResponseChecker, cathVariables>, 2> byClassifier{{
      {checkcathError<1>, checkcathError<2>, checkcathError<3>, checkcathError<4>},
      {checkcathIR<1>, checkcathIR<2>, checkcathIR<3>, checkcathIR<4>},
  }};
  // Tested before the classifier's range, so distortion gets its checker even when no classifier
  // item is selected.
  if (criterion == 0)
    return checkDistortion;
  if (criterion < 1 || criterion > 2 || classifier < 0 || classifier >= cathVariables)
    return nullptr;
  // Criterion 2 with classifier 3, for example, picks row 1, column 3: checkcathIR<4>.
  return byClassifier[std::size_t(criterion - 1)][std::size_t(classifier)];
}

double callSetChoiceDivisionEvaluation(DivisionContext& ctx, const TDivision& d, std::string_view callChain) {
  return bound(ctx.criteria.SetChoiceDivisionEvaluation, "SetChoiceDivisionEvaluation")(ctx, d, callChain);
}

double callFeaturesChoiceDivisionEvaluation(DivisionContext& ctx, const TDivision& d,
                                            std::string_view callChain) {
  return bound(ctx.criteria.FeaturesChoiceDivisionEvaluation, "FeaturesChoiceDivisionEvaluation")(ctx, d,
                                                                                                  callChain);
}

double callResponseChecker(DivisionContext& ctx, std::uint32_t startNode) {
  return bound(ctx.criteria.ResponseChecker, "ResponseChecker")(ctx, startNode);
}

} // namespace tesmar::engine
