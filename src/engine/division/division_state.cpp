/*
 * Puts a division's order of events back into the tree's list, tests its counts against its
 * ranges, and forwards calls to the procedures the context currently holds.
 */
#include "division_state.hpp"

#include <algorithm>

#include "engine/events/procedure_variables.hpp"
#include "engine/memory/engine_context.hpp"
#include "errors/catalogue.hpp"

namespace tesmar::engine {

void keepCut(TreeState& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  // Both ends are inclusive, hence the + 1: lb 3 and hb 5 copy three events. An empty range, such
  // as 0..-1, copies nothing.
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

void checkHalves(EngineContext& ctx, const Halves& h, std::string_view procedure,
                 std::string_view callChain) {
  // An empty first half has hb1 = lb0 - 1, which gives the count 0.
  if (h.k1 != h.hb1 - h.lb0 + 1)
    errors::error56(ctx, h.k1, h.hb1 - h.lb0 + 1, procedure, callChain);
  if (h.k2 != h.hb0 - h.lb2 + 1)
    errors::error56(ctx, h.k2, h.hb0 - h.lb2 + 1, procedure, callChain);
  if (h.lb2 - h.hb1 != 1)
    errors::error57(ctx, h.lb2 - h.hb1, procedure, callChain);
  // The sum is taken in 64 bits, since two 32-bit counts could wrap round and match n by accident.
  if (std::uint64_t(h.k1) + h.k2 != h.n || h.visited != h.n)
    errors::error31(ctx, h.n, h.visited, h.k1, h.k2, procedure, callChain);
}

bool callTIC(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb, std::uint32_t hb,
             const TmeanVector& centroid, std::uint16_t nodeAddr) {
  // The pointer is read at each call, so a new binding takes effect from the next division.
  return bound(ctx.division.TIC, "TIC")(ctx, v1, v2, lb, hb, centroid, nodeAddr);
}

void callInspectTree(EngineContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                     std::uint32_t recurs) {
  bound(ctx.division.InspectTree, "InspectTree")(ctx, startNodeIndex, callChain, recurs);
}

} // namespace tesmar::engine
