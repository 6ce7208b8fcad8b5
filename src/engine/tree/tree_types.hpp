#pragma once
// The records of the quantization tree: the links of a node and its properties.
#include <array>
#include <cstdint>

#include "engine/events/event_store.hpp"
#include "node_vector.hpp"

namespace tesmar::engine {

// The links of one node. son: 0 for an undivided leaf, s > 0 for a fixed division into the nodes s and s+1,
// -s for a trial division into s and s+1 that is stored but not chosen yet. brother: for the first child of a
// pair the second child, else 0.
struct Tnode {
  std::int16_t son = 0;
  std::int16_t brother = 0;
};

struct TnodeProps {
  NodeVector centroid;     // only the feature components are ever written
  NodeVector nodeStDev;    // population standard deviation per component, taken at nodeStep
  bool stDevTaken = false; // nodeStDev was taken; CART takes none, so the vector holds no deviation then
  std::uint16_t iterNbr = 0;
  std::uint32_t cardinal = 0;
  std::uint32_t lb = 0; // first and last position of the node's events in sbl
  std::uint32_t hb = 0;
  std::uint16_t leafIdx = 0;
  std::uint16_t nodeStep = 0;
  std::array<double, cathVariables> cathIrs{}; // information radius in bits
  std::array<std::uint8_t, cathVariables> maxCaths{};
  std::array<std::uint32_t, cathVariables> cathRecErrs{};
  double meanDistance = 0;
  double fissionDistance = 0;
  std::uint16_t OptComponentNbr = 0;

  // cath1Ir..cath4Ir, maxCath1..maxCath4, cath1RecErr..cath4RecErr.
  double& cathIr(int k) { return cathIrs[cathIndex(k)]; }
  double cathIr(int k) const { return cathIrs[cathIndex(k)]; }
  std::uint8_t& maxCath(int k) { return maxCaths[cathIndex(k)]; }
  std::uint8_t maxCath(int k) const { return maxCaths[cathIndex(k)]; }
  std::uint32_t& cathRecErr(int k) { return cathRecErrs[cathIndex(k)]; }
  std::uint32_t cathRecErr(int k) const { return cathRecErrs[cathIndex(k)]; }
};

} // namespace tesmar::engine
