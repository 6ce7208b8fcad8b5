/*
 * Keeps the distances of one summing pass and gives them back only for the same events in the same
 * order, event list, components and centroid. distanceSumKept fills the record; keptDistancesOf
 * checks it through sameEvents and answers a mismatch with nullptr.
 */
#include "kept_distances.hpp"

#include <algorithm>

#include "division_kernels.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {

void noteEventsRead(const MeasuresContext& ctx, EventsRead& read, const std::uint32_t* events,
                    std::size_t n) {
  const FloatMatrix& list = ctx.store.vectList;
  read.rows = list.data();
  read.rowCount = list.rows();
  read.cols = list.cols();
  read.components = ctx.measures.featureComponents;
  read.events.assign(events, events + n);
}

bool sameEvents(const MeasuresContext& ctx, const EventsRead& read, const std::uint32_t* events,
                std::size_t n) {
  // The list is known by its address and shape, not its values, so a record must be forgotten once
  // values change in place.
  const FloatMatrix& list = ctx.store.vectList;
  return read.rows && read.rows == list.data() && read.rowCount == list.rows() && read.cols == list.cols() &&
         read.components == ctx.measures.featureComponents && read.events.size() == n &&
         std::equal(events, events + n, read.events.begin());
}

long double distanceSumKept(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                            std::size_t n, KeptDistances& kept) {
  // A range of 4194304 events is still kept, one of 4194305 is not.
  if (!ctx.kernels.keepDistances || n > keptDistancesLimit) {
    forgetDistances(kept);
    return distanceSum(ctx, v, events, n);
  }
  // Null rows make sameEvents fail: if distanceSum throws midway, the partly overwritten distances
  // cannot pass for those of the earlier events.
  kept.read.rows = nullptr;
  kept.distances.resize(n);
  const long double sum = distanceSum(ctx, v, events, n, kept.distances.data());
  noteEventsRead(ctx, kept.read, events, n);
  kept.centroid = v;
  return sum;
}

const long double* keptDistancesOf(const MeasuresContext& ctx, const KeptDistances& kept,
                                   const TmeanVector& v, const std::uint32_t* events, std::size_t n) {
  if (kept.distances.size() != n || !sameEvents(ctx, kept.read, events, n))
    return nullptr;
  // A NaN coordinate equals nothing, itself included, and so gives nullptr.
  for (std::uint32_t c : ctx.measures.featureComponents)
    if (c >= v.size() || c >= kept.centroid.size() || kept.centroid[c] != v[c])
      return nullptr;
  return kept.distances.data();
}

void forgetDistances(KeptDistances& kept) {
  kept = KeptDistances{};
}

} // namespace tesmar::engine
