/*
 * Computes Euclidean distances over the feature components in use, information-radius sums of
 * histograms, and centroids with distance sums for ranges of events. The distances and centroids
 * read the component list in ctx.measures, so refreshFeatureComponents has to run before them, as
 * bindEuclidDist makes it do. CentroDistance sums the components, divides by the count and then
 * makes a second pass for the distances. CentroDistanceOfHalves does the same for two adjoining
 * ranges together, or returns false when the caller has to use CentroDistance for each.
 */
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

// Components are pushed in ascending order, so back() is the largest; checkComponents relies on
// this to check the whole list with one comparison.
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
  // The const row() raises RangeError for an event outside the list and, unlike the writable one,
  // does not mark the row as written.
  std::span<const float> row = std::as_const(ctx.store.vectList).row(e);
  checkComponents(components, std::min(v.size(), row.size()));
  return finishDistance(ctx, squaredDistance(components, v.data(), row.data()));
}

long double IRadius(double pk, double pqkm) {
  const long double p = pk;
  const long double q = pqkm;
  const long double m = (p + q) / 2;
  // A zero share adds nothing and skips the logarithm, since 0 times log 0 would give NaN. With p
  // = 1 and q = 0, m is 0.5 and the result is ln 2, about 0.693; equal shares give 0.
  const long double qTerm = q > 0 ? q * std::log(q / m) : 0;
  return qTerm + (p > 0 ? p * std::log(p / m) : 0);
}

long double IRsum(std::uint32_t n, const THist& hist, std::uint32_t level, const TdbArr& Pb,
                  std::span<double> terms) {
  if (hist.size() <= level || Pb.size() <= level)
    throw RangeError();
  // Codes run from 0 to level inclusive, so terms needs level + 1 entries; a shorter span gets no
  // terms at all, and the sum is still returned.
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
  // The binding, the components and the positions are checked before vi is cleared, so a failed
  // check leaves vi as it was.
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
    // An empty range is reported and divided by 1 instead of 0, so vi stays zero and the distance
    // sum is 0.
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
  // Neither the plain forms nor an empty range fills kept, so distances from an earlier centroid
  // have to be dropped here.
  if (kept && (plain || hb < lb))
    forgetDistances(*kept);
  sumDist = sum;
}

bool CentroDistanceOfHalves(MeasuresContext& ctx, std::int64_t lb0, std::int64_t hb1, std::int64_t hb0,
                            const TlwArr& bl, TmeanVector& v1, TmeanVector& v2, long double& sum1,
                            long double& sum2, KeptDistances& kept1, KeptDistances& kept2, bool summed) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  // What CentroDistance would stop at is left to it.
  if (ctx.kernels.plainForms || hb1 < lb0 || hb0 <= hb1 || lb0 < 0 || std::uint64_t(hb0) >= bl.size() ||
      !ctx.measures.dist ||
      (!components.empty() &&
       components.back() >= std::min({v1.size(), v2.size(), ctx.store.vectList.cols()})))
    return false;
  const std::uint32_t* events = &bl[std::size_t(lb0)];
  // For lb0 = 10, hb1 = 13 and hb0 = 19, k1 is 4 and n is 10: the second half is the 6 events from
  // events + 4 on.
  const std::size_t k1 = std::size_t(hb1 - lb0 + 1);
  const std::size_t n = std::size_t(hb0 - lb0 + 1);
  if (!summed) {
    for (std::uint32_t c : components)
      v1[c] = v2[c] = 0;
    // Giving up here is still possible because only v1 and v2 have changed; both kept records are
    // untouched until the loop below.
    if (!accumulateHalves(ctx, events, k1, n, v1, v2))
      return false;
  }
  for (std::uint32_t c : components) {
    v1[c] /= std::int64_t(k1);
    v2[c] /= std::int64_t(n - k1);
  }
  // Each half's distances are kept as distanceSumKept keeps them.
  long double* each[2] = {};
  KeptDistances* kept[2] = {&kept1, &kept2};
  const std::size_t counts[2] = {k1, n - k1};
  for (int h = 0; h < 2; ++h) {
    if (!ctx.kernels.keepDistances || counts[h] > keptDistancesLimit) {
      forgetDistances(*kept[h]);
      continue;
    }
    // The note of the earlier reading is cleared before its distances are overwritten, and
    // noteEventsRead is called only once the new sums are complete.
    kept[h]->read.rows = nullptr;
    kept[h]->distances.resize(counts[h]);
    each[h] = kept[h]->distances.data();
  }
  halvesDistanceSums(ctx, v1, v2, events, k1, n, sum1, sum2, each[0], each[1]);
  for (int h = 0; h < 2; ++h)
    if (each[h]) {
      noteEventsRead(ctx, kept[h]->read, events + (h == 0 ? 0 : k1), counts[h]);
      kept[h]->centroid = h == 0 ? v1 : v2;
    }
  return true;
}

} // namespace tesmar::engine
