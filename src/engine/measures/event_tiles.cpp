#include "event_tiles.hpp"

#include <algorithm>
#include <atomic>

#include "measures_context.hpp"

namespace tesmar::engine {

const float* gatherTiles(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n,
                         std::vector<float>& tiles) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  const std::size_t m = components.size();
  if (m > 0 && components.back() >= list.cols())
    return nullptr;
  const std::size_t tileCount = (n + tileEvents - 1) / tileEvents;
  if (tiles.size() < tileCount * tileEvents * m)
    tiles.resize(tileCount * tileEvents * m);
  std::atomic<bool> beyond{false};
  const unsigned threads = n * m >= sharedWork ? ctx.kernels.threads : 1;
  parallelPieces(ctx.kernels.pool, tileCount, std::max<std::size_t>(1, sharedWork / (tileEvents * m)), threads,
                 [&](std::size_t begin, std::size_t end) {
                   for (std::size_t t = begin; t < end; ++t) {
                     float* tile = tiles.data() + t * tileEvents * m;
                     for (std::size_t j = 0; j < tileEvents; ++j) {
                       const std::size_t i = t * tileEvents + j;
                       if (i >= n) {
                         for (std::size_t k = 0; k < m; ++k)
                           tile[k * tileEvents + j] = 0;
                         continue;
                       }
                       if (events[i] >= list.rows()) {
                         beyond = true;
                         return;
                       }
                       const float* row = list.data() + std::size_t(events[i]) * list.cols();
                       for (std::size_t k = 0; k < m; ++k)
                         tile[k * tileEvents + j] = row[components[k]];
                     }
                   }
                 });
  return beyond ? nullptr : tiles.data();
}

} // namespace tesmar::engine
