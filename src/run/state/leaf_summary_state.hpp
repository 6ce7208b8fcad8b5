#pragma once
// The leaf summary's state: the event counts of the leaves as the last sort left them (with the leaf list,
// which the sort permutes alongside), and whether the cardinals graph has been framed.
#include <cstdint>
#include <vector>

namespace tesmar::run {

struct LeafSummary {
  // Positions 1..leafNodeNbr ascending after a sort; position 0 holds the count of the node leafNodes[0]
  // names and takes no part in the sort.
  std::vector<std::uint32_t> leafCardArr;
  bool onceShowed = false;
};

} // namespace tesmar::run
