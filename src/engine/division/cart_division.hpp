#pragma once
// The CART cut: a set is divided at the mean of one feature component. The events whose value of that
// component is at most the node's centroid value (rounded to a 64-bit real) go to the first half, in the
// order they are met; the others to the second half, written downward from the end of the node's range. A cut
// is written into the work list wbl; only the final cut of a leaf orders its events in sbl.
#include <cstdint>
#include <limits>
#include <string_view>

#include "candidate_cuts.hpp"
#include "criteria.hpp"
#include "engine/tree/tree_types.hpp"
#include "sets/mega_sets.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The halves of the best cut of a leaf as the distortion criterion valued them, for the leaf's final cut
// at that component, which needs the same numbers: valid for the leaf, component, ranges, step, events and
// components in use it was computed for. While no other cut has been written since, the work list still
// holds the cut itself, which the final cut then need not make again: the cuts into the work list
// (CARTsetDivider, cutAtValue) clear cutInWorkList.
struct KeptHalves {
  bool valid = false;
  bool cutInWorkList = false;
  std::uint32_t node = 0;
  std::uint16_t component = 0;
  std::int64_t lb0 = 0, hb0 = 0, hb1 = 0, lb2 = 0;
  std::uint16_t step = 0;
  const float* rows = nullptr;
  std::vector<std::uint32_t> components;
  DistortionHalves halves;
};

// The CART search: its working histograms, the results of the leaf under test and of the step, and the
// leaves searched in this run.
struct CartSearch {
  // The category histograms of the first and second half of the cut under test and of the whole node, sized
  // by the run for the largest value count.
  THist tempHist1;
  THist tempHist2;
  THist NodeHist_glob;
  // The best component and gain of the leaf under test, the component of the leaf chosen in this step, the
  // set-choice value of the leaf under test, and whether a component with two non-empty halves was found.
  std::uint16_t componentNbr = 0;
  std::uint16_t globComponentNbr = 0;
  double deltaIRGlob = -std::numeric_limits<double>::infinity();
  double setChoiceCritGlob = 0;
  bool featureFound = false;
  // The leaves at which a trial division has been built in this run.
  sets::TarrSet leafNodeSet;
  // The tables that go with a classifier radio group that has no item chosen: level 255, never written.
  TcharByte emptyHash{};
  TcharList emptyResponse;
  TdbArr emptyIndex;
  // The candidate cuts of the leaf under test, and the halves of its best cut.
  CandidateCuts candidates;
  KeptHalves kept;
  // The working space of the cut under valuation, which takes the place of the kept halves when it wins.
  DistortionHalves trialHalves;
};

// What a classifier radio group supplies: for item 0..3 the category's number of values, character-to-code
// table, per-event values and prior; for no item (-1) the level 255 and the placeholders. Only a category's
// values can be counted: with no item a cut is never counted into histograms, whatever the training.
struct ClassifierTables {
  std::uint16_t level;
  const TcharByte& Hash;
  const TcharList& response;
  const TdbArr& Pb;
  bool countable;
};
// The tables of item (-1..3); RangeError for another item.
ClassifierTables classifierTables(DivisionContext& ctx, int item);
// Whether a cut counts the categories of the node and its halves: with the feature-choice "Training"
// supervised and a countable classifier.
bool countsCategories(const DivisionContext& ctx, const ClassifierTables& classifier);

// Cuts sbl[lb0..hb0] (n events of a node) at value vim of component m into wbl: the first half into
// wbl[lb0..hb1], the second into wbl[lb2..hb0], k1 and k2 events. With the feature-choice "Training"
// supervised and a countable classifier, nodeHist, tempHist1 and tempHist2 count the node and the halves.
// The balance of the cut is checked (error56, error57, error31; an error inside the loop is reported by
// error39 first), and processing goes on. Lets the message queue run once.
void CARTsetDivider(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0,
                    std::uint16_t m, std::int64_t& hb1, std::int64_t& lb2, std::uint32_t& k1,
                    std::uint32_t& k2, THist& nodeHist, const ClassifierTables& classifier, double vim,
                    std::string_view callChain);

// The cut of CARTsetDivider without the message queue, the counting and the checks: the events of
// sbl[lb0..hb0] (at most n) into wbl at value vim of component m, the first half ending at hb1. The candidate
// search has counted and checked the cut already when it cuts a candidate to value it. Given exact units for
// the leaf's values, the cut on the kernels' threads also sums its halves exactly into sum1 and sum2 (the
// components in use): true when it did.
bool cutAtValue(DivisionContext& ctx, std::uint32_t n, std::int64_t lb0, std::int64_t hb0, std::uint32_t m,
                double vim, std::int64_t& hb1, const ExactUnits* exact = nullptr, TmeanVector* sum1 = nullptr,
                TmeanVector* sum2 = nullptr);

// Counts the cut of sbl[lb..hb] at value vim of component m without moving events: every event into
// nodeHist, and into tempHist1 (k1) when vim >= its value, else into tempHist2 (k2). Counts that do not
// add up to n are reported by error31. The component may be any component of the vectors. Lets the message
// queue run once.
void Histograms(DivisionContext& ctx, std::uint32_t n, std::int64_t lb, std::int64_t hb, std::uint32_t m,
                std::uint32_t& k1, std::uint32_t& k2, THist& nodeHist, const TcharByte& Hash,
                const TcharList& response, double vim, std::uint16_t featureLevelNbr,
                std::string_view callChain);

// A cut of node nodeAddr (n events in lb0..hb0) as the criteria value it: halves of k1 and k2 events ending
// and starting at the division results' hb1glob and lb2glob in list bl, counted in tempHist1 and tempHist2
// with the tables of the classifier radio group.
TDivision cutDivision(DivisionContext& ctx, std::uint32_t nodeAddr, std::uint32_t n, std::int64_t lb0,
                      std::int64_t hb0, std::uint32_t k1, std::uint32_t k2, const ClassifierTables& tables,
                      const RadioGroup& classifier, const TlwArr& bl);

// The final cut of leaf distMaxNodeAddr, whose events are sbl[lb0..hb0], at component ComponentNbr (made by
// CARTsetDivider, or taken from the work list where the search's valuation left it): the cut orders the
// leaf's events in sbl, and v1, v2 and the mean distances are the halves' centroids and mean
// distances about them. The division's pass count (iterNbr) is 0. An empty half or a count that does not
// balance is reported (error27, error39) and processing goes on. Writes the progress line ("trialCD").
void CARTbestDivision(DivisionContext& ctx, std::uint16_t ComponentNbr, TmeanVector& v1, TmeanVector& v2,
                      std::uint32_t distMaxNodeAddr, std::int64_t lb0, std::int64_t hb0,
                      long double& meanDistance1, long double& meanDistance2, std::uint32_t& k1,
                      std::uint32_t& k2, THist& nodeHist, std::string_view callChain);

} // namespace tesmar::engine
