#pragma once
// The resulting feature set: the components the user includes less those excluded, restricted to the
// components 0..nc of the input's vectors.
#include <cstdint>

#include "mega_sets.hpp"
#include "platform/controls.hpp"

namespace tesmar::sets {

// When nc exceeds vectorsSize, nc becomes vectorsSize and is shown in the threshold field ncField (Edit1,
// whose change handler runs) and its echo ncEcho (Label86). The result has (vectorsSize + 1) div 8 + 1 bytes;
// a negative nc gives the empty set.
TarrSet featuresMegaSetTotal(const TarrSet& MegaSetInclude, const TarrSet& MegaSetExclude,
                             std::uint16_t vectorsSize, std::int32_t& nc, Edit& ncField, Label& ncEcho);

} // namespace tesmar::sets
