/*
 * Values the division of each leaf the walk hands over and keeps the best one in the step's search
 * state. An undivided leaf is split first: ctx.division carries centroids, ranges and counts from
 * the initial choice through the 2-means passes into the tree, and only a stored division is
 * valued.
 */
#include "cart_like.hpp"

#include <string>

#include "centroids_division.hpp"
#include "criteria.hpp"
#include "division_context.hpp"
#include "engine/tree/leaf_walk.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "errors/text_utils.hpp"
#include "initial_centroids.hpp"
#include "platform/checked.hpp"
#include "set_choice.hpp"

namespace tesmar::engine {
namespace {

double response(DivisionContext& ctx, std::uint32_t s, const std::string& s1) {
  return guardCriterion(ctx, s1, ctx.form1.RadioGroup22, [&] { return callResponseChecker(ctx, s); });
}

// Divides undivided leaf s by 2-means and stores the division as a trial; false when no division was stored.
bool storeTrialDivision(DivisionContext& ctx, std::uint32_t s, std::string_view chain) {
  DivisionResult& d = ctx.division;
  if (!LookForInitialCentroids(ctx, s))
    return false;
  // d.v1 and d.v2 go in as starting centroids and are overwritten after each unsettled pass, so
  // they come out as the means of the final halves.
  FindBestDivision(ctx, s, d.v1, d.v2, ctx.tree.props(s).lb, ctx.tree.props(s).hb, d.meanDistance1,
                   d.meanDistance2, d.iterNbr, d.hb1glob, d.lb2glob, d.k1, d.k2, chain);
  return treeConstructor(ctx, s, narrow<std::uint32_t>(d.hb1glob), narrow<std::uint32_t>(d.lb2glob), d.v1,
                         d.v2, double(d.meanDistance1), double(d.meanDistance2), d.iterNbr, d.k1, d.k2, true,
                         0, chain);
}

} // namespace

void deltaCompare(DivisionContext& ctx, std::uint32_t startNode, double newDistort_IR_recErr,
                  double& tryDelta, std::uint32_t& distMaxNodeAddr, bool& nodeFound) {
  // The strict comparison keeps the leaf met first on a tie: from tryDelta 0, responses 0.4, 0.7,
  // 0.7 choose the second leaf. A response that is not a number never wins.
  if (isEligible(ctx.search, ctx.tree.props(startNode)) && newDistort_IR_recErr > tryDelta) {
    tryDelta = newDistort_IR_recErr;
    distMaxNodeAddr = startNode;
    nodeFound = true;
  }
}

void CARTlike(DivisionContext& ctx, std::uint32_t, std::string_view callChain, std::uint32_t recurs) {
  TreeStore& tree = ctx.tree;
  StepSearch& search = ctx.search;
  // CARTiNO is the recursion over the nodes: each node it enters adds ">Cartino" and CARTlike's recurs.
  const std::string segment = ">Cartino " + std::to_string(recurs) + " ";
  walkLeavesWithChain(
      tree, errors::callChainAdd(callChain, "CARTlike"),
      [&](std::uint32_t) -> const std::string& { return segment; },
      [&](std::uint32_t s, std::string_view chain) {
        // A negative son marks a trial stored earlier, which is only valued again. A leaf with one
        // event, too small a mean distance or no stored trial leaves before the comparison.
        const std::int16_t son = tree.node(s).son;
        const TnodeProps& leaf = tree.props(s);
        double r = 0;
        if (son < 0)
          r = response(ctx, s, std::string(chain) + " son<0\r\ndeltaCompare, ResponseChecker");
        else if (leaf.meanDistance > leastMeanDistance && leaf.cardinal > 1 &&
                 storeTrialDivision(ctx, s, chain))
          r = response(ctx, s, std::string(chain) + "son=0\r\ndeltaCompare, ResponseChecker");
        else
          return;
        // tryDelta and nodeFound are not reset here, so values from before the call still count.
        deltaCompare(ctx, s, r, search.tryDelta, tree.distMaxNodeAddr, search.nodeFound);
      });
}

} // namespace tesmar::engine
