#pragma once
// The arrays of a quantization run, sized for K groups when a run starts and whenever an option that changes
// their sizes is edited. Every size is planned first; the plan is checked against the memory budget group by
// group (1 leaf list, 2 node heap, 3 exclude set, 4 the rest), and the first group that does not fit is
// reported by error47, which ends the program, before anything is re-sized.
//
// The arrays belong to the modules that use them; each module adds its re-sizing to its line of the plan
// (planRunArrays in ram_resources.cpp). An array whose module does not size it yet is still counted.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "memory_plan.hpp"

namespace tesmar {
struct TreeContext;
struct DivisionContext;
struct EngineContext;
} // namespace tesmar

namespace tesmar::engine {

struct RunArraySizes {
  std::uint32_t K = 0;                   // the number of groups
  std::uint32_t nodeHeapTop = 0;         // nodes of the heap and of the node properties
  std::uint64_t leafNodes = 0;           // K + 2
  std::uint64_t excludeSetBytes = 0;     // (readEventNbr + 1) div 8 + 1
  std::uint64_t components = 0;          // vectorsSize + 1: centroids, deviations, division work vectors
  bool cart = false;                     // the dividing method is CART
  std::uint64_t featureUseHist = 0;      // (nc + 1) x (K + 1), CART only
  std::uint64_t featureUseCounter = 0;   // nc + 1, CART only
  std::uint64_t leafNodeSetBytes = 0;    // nodeHeapTop div 8 + 1, CART only
  std::uint64_t initialCentroidSums = 0; // nc + 1: sz, sk, stdev
  // Per variable: its value count + 1 when it is classified, 0 when its histograms and prior are released.
  std::array<std::uint64_t, cathVariables> cathEntries{};
  // The distribution arrays are re-sized (classification on and "For all cathegories" chosen).
  bool distributions = false;
};

// The sizes for centroidsNb groups under the current options; nodeHeapTop stays as it was when the dividing
// method has no item chosen.
RunArraySizes runArraySizes(TreeContext& ctx, std::uint16_t centroidsNb);

// Every run array with its group, its bytes and, where its module has it, its re-sizing.
MemoryPlan planRunArrays(DivisionContext& ctx, const RunArraySizes& sizes);

// Sizes the run arrays for centroidsNb groups and shows nodeHeapTop in "Node heap top".
void RAMresources(EngineContext& ctx, std::uint16_t centroidsNb, std::string_view callChain);

// Whether the run arrays are held, and whether a sizing was asked for while they were.
struct RunArraysHold {
  bool held = false;
  bool asked = false;
};

// While it lives, the handlers of the options it sets leave the run arrays as they are (they note that they
// asked). A handler sizes them with the options as they stand when it runs: in the middle of setting many
// options (the built-in ones, a tree file's settings), a mixture of old and new ones (the new vectors' size
// or number of groups with the old method's node heap or the old classification's distributions), which may
// ask for memory that neither the old nor the new options need and end the program. The holder sizes them
// once, after the last option. Holds nest: only the outermost ends the hold.
class RunArraysHeld {
public:
  explicit RunArraysHeld(EngineContext& ctx);
  ~RunArraysHeld();
  RunArraysHeld(const RunArraysHeld&) = delete;
  RunArraysHeld& operator=(const RunArraysHeld&) = delete;

  // A handler asked for a sizing since the outermost hold began.
  bool sizingAsked() const;

private:
  EngineContext& ctx_;
  bool heldBefore_;
};

} // namespace tesmar::engine
