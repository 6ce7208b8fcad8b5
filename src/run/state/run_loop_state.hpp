#pragma once
// The step loop's own counters: the nodes the divisions of the run have made, the tree's distortion before
// the latest step, and, in CART, which feature component each step cut at.
#include <cstdint>
#include <vector>

namespace tesmar::run {

struct RunLoop {
  std::uint16_t nodeNbr = 0; // 0 at the start of a run, 2 more per division
  double prevDist = 0;       // the tree's distortion before the latest step
  // CART, per feature component 0..nc: the steps that cut at it, in their order (K + 1 entries), and how many
  // they are.
  std::vector<std::vector<std::uint16_t>> featureUseHist;
  std::vector<std::uint16_t> featureUseCounter;
};

} // namespace tesmar::run
