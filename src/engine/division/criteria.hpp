#pragma once
// The three division criteria ("Distortion", "Recognition Error", "Information Radius") that value a division
// from the histograms and ranges of its two halves, and the response checkers that value a trial division
// already stored in the tree from the statistics of its two children. Every one returns a gain: the larger,
// the better the division. They are reached through procedure variables that the options bind; calling one
// that is not bound raises RunError, which the callers report as any failure inside a criterion: by error46,
// which ends the program.
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "engine/measures/kept_distances.hpp"
#include "errors/catalogue.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// One division of node nodeAddr, which holds n events: the histograms of its halves over the codes
// 0..FeatureLevelNbr, their sizes k1 and k2 and their ranges lb0..hb1 and lb2..hb0 in the event list bl, the
// prior Pb of the category, and the classifier radio group whose item 0..3 names the category. Positions are
// signed so that an empty half at position 0 stays a range that ends before it starts.
struct TDivision {
  std::uint32_t n = 0;
  const THist& TempHist1;
  const THist& TempHist2;
  std::uint8_t FeatureLevelNbr = 0;
  const TdbArr& Pb;
  std::uint32_t k1 = 0;
  std::uint32_t k2 = 0;
  std::int64_t lb0 = 0;
  std::int64_t hb0 = 0;
  std::int64_t hb1 = 0;
  std::int64_t lb2 = 0;
  std::uint16_t nodeAddr = 0;
  const RadioGroup& classifier;
  const TlwArr& bl;
};

using TDivisionEvaluation = double (*)(DivisionContext& ctx, const TDivision& d, std::string_view callChain);
using TResponseChecker = double (*)(DivisionContext& ctx, std::uint32_t startNode);

// The criteria and the response checker the options bind, and the criteria's working centroid.
struct Criteria {
  TDivisionEvaluation SetChoiceDivisionEvaluation = nullptr;
  TDivisionEvaluation FeaturesChoiceDivisionEvaluation = nullptr;
  TResponseChecker ResponseChecker = nullptr;
  TmeanVector centroWork; // the halves' centroids of the distortion criterion
};

// The parent's distance sum less the halves' sums about their own centroids ("sum of distances"), or the
// parent's mean distance less the sum of the halves' means ("mean distance"), by "Distortion measure" as it
// stands at the call. The parent's values are the node's own cardinal and mean distance.
double DivisionEvaluation_distortion(DivisionContext& ctx, const TDivision& d, std::string_view callChain);

// The halves' centroids and distance sums the distortion criterion computes for a cut, and each event's
// distance, which the halves' distributions need once they are nodes.
struct DistortionHalves {
  TmeanVector v1, v2;
  long double sum1 = 0, sum2 = 0;
  KeptDistances each1, each2;
  // Set by the cut: v1 and v2 hold its halves' component sums, taken exactly, which the criterion then
  // divides instead of summing the halves again. The criterion clears it.
  bool summed = false;
};
// DivisionEvaluation_distortion, keeping what it computed of the halves in halves: the final cut of the
// winning component needs the same numbers.
double distortionGain(DivisionContext& ctx, const TDivision& d, DistortionHalves& halves);
// The recognition errors the division removes: the node's error less the halves' errors about their own
// majority values.
double DivisionEvaluation_Err(DivisionContext& ctx, const TDivision& d, std::string_view callChain);
// The increase of information radius; both halves are counted against the parent's n.
double DivisionEvaluation_IR(DivisionContext& ctx, const TDivision& d, std::string_view callChain);

// The gain of the trial division stored at startNode, from its children's statistics (each computed with
// the child's own event count). Defined only for a node with a stored trial division: any other node
// raises RangeError.
double checkDistortion(DivisionContext& ctx, std::uint32_t startNode);
// checkcath1Error..checkcath4Error and checkcath1IR..checkcath4IR.
template <int k> double checkcathError(DivisionContext& ctx, std::uint32_t startNode);
template <int k> double checkcathIR(DivisionContext& ctx, std::uint32_t startNode);

// The bindings of the options: the criterion of item 0, 1, 2 of a criterion radio group, and the response
// checker of a set-choice criterion and classifier. nullptr where the options leave the variable unchanged.
TDivisionEvaluation divisionEvaluationFor(int item);
TResponseChecker responseCheckerFor(int criterion, int classifier);

// Calls through the procedure variables; RunError when the variable is not bound.
double callSetChoiceDivisionEvaluation(DivisionContext& ctx, const TDivision& d, std::string_view callChain);
double callFeaturesChoiceDivisionEvaluation(DivisionContext& ctx, const TDivision& d,
                                            std::string_view callChain);
double callResponseChecker(DivisionContext& ctx, std::uint32_t startNode);

// Runs a criterion or checker. Any failure inside it, an unbound procedure variable among them, is reported
// by error46 with s and the radio group that binds the variable, and the program ends.
template <class Evaluate>
double guardCriterion(ErrorsContext& ctx, std::string_view s, const RadioGroup& radio, Evaluate&& evaluate) {
  try {
    return evaluate();
  } catch (const std::exception&) {
    errors::error46(ctx, s, radio);
    throw;
  }
}

} // namespace tesmar::engine
