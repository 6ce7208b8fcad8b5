#include "distances.hpp"

#include <algorithm>
#include <cmath>

#include "division_kernels.hpp"
#include "engine/events/procedure_variables.hpp"
#include "engine/memory/engine_context.hpp"
#include "errors/catalogue.hpp"

namespace tesmar::engine {
namespace {

long double finishDistance(EngineContext& ctx, long double sum) {
  return checkedDistance(ctx, distanceOf(sum));
}

} // namespace

void refreshFeatureComponents(EngineContext& ctx) {
  std::vector<std::uint32_t>& components = ctx.tree.featureComponents;
  components.clear();
  for (std::int64_t c = 0; c <= ctx.store.nc; ++c)
    if (sets::inMegaSet(std::uint32_t(c), ctx.sets.featureMegaSet))
      components.push_back(std::uint32_t(c));
}

void bindEuclidDist(EngineContext& ctx) {
  refreshFeatureComponents(ctx);
  ctx.tree.dist = EuclidDist;
}

long double callDist(EngineContext& ctx, const TmeanVector& v1, const TmeanVector& v2) {
  return bound(ctx.tree.dist, "dist")(ctx, v1, v2);
}

long double EuclidDist(EngineContext& ctx, const TmeanVector& v1, const TmeanVector& v2) {
  const std::vector<std::uint32_t>& components = ctx.tree.featureComponents;
  checkComponents(components, std::min(v1.size(), v2.size()));
  return finishDistance(ctx, squaredDistance(components, v1.data(), v2.data()));
}

long double EuclidDistToEvent(EngineContext& ctx, const TmeanVector& v, std::uint32_t e) {
  const std::vector<std::uint32_t>& components = ctx.tree.featureComponents;
  std::span<const float> row = std::as_const(ctx.store.vectList).row(e);
  checkComponents(components, std::min(v.size(), row.size()));
  return finishDistance(ctx, squaredDistance(components, v.data(), row.data()));
}

long double IRadius(double pk, double pqkm) {
  const long double p = pk;
  const long double q = pqkm;
  const long double m = (p + q) / 2;
  const long double qTerm = q > 0 ? q * std::log(q / m) : 0;
  return qTerm + (p > 0 ? p * std::log(p / m) : 0);
}

long double NodeTrialIRProcessing(EngineContext& ctx, std::uint32_t n, const THist& nodeHist,
                                  std::uint8_t featureLevelNbr, const TdbArr& Pb) {
  if (nodeHist.size() <= featureLevelNbr || Pb.size() <= featureLevelNbr)
    throw RangeError();
  long double sum = 0;
  for (std::size_t c = 0; c <= featureLevelNbr; ++c) {
    const double p = static_cast<double>(static_cast<long double>(nodeHist[c]) / n);
    sum += IRadius(p, Pb[c]);
  }
  return sum / ctx.tree.ln2;
}

void CentroDistance(EngineContext& ctx, std::int64_t lb, std::int64_t hb, const TlwArr& bl, TmeanVector& vi,
                    long double& sumDist) {
  bound(ctx.tree.dist, "dist");
  const std::vector<std::uint32_t>& components = ctx.tree.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min(vi.size(), list.cols()));
  checkPositions(bl, lb, hb);

  for (std::uint32_t c : components)
    vi[c] = 0;
  if (lb <= hb)
    accumulateEvents(ctx, &bl[std::size_t(lb)], 1, std::size_t(hb - lb + 1), vi);
  std::int64_t count = hb - lb + 1;
  if (hb < lb) {
    errors::error52(ctx, "hb, lb", std::uint32_t(hb), std::uint32_t(lb));
    count = 1;
  }
  for (std::uint32_t c : components)
    vi[c] /= count;
  // The distances of a block of events are computed together (on several threads when that pays), then
  // summed in list order.
  const TmeanVector* centroid[] = {&vi};
  std::vector<long double>& distances = ctx.division.distances;
  distances.resize(std::size_t(std::clamp<std::int64_t>(hb - lb + 1, 0, distanceBlock)));
  long double sum = 0;
  for (std::int64_t start = lb; start <= hb; start += std::int64_t(distances.size())) {
    const std::size_t n = std::size_t(std::min<std::int64_t>(std::int64_t(distances.size()), hb - start + 1));
    eventDistances(ctx, centroid, &bl[std::size_t(start)], n, distances.data());
    for (std::size_t j = 0; j < n; ++j)
      sum += checkedDistance(ctx, distances[j]);
  }
  sumDist = sum;
}

} // namespace tesmar::engine
