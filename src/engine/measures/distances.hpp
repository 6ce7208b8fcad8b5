#pragma once
// The measures with which the engine compares events: the Euclidean distance over the feature components,
// the divergence term of the information radius, the information radius of a histogram, and the centroid
// and distance sum of a range of events.
//
// The numbers follow one extended-precision model: sums run in the 80-bit real, a value the
// program keeps as a 64-bit real is rounded once where it is stored, events are summed in list order,
// components in ascending order and value codes from 0 up. Floating-point exceptions stay masked, so NaN and
// infinities flow on: a NaN compares false everywhere.
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

struct KeptDistances; // kept_distances.hpp

// The procedure variable dist; its only implementation is EuclidDist.
using TDist = long double (*)(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2);

// The measure of a run: the distance the run binds and the feature components it is taken over.
struct Measures {
  TDist dist = nullptr;
  std::vector<std::uint32_t> featureComponents; // members of featureMegaSet in 0..nc, ascending
};

// The natural logarithm of 2, which turns the information radius from nats into bits.
inline const long double ln2 = std::log(2.0L);

// The components in use, ascending: the members of featureMegaSet in 0..nc. The list stands for the set in
// every distance and centroid, so whatever changes the set during a run computes it again.
void refreshFeatureComponents(MeasuresContext& ctx);
// The run's binding: dist := EuclidDist with the components in use computed once for the run.
void bindEuclidDist(MeasuresContext& ctx);
// dist(v1, v2); RunError when dist is not bound.
long double callDist(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2);

// The sum of squares of the distance between a and b over the components. Each difference is formed in 80
// bits and rounded to a 64-bit real before it is squared; the squares are summed in 80 bits.
template <class A, class B>
long double squaredDistance(std::span<const std::uint32_t> components, const A* a, const B* b) {
  long double sum = 0;
  for (std::uint32_t c : components) {
    const long double diff = static_cast<long double>(a[c]) - static_cast<long double>(b[c]);
    const long double rounded = static_cast<double>(diff);
    sum += rounded * rounded;
  }
  return sum;
}

// The same sum of squares with b's values gathered: b[k stride] is the value of component components[k].
template <class A>
long double squaredDistanceGathered(std::span<const std::uint32_t> components, const A* a, const float* b,
                                    std::size_t stride) {
  long double sum = 0;
  for (std::size_t k = 0; k < components.size(); ++k) {
    const long double diff =
        static_cast<long double>(a[components[k]]) - static_cast<long double>(b[k * stride]);
    const long double rounded = static_cast<double>(diff);
    sum += rounded * rounded;
  }
  return sum;
}

// squaredDistance of four rows at once, each summed exactly as squaredDistance sums it: the four sums are
// independent chains side by side, which keeps the 80-bit adder busy. Row j's value of the k-th component
// in use (component c) is rows[j][c] or, for gathered values, rows[j][k stride].
template <class A>
void squaredDistances4(std::span<const std::uint32_t> components, const A* a, const float* const rows[4],
                       long double sums[4], std::size_t gatheredStride = 0) {
  long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (std::size_t k = 0; k < components.size(); ++k) {
    const std::uint32_t c = components[k];
    const std::size_t at = gatheredStride ? k * gatheredStride : c;
    const long double v = static_cast<long double>(a[c]);
    const long double r0 = static_cast<double>(v - static_cast<long double>(rows[0][at]));
    const long double r1 = static_cast<double>(v - static_cast<long double>(rows[1][at]));
    const long double r2 = static_cast<double>(v - static_cast<long double>(rows[2][at]));
    const long double r3 = static_cast<double>(v - static_cast<long double>(rows[3][at]));
    s0 += r0 * r0;
    s1 += r1 * r1;
    s2 += r2 * r2;
    s3 += r3 * r3;
  }
  sums[0] = s0;
  sums[1] = s1;
  sums[2] = s2;
  sums[3] = s3;
}

// The distance of a sum of squares: its square root, or the sum itself when it is negative, which the callers
// report.
inline long double distanceOf(long double sumOfSquares) {
  return sumOfSquares < 0 ? sumOfSquares : std::sqrt(sumOfSquares);
}

// Every component in use must exist in a vector of entries components (RangeError).
inline void checkComponents(std::span<const std::uint32_t> components, std::size_t entries) {
  if (!components.empty() && components.back() >= entries)
    throw RangeError();
}

long double EuclidDist(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2);
// The distance from v to event e of vectList: EuclidDist of v and the event's vector taken as 80-bit reals
// (which is exact), without building that vector.
long double EuclidDistToEvent(MeasuresContext& ctx, const TmeanVector& v, std::uint32_t e);

// The divergence term of one value code between the node's share pk and the prior's pqkm, natural logarithm:
// the sum of the terms over all codes is twice the Jensen-Shannon divergence.
long double IRadius(double pk, double pqkm);

// The information radius in nats of the counts hist[0..level] of n events against the prior Pb: the sum of
// the divergence terms of the codes, each share count / n rounded to a 64-bit real. The term of code c also
// goes to terms[c] when terms has room for every code.
long double IRsum(std::uint32_t n, const THist& hist, std::uint32_t level, const TdbArr& Pb,
                  std::span<double> terms = {});

// The information radius in bits of nodeHist counted against n events, over codes 0..featureLevelNbr.
long double NodeTrialIRProcessing(std::uint32_t n, const THist& nodeHist, std::uint8_t featureLevelNbr,
                                  const TdbArr& Pb);

// The centroid vi of the events bl[lb..hb] on the feature components and their distance sum about it. A range
// that ends before it starts is reported (error52, "hb, lb") and counted as one event. Positions are signed,
// so that such a range at position 0 cannot wrap round. With kept, each event's distance is kept there for
// a later pass by the faster forms (kept_distances.hpp), and kept is emptied otherwise.
void CentroDistance(MeasuresContext& ctx, std::int64_t lb, std::int64_t hb, const TlwArr& bl, TmeanVector& vi,
                    long double& sumDist, KeptDistances* kept = nullptr);

// CentroDistance of both halves of a cut, number for number: bl[lb0..hb1] into v1, sum1 and kept1, and
// bl[hb1 + 1..hb0] into v2, sum2 and kept2 (v1 and v2 sized as CentroDistance's vi), with one pass for both
// halves' centroids and one for both distance sums, each half's sums still in its own list order. With
// summed, v1 and v2 hold the halves' component sums already, as their chains would give them (the cut took
// them exactly), and no pass sums them. False, with v1 and v2 unspecified and nothing else changed, where the
// two calls must be made instead: the plain forms, an empty half, an event beyond the event list.
bool CentroDistanceOfHalves(MeasuresContext& ctx, std::int64_t lb0, std::int64_t hb1, std::int64_t hb0,
                            const TlwArr& bl, TmeanVector& v1, TmeanVector& v2, long double& sum1,
                            long double& sum2, KeptDistances& kept1, KeptDistances& kept2,
                            bool summed = false);

} // namespace tesmar::engine
