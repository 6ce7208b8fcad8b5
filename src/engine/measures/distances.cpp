#include "distances.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "division_kernels.hpp"
#include "engine/events/procedure_variables.hpp"
#include "errors/catalogue.hpp"
#include "kept_distances.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {
namespace {

long double finishDistance(MeasuresContext& ctx, long double sum) {
  return checkedDistance(ctx, distanceOf(sum));
}

} // namespace

void refreshFeatureComponents(MeasuresContext& ctx) {
  std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  components.clear();
  for (std::int64_t c = 0; c <= ctx.store.nc; ++c)
    if (sets::inMegaSet(std::uint32_t(c), ctx.sets.featureMegaSet))
      components.push_back(std::uint32_t(c));
}

void bindEuclidDist(MeasuresContext& ctx) {
  refreshFeatureComponents(ctx);
  ctx.measures.dist = EuclidDist;
}

long double callDist(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2) {
  return bound(ctx.measures.dist, "dist")(ctx, v1, v2);
}

long double EuclidDist(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  checkComponents(components, std::min(v1.size(), v2.size()));
  return finishDistance(ctx, squaredDistance(components, v1.data(), v2.data()));
}

long double EuclidDistToEvent(MeasuresContext& ctx, const TmeanVector& v, std::uint32_t e) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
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

long double IRsum(std::uint32_t n, const THist& hist, std::uint32_t level, const TdbArr& Pb,
                  std::span<double> terms) {
  if (hist.size() <= level || Pb.size() <= level)
    throw RangeError();
  const bool keepTerms = terms.size() > level;
  long double sum = 0;
  for (std::size_t c = 0; c <= level; ++c) {
    const double p = static_cast<double>(static_cast<long double>(hist[c]) / n);
    const long double t = IRadius(p, Pb[c]);
    sum += t;
    if (keepTerms)
      terms[c] = static_cast<double>(t);
  }
  return sum;
}

long double NodeTrialIRProcessing(std::uint32_t n, const THist& nodeHist, std::uint8_t featureLevelNbr,
                                  const TdbArr& Pb) {
  return IRsum(n, nodeHist, featureLevelNbr, Pb) / ln2;
}

void CentroDistance(MeasuresContext& ctx, std::int64_t lb, std::int64_t hb, const TlwArr& bl, TmeanVector& vi,
                    long double& sumDist, KeptDistances* kept) {
  bound(ctx.measures.dist, "dist");
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min(vi.size(), list.cols()));
  checkPositions(bl, lb, hb);

  for (std::uint32_t c : components)
    vi[c] = 0;
  const bool plain = ctx.kernels.plainForms;
  if (lb <= hb) {
    if (plain)
      for (std::int64_t i = lb; i <= hb; ++i) {
        std::span<const float> row = std::as_const(list).row(bl[std::size_t(i)]);
        for (std::uint32_t c : components)
          vi[c] += row[c];
      }
    else
      accumulateEvents(ctx, &bl[std::size_t(lb)], std::size_t(hb - lb + 1), vi);
  }
  std::int64_t count = hb - lb + 1;
  if (hb < lb) {
    errors::error52(ctx, "hb, lb", std::uint32_t(hb), std::uint32_t(lb));
    count = 1;
  }
  for (std::uint32_t c : components)
    vi[c] /= count;
  long double sum = 0;
  if (plain)
    for (std::int64_t i = lb; i <= hb; ++i)
      sum += EuclidDistToEvent(ctx, vi, bl[std::size_t(i)]);
  else if (lb <= hb && kept)
    sum = distanceSumKept(ctx, vi, &bl[std::size_t(lb)], std::size_t(hb - lb + 1), *kept);
  else if (lb <= hb)
    sum = distanceSum(ctx, vi, &bl[std::size_t(lb)], std::size_t(hb - lb + 1));
  if (kept && (plain || hb < lb))
    forgetDistances(*kept);
  sumDist = sum;
}

} // namespace tesmar::engine
