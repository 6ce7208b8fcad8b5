#pragma once
// Event values gathered in tiles for the passes that read the same events many times (a 2-means division):
// the components in use of eight consecutive events of a list, component after component, eight values side
// by side. A pass over the tiles reads memory in order and only the values it uses, and the eight events of
// a tile are taken together, one lane each.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tesmar {
struct MeasuresContext;
} // namespace tesmar

namespace tesmar::engine {

constexpr std::size_t tileEvents = 8;

// The values of event i (its position in the gathered list) over m components: component k at [k * 8].
inline const float* tileValues(const float* tiles, std::size_t m, std::size_t i) {
  return tiles + (i / tileEvents) * tileEvents * m + i % tileEvents;
}

// Gathers the components in use of events[0..n) into tiles (padded with 0 to whole tiles). nullptr, with
// tiles unspecified, for an event beyond the event list.
const float* gatherTiles(MeasuresContext& ctx, const std::uint32_t* events, std::size_t n,
                         std::vector<float>& tiles);

} // namespace tesmar::engine
