#pragma once
// The CART method's search: the best component of one leaf under the feature-choice criterion, and the set
// choice of CART, which stores a trial division at every eligible leaf the first time it is met and chooses
// the leaf whose division is best under the set-choice criterion. Trial divisions stay in the tree, so a
// leaf is searched once per run; later steps value its stored division through the response checker.
#include <cstdint>
#include <string_view>

#include "cart_division.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// The best component of leaf startNodeIndex (n events in sbl[lb0..hb0]) under the feature-choice criterion,
// counted with the feature-choice classifier's tables: every component in use is cut at the leaf's centroid
// value in ascending order, and one whose gain is strictly greater than deltaIR becomes componentNbr, with
// deltaIR its gain and featureFound set (ties keep the lower component). A component that leaves a half empty
// is passed over; in step 1 it is also removed from the feature set for the rest of the run. A failure inside
// the criterion is reported by error46, which ends the program.
void FindBestFeature(DivisionContext& ctx, std::uint32_t startNodeIndex, std::uint32_t n, std::int64_t lb0,
                     std::int64_t hb0, const ClassifierTables& classifier, std::uint16_t& componentNbr,
                     double& deltaIR, std::string_view callChain);

// The set-choice strategy of CART. Walks the current tree from the root in pre-order, whatever startNodeIndex
// and recurs are: every eligible leaf gets a trial division (searched now or stored earlier) and its
// set-choice value; the largest value wins (ties keep the leaf met first), setting nodeFound, distMax, the
// tree's distMaxNodeAddr and globComponentNbr. A set-choice classifier outside -1..3 is reported by error39
// and no walk is made; a feature-choice classifier outside -1..3 makes no walk.
void FeaturesInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                         std::uint32_t recurs);

} // namespace tesmar::engine
