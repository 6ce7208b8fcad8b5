#include "kept_distances.hpp"

#include <algorithm>

#include "division_kernels.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {

long double distanceSumKept(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                            std::size_t n, KeptDistances& kept) {
  if (n > keptDistancesLimit) {
    forgetDistances(kept);
    return distanceSum(ctx, v, events, n);
  }
  kept.rows = nullptr;
  kept.distances.resize(n);
  const long double sum = distanceSum(ctx, v, events, n, kept.distances.data());
  kept.rows = ctx.store.vectList.data();
  kept.components = ctx.measures.featureComponents;
  kept.centroid = v;
  kept.events.assign(events, events + n);
  return sum;
}

const long double* keptDistancesOf(const MeasuresContext& ctx, const KeptDistances& kept,
                                   const TmeanVector& v, const std::uint32_t* events, std::size_t n) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  if (!kept.rows || kept.rows != ctx.store.vectList.data() || kept.components != components ||
      kept.events.size() != n || kept.distances.size() != n)
    return nullptr;
  for (std::uint32_t c : components)
    if (c >= v.size() || c >= kept.centroid.size() || kept.centroid[c] != v[c])
      return nullptr;
  if (!std::equal(events, events + n, kept.events.begin()))
    return nullptr;
  return kept.distances.data();
}

void forgetDistances(KeptDistances& kept) {
  kept = KeptDistances{};
}

} // namespace tesmar::engine
