#pragma once
// The distributions of the quality measures over the values of each categorical variable: per variable the
// work sums of the node being measured, the distance sums of every node, the per-step sums over the leaves,
// the control sums, and one result row per step for distortion, information radius, recognition error and
// leaf counts. Variable k's arrays have cathNbr(k) + 1 columns, one per value code 0..n.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/events/event_store.hpp"
#include "row_table.hpp"

namespace tesmar::run {

// [step][value code], stored as 32-bit reals.
using TresultsDistr = RowTable<float>;
// [node][value code]: the summed distances of a node's events of each value to the node's centroid.
using TcathDistortLeafDistribArr = RowTable<long double>;
// [value code] counts.
using TSumCathRecErrDistr = std::vector<std::uint32_t>;
using TCathNodesDistr = std::vector<std::uint32_t>;

struct CathDistributions {
  engine::TmeanVector DistortDistr;                 // work sums of the node being measured
  TcathDistortLeafDistribArr DistortLeafDistribArr; // per node
  engine::TdbArr sumDistortDistr;                   // this step: distance sums over the leaves
  engine::TdbArr sumIRdistr;                        // this step: information-radius terms over the leaves
  TSumCathRecErrDistr SumRecErrDistr; // this step: errors of the leaves whose majority value is v
  TCathNodesDistr NodesDistr;         // this step: leaves whose majority value is v
  long double controlDistortDistr = 0;
  double RecErrControlSum = 0;
  double IRControlSum = 0;
  TresultsDistr DistortDistrRes;
  TresultsDistr IRDistrRes;
  TresultsDistr RecErrDistrRes;
  TresultsDistr NodeDistrRes;
};

struct Distributions {
  std::array<CathDistributions, engine::cathVariables> caths;

  CathDistributions& cath(int k) { return caths[engine::cathIndex(k)]; }
  const CathDistributions& cath(int k) const { return caths[engine::cathIndex(k)]; }
};

} // namespace tesmar::run
