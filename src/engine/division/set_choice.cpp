/*
 * Picks the leaf to divide next. Every strategy here is a scoring rule handed to chooseLeaf, which
 * walks the leaves, filters them by eligibility and records the winner in the search state and the
 * tree. The best value so far lives in search.distMax, so a value left from an earlier search
 * would compete with the new leaves. inspectTreeFor maps the options to a strategy, and
 * callInspectTree runs the bound one.
 */
#include "set_choice.hpp"

#include <array>
#include <optional>

#include "cart_like.hpp"
#include "division_context.hpp"
#include "engine/events/procedure_variables.hpp"
#include "engine/tree/leaf_walk.hpp"
#include "feature_search.hpp"

namespace tesmar::engine {
namespace {

// Offers every eligible leaf of the current tree in pre-order to wins(leaf, distMax), which returns the
// leaf's value when the leaf takes part and beats the best so far; the leaf then becomes the search's choice.
template <class Wins> void chooseLeaf(DivisionContext& ctx, Wins&& wins) {
  TreeStore& tree = ctx.tree;
  StepSearch& search = ctx.search;
  walkLeaves(tree, 0, 0, [&](std::uint32_t s, std::uint32_t) {
    const TnodeProps& leaf = tree.props(s);
    if (!isEligible(search, leaf))
      return;
    // The rule sees the current best and the winner replaces it at once, so each later leaf
    // competes with the latest choice.
    if (const std::optional<long double> v = wins(leaf, search.distMax)) {
      search.nodeFound = true;
      search.distMax = static_cast<double>(*v);
      tree.distMaxNodeAddr = s;
    }
  });
}

// The strict comparison makes a tie lose, and a NaN value never wins.
std::optional<long double> ifGreater(long double v, double best) {
  return v > best ? std::optional(v) : std::nullopt;
}

} // namespace

void callInspectTree(DivisionContext& ctx, std::uint32_t startNodeIndex, std::string_view callChain,
                     std::uint32_t recurs) {
  bound(ctx.search.InspectTree, "InspectTree")(ctx, startNodeIndex, callChain, recurs);
}

void DistancesInspectTree(DivisionContext& ctx, std::uint32_t, std::string_view, std::uint32_t) {
  const bool sum = ctx.form1.RadioGroup4.ItemIndex() == 1;
  chooseLeaf(ctx, [sum](const TnodeProps& leaf, double best) {
    // The product is formed in long double. Ten events at mean 0.5 score 5 and beat four events at
    // mean 1, which score 4; by mean alone the second leaf wins.
    const long double mean = leaf.meanDistance;
    return ifGreater(sum ? leaf.cardinal * mean : mean, best);
  });
}

template <int k>
void cathErrorInspectTree(DivisionContext& ctx, std::uint32_t, std::string_view, std::uint32_t) {
  chooseLeaf(ctx, [](const TnodeProps& leaf, double best) { return ifGreater(leaf.cathRecErr(k), best); });
}

template <int k>
void cathIRInspectTree(DivisionContext& ctx, std::uint32_t, std::string_view, std::uint32_t) {
  const double ceiling = ctx.search.cathIRmax(k);
  chooseLeaf(ctx, [ceiling](const TnodeProps& leaf, double best) -> std::optional<long double> {
    // Negating turns the search for the smallest radius into one for the largest value, which
    // suits a distMax that starts at minus infinity. With a ceiling of 0.25 and radii 0.5, 0.125,
    // 0.125, the first leaf is passed over, the second sets -0.125 and the third replaces it,
    // because equality is accepted.
    const long double negated = -static_cast<long double>(leaf.cathIr(k));
    if (leaf.cathIr(k) <= ceiling && best <= negated)
      return negated;
    return std::nullopt;
  });
}

// The template bodies are visible only in this source file, so the instantiations for categories
// 1..4 must be made here for other users to link.
template void cathErrorInspectTree<1>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathErrorInspectTree<2>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathErrorInspectTree<3>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathErrorInspectTree<4>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathIRInspectTree<1>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathIRInspectTree<2>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathIRInspectTree<3>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);
template void cathIRInspectTree<4>(DivisionContext&, std::uint32_t, std::string_view, std::uint32_t);

TInspectTree inspectTreeFor(int method, bool cartLike, int criterion, int classifier) {
  constexpr std::array<std::array<TInspectTree, cathVariables>, 2> byClassifier{{
      {cathErrorInspectTree<1>, cathErrorInspectTree<2>, cathErrorInspectTree<3>, cathErrorInspectTree<4>},
      {cathIRInspectTree<1>, cathIRInspectTree<2>, cathIRInspectTree<3>, cathIRInspectTree<4>},
  }};
  if (method == 0)
    return FeaturesInspectTree;
  if (method != 1)
    return nullptr;
  // Cart-like takes precedence over criterion and classifier, which are not even range-checked in
  // that case.
  if (cartLike)
    return CARTlike;
  if (criterion == 0)
    return DistancesInspectTree;
  // This test must precede the table lookup, which is not bounds-checked. Criterion 2 with
  // classifier 0 selects row 1, column 0: cathIRInspectTree<1>.
  if (criterion < 1 || criterion > 2 || classifier < 0 || classifier >= cathVariables)
    return nullptr;
  return byClassifier[std::size_t(criterion - 1)][std::size_t(classifier)];
}

} // namespace tesmar::engine
