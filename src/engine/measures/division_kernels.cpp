#include "division_kernels.hpp"

#include <algorithm>
#include <vector>

#include "distances.hpp"
#include "errors/catalogue.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {
namespace {

// Runs body(event row, i) for the events events[begin..end) of the list; an event beyond it raises
// RangeError.
template <class Body>
void forEventRows(const FloatMatrix& list, const std::uint32_t* events, std::size_t begin, std::size_t end,
                  Body&& body) {
  const float* rows = list.data();
  const std::size_t cols = list.cols();
  for (std::size_t i = begin; i < end; ++i) {
    if (events[i] >= list.rows())
      throw RangeError();
    body(rows + std::size_t(events[i]) * cols, i);
  }
}

std::size_t distanceGrain(const std::vector<std::uint32_t>& components) {
  return std::max<std::size_t>(1, sharedWork / std::max<std::size_t>(components.size(), 1));
}

} // namespace

void eventDistances(MeasuresContext& ctx, std::span<const TmeanVector* const> centroids,
                    const std::uint32_t* events, std::size_t n, long double* out) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  for (const TmeanVector* v : centroids)
    checkComponents(components, std::min(v->size(), list.cols()));
  parallelPieces(ctx.kernels.pool, n, distanceGrain(components), ctx.kernels.threads,
                 [&](std::size_t begin, std::size_t end) {
                   forEventRows(list, events, begin, end, [&](const float* row, std::size_t i) {
                     for (std::size_t j = 0; j < centroids.size(); ++j)
                       out[j * n + i] = distanceOf(squaredDistance(components, centroids[j]->data(), row));
                   });
                 });
}

void nearerCentroids(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2,
                     const std::uint32_t* events, std::size_t n, long double* out, Nearer* nearer) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min({v1.size(), v2.size(), list.cols()}));
  parallelPieces(ctx.kernels.pool, n, distanceGrain(components), ctx.kernels.threads,
                 [&](std::size_t begin, std::size_t end) {
                   forEventRows(list, events, begin, end, [&](const float* row, std::size_t i) {
                     const long double d1 = distanceOf(squaredDistance(components, v1.data(), row));
                     const long double d2 = distanceOf(squaredDistance(components, v2.data(), row));
                     out[i] = d1;
                     out[n + i] = d2;
                     if (d1 < 0 || d2 < 0)
                       nearer[i] = Nearer::notDistances;
                     else
                       nearer[i] = d1 < d2 ? Nearer::first : d1 > d2 ? Nearer::second : Nearer::equal;
                   });
                 });
}

void accumulateEvents(MeasuresContext& ctx, const std::uint32_t* events, std::ptrdiff_t step, std::size_t n,
                      TmeanVector& sum) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min(sum.size(), list.cols()));
  for (std::size_t i = 0; i < n; ++i)
    if (events[std::ptrdiff_t(i) * step] >= list.rows())
      throw RangeError();
  const float* rows = list.data();
  const std::size_t cols = list.cols();
  const unsigned threads = n * components.size() >= sharedWork ? ctx.kernels.threads : 1;
  // Two components at a time, so that two sums grow side by side.
  const std::size_t pairs = (components.size() + 1) / 2;
  parallelPieces(ctx.kernels.pool, pairs, 1, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) {
      const std::uint32_t c0 = components[2 * p];
      const std::uint32_t c1 = 2 * p + 1 < components.size() ? components[2 * p + 1] : c0;
      long double a0 = sum[c0];
      long double a1 = sum[c1];
      const std::uint32_t* e = events;
      for (std::size_t i = 0; i < n; ++i, e += step) {
        const float* row = rows + std::size_t(*e) * cols;
        a0 += row[c0];
        a1 += row[c1];
      }
      sum[c0] = a0;
      if (c1 != c0)
        sum[c1] = a1;
    }
  });
}

long double negativeSumOfSquares(MeasuresContext& ctx, long double sum) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  errors::error29(ctx, double(sum), std::uint16_t(components.empty() ? 0 : components.back()));
  return 0;
}

} // namespace tesmar::engine
