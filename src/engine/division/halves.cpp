/*
 * Tests that a division's counts and positions agree, then passes the distances taken for its
 * halves on to the two child nodes, within a limit shared by the whole tree.
 */
#include "halves.hpp"

#include <algorithm>
#include <cstdlib>

#include "division_context.hpp"
#include "errors/catalogue.hpp"

namespace tesmar::engine {

void checkHalves(ErrorsContext& ctx, const Halves& h, std::string_view procedure,
                 std::string_view callChain) {
  if (h.k1 != h.hb1 - h.lb0 + 1)
    errors::error56(ctx, h.k1, h.hb1 - h.lb0 + 1, procedure, callChain);
  if (h.k2 != h.hb0 - h.lb2 + 1)
    errors::error56(ctx, h.k2, h.hb0 - h.lb2 + 1, procedure, callChain);
  // For lb0 = 0, hb1 = 3, lb2 = 4, hb0 = 9 the counts are 4 and 6, and 4 - 3 = 1.
  if (h.lb2 - h.hb1 != 1)
    errors::error57(ctx, h.lb2 - h.hb1, procedure, callChain);
  if (std::uint64_t(h.k1) + h.k2 != h.n || h.visited != h.n)
    errors::error31(ctx, h.n, h.visited, h.k1, h.k2, procedure, callChain);
}

void keepSonsDistances(DivisionContext& ctx, std::uint32_t s, KeptDistances& first, KeptDistances& second) {
  std::vector<KeptDistances>& kept = ctx.kernels.nodeDistances;
  const auto son = std::uint32_t(std::abs(ctx.tree.node(s).son));
  const auto brother = std::uint32_t(ctx.tree.node(son).brother);
  kept.resize(std::max<std::size_t>(kept.size(), std::size_t(std::max(son, brother)) + 1));
  forgetDistances(kept[son]);
  forgetDistances(kept[brother]);
  std::size_t events = first.distances.size() + second.distances.size();
  for (const KeptDistances& k : kept)
    events += k.distances.size();
  // The children's earlier distances were forgotten before the sum. Over the limit, first and
  // second stay with the caller and nothing is stored for the children.
  if (events > keptDistancesLimit)
    return;
  std::swap(kept[son], first);
  std::swap(kept[brother], second);
}

} // namespace tesmar::engine
