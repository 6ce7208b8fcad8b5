/*
 * Copies the order of a finished cut from the work list into the permutation, and calls the
 * division's two procedure variables, throwing RunError instead of calling through a null pointer.
 */
#include "division_state.hpp"

#include <algorithm>

#include "engine_context.hpp"

namespace tesmar::engine {

void keepCut(TreeState& tree, std::int64_t lb, std::int64_t hb) {
  // Both lists are checked before anything is copied, so a bad range leaves sbl unchanged. An
  // empty range, such as lb = 0 and hb = -1, passes and copies nothing.
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

bool callTIC(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb, std::uint32_t hb,
             const TmeanVector& centroid, std::uint16_t nodeAddr) {
  if (!ctx.division.TIC)
    throw RunError("The procedure variable \"TIC\" is not bound");
  return ctx.division.TIC(ctx, v1, v2, lb, hb, centroid, nodeAddr);
}

void callInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                     std::uint32_t recurs) {
  if (!ctx.division.InspectTree)
    throw RunError("The procedure variable \"InspectTree\" is not bound");
  ctx.division.InspectTree(ctx, startNodeIndex, callChain, recurs);
}

} // namespace tesmar::engine
