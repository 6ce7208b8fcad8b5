#include "division_kernels.hpp"

#include <algorithm>
#include <atomic>

#include "distances.hpp"
#include "errors/catalogue.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {
namespace {

constexpr std::size_t distanceWork = 4;

// Every event of a piece goes to the first set; false at an event beyond the list.
bool allFirst(const FloatMatrix& list, const std::uint32_t* events, std::size_t n, Side* sides) {
  for (std::size_t i = 0; i < n; ++i) {
    if (events[i] >= list.rows())
      return false;
    sides[i] = Side::first;
  }
  return true;
}

// The distances from v to the events e[0..count) into d, each as the distance function gives it: a sum of
// squares is never negative (squares of reals summed from 0), so no distance needs the report of one.
void distancesTo(const FloatMatrix& list, const std::vector<std::uint32_t>& components, const TmeanVector& v,
                 const std::uint32_t* e, std::size_t count, long double* d) {
  const auto row = [&](std::size_t i) { return list.data() + std::size_t(e[i]) * list.cols(); };
  // The rows lie all over the event list: those of the events some way ahead are asked for before their turn.
  constexpr std::size_t ahead = 16;
  const std::uint32_t first = components.empty() ? 0 : components.front();
  const std::uint32_t last = components.empty() ? 0 : components.back();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    for (std::size_t j = i + ahead; j < i + ahead + 4 && j < count; ++j) {
      __builtin_prefetch(row(j) + first);
      __builtin_prefetch(row(j) + last);
    }
    const float* const rows[4] = {row(i), row(i + 1), row(i + 2), row(i + 3)};
    long double sums[4];
    squaredDistances4(components, v.data(), rows, sums);
    for (std::size_t j = 0; j < 4; ++j)
      d[i + j] = distanceOf(sums[j]);
  }
  for (; i < count; ++i)
    d[i] = distanceOf(squaredDistance(components, v.data(), row(i)));
}

} // namespace

void accumulateEvents(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n, TmeanVector& sum) {
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(ctx.measures.featureComponents, std::min(sum.size(), list.cols()));
  OrderedSplit job;
  job.events = events;
  job.n = n;
  job.classify = [&](const std::uint32_t* e, std::size_t count, Side* sides, long double*, long double*) {
    return allFirst(list, e, count, sides);
  };
  job.sums1 = &sum;
  if (!orderedSplit(ctx, job).complete)
    throw RangeError();
}

long double distanceSum(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events,
                        std::size_t n, long double* each) {
  long double sum = 0;
  long double none = 0;
  halvesDistanceSums(ctx, v, v, events, n, n, sum, none, each);
  return sum;
}

namespace {

// The sides of the events e[0..count), which lie at events[at..] of a list whose first k1 events are the
// first half and the rest the second; the count of the first half's among them. False at an event beyond the
// list.
bool sidesOfHalves(const FloatMatrix& list, const std::uint32_t* e, std::size_t at, std::size_t count,
                   std::size_t k1, Side* sides, std::size_t& first) {
  first = std::min(count, k1 - std::min(k1, at));
  if (!allFirst(list, e, count, sides))
    return false;
  std::fill(sides + first, sides + count, Side::second);
  return true;
}

} // namespace

bool accumulateHalves(MeasuresContext& ctx, const std::uint32_t* events, std::size_t k1, std::size_t n,
                      TmeanVector& sum1, TmeanVector& sum2) {
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(ctx.measures.featureComponents, std::min({sum1.size(), sum2.size(), list.cols()}));
  OrderedSplit job;
  job.events = events;
  job.n = n;
  job.classify = [&](const std::uint32_t* e, std::size_t count, Side* sides, long double*, long double*) {
    std::size_t first = 0;
    return sidesOfHalves(list, e, std::size_t(e - events), count, k1, sides, first);
  };
  job.sums1 = &sum1;
  job.sums2 = &sum2;
  return orderedSplit(ctx, job).complete;
}

void halvesDistanceSums(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2,
                        const std::uint32_t* events, std::size_t k1, std::size_t n, long double& sum1,
                        long double& sum2, long double* each1, long double* each2) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min({v1.size(), v2.size(), list.cols()}));
  OrderedSplit job;
  job.events = events;
  job.n = n;
  job.classify = [&](const std::uint32_t* e, std::size_t count, Side* sides, long double* d1,
                     long double* d2) {
    const std::size_t at = std::size_t(e - events);
    std::size_t first = 0;
    if (!sidesOfHalves(list, e, at, count, k1, sides, first))
      return false;
    distancesTo(list, components, v1, e, first, d1);
    distancesTo(list, components, v2, e + first, count - first, d2 + first);
    if (each1)
      std::copy_n(d1, first, each1 + at);
    if (each2 && count > first)
      std::copy_n(d2 + first, count - first, each2 + (at + first - k1));
    return true;
  };
  job.distances = true;
  // An exact distance takes, per component, the 80-bit difference, its rounding to a 64-bit real, the square
  // and the sum: some four values summed in order, in the work that decides how many threads share the pass.
  job.judgeWork = distanceWork * components.size();
  const SplitOutcome outcome = orderedSplit(ctx, job);
  if (!outcome.complete)
    throw RangeError();
  sum1 = outcome.distances1;
  sum2 = outcome.distances2;
}

bool eventDistances(MeasuresContext& ctx, const TmeanVector& v, const std::uint32_t* events, std::size_t n,
                    long double* distances) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min(v.size(), list.cols()));
  const std::size_t m = std::max<std::size_t>(components.size(), 1);
  std::atomic<bool> beyond{false};
  parallelPieces(ctx.kernels.pool, n, std::max<std::size_t>(sharedWork / m, 64),
                 n * m >= sharedWork ? ctx.kernels.threads : 1, [&](std::size_t begin, std::size_t end) {
                   for (std::size_t i = begin; i < end; ++i)
                     if (events[i] >= list.rows()) {
                       beyond = true;
                       return;
                     }
                   distancesTo(list, components, v, events + begin, end - begin, distances + begin);
                 });
  return !beyond;
}

long double negativeSumOfSquares(MeasuresContext& ctx, long double sum) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  errors::error29(ctx, double(sum), std::uint16_t(components.empty() ? 0 : components.back()));
  return 0;
}

} // namespace tesmar::engine
