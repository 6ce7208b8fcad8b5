#pragma once
// The exclude set of rare events: the events a run leaves out of its root set, carried from one run to the
// next through the tree file, with the count of its members as recorded and the elimination threshold that
// decides which leaves join it at the end of a run.
#include <cstdint>

#include "sets/mega_sets.hpp"

namespace tesmar::run {

struct ExcludeSetState {
  // Member e is event number e, its position in the order of reading.
  sets::TarrSet excludeEventsMegaSet;
  // The member count as recorded: read from a tree file, or counted when the set is made.
  std::uint32_t excludeSetCard = 0;
  // Leaves with at most this many events join the set at the end of a run (also restored from a tree file).
  std::int32_t rareEventNbr2 = 2;
};

} // namespace tesmar::run
