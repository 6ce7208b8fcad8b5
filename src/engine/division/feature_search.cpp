#include "feature_search.hpp"

#include <limits>
#include <string>
#include <vector>

#include "criteria.hpp"
#include "division_context.hpp"
#include "engine/tree/leaf_walk.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "set_choice.hpp"

namespace tesmar::engine {
namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

bool validClassifier(int item) {
  return item >= -1 && item < cathVariables;
}

// Leaf s carries a trial division stored in an earlier step: its results are those of the stored children,
// and its gain is the response checker's.
void takeStoredDivision(DivisionContext& ctx, std::uint32_t s, std::int16_t son) {
  TreeStore& tree = ctx.tree;
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  const std::uint32_t c1 = std::uint32_t(-son);
  const TnodeProps& first = tree.props(c1);
  const TnodeProps& second = tree.props(std::uint32_t(tree.node(c1).brother));
  cart.featureFound = true;
  cart.componentNbr = tree.props(s).OptComponentNbr;
  d.k1 = first.cardinal;
  d.k2 = second.cardinal;
  d.meanDistance1 = first.meanDistance;
  d.meanDistance2 = second.meanDistance;
  d.hb1glob = first.hb;
  d.lb2glob = second.lb;
  cart.deltaIRGlob = guardCriterion(ctx, "ResponseChecker", ctx.form1.RadioGroup22,
                                    [&] { return callResponseChecker(ctx, s); });
}

// Undivided leaf s is searched for its best component and, when one is found, divided at it; the division is
// stored as a trial. featureFound says whether the leaf now carries one. The search lets the window messages
// run, so the leaf's range is kept rather than a reference into the node array.
void searchLeaf(DivisionContext& ctx, std::uint32_t s, std::int16_t son, const ClassifierTables& features,
                std::string_view chain) {
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  if (sets::inMegaSet(s, cart.leafNodeSet))
    errors::error34(ctx, chain, s, ctx.tree.step, son);
  const std::uint32_t cardinal = ctx.tree.props(s).cardinal;
  const std::uint32_t lb = ctx.tree.props(s).lb;
  const std::uint32_t hb = ctx.tree.props(s).hb;
  FindBestFeature(ctx, s, cardinal, lb, hb, features, cart.componentNbr, cart.deltaIRGlob, chain);
  if (!cart.featureFound)
    return;
  sets::includeToMegaSet(ctx.platform.dialogs(), cart.leafNodeSet, s);
  CARTbestDivision(ctx, cart.componentNbr, d.v1, d.v2, s, lb, hb, d.meanDistance1, d.meanDistance2, d.k1,
                   d.k2, cart.NodeHist_glob, chain);
  // A division that the heap has no room for leaves the leaf without one: it cannot be chosen.
  cart.featureFound =
      treeConstructor(ctx, s, narrow<std::uint32_t>(d.hb1glob), narrow<std::uint32_t>(d.lb2glob), d.v1, d.v2,
                      double(d.meanDistance1), double(d.meanDistance2), ctx.tree.props(s).iterNbr, d.k1, d.k2,
                      true, cart.componentNbr, chain);
}

// The set-choice value of leaf s, whose division is the one in the division results. When both criteria are
// the same procedure it is the feature-choice gain; otherwise the set-choice criterion values the division as
// it orders the leaf's events in sbl, counted with the set-choice classifier when that training is
// supervised.
double setChoiceValue(DivisionContext& ctx, std::uint32_t s, const ClassifierTables& set,
                      std::string_view chain) {
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  if (ctx.criteria.SetChoiceDivisionEvaluation == ctx.criteria.FeaturesChoiceDivisionEvaluation)
    return cart.deltaIRGlob;
  // Counting lets the window messages run: the leaf's range is kept rather than a reference to it.
  const std::uint32_t cardinal = ctx.tree.props(s).cardinal;
  const std::uint32_t lb = ctx.tree.props(s).lb;
  const std::uint32_t hb = ctx.tree.props(s).hb;
  if (ctx.form1.RadioGroup26.ItemIndex() == 1 && set.countable)
    Histograms(ctx, cardinal, lb, hb, cart.componentNbr, d.k1, d.k2, cart.NodeHist_glob, set.Hash,
               set.response, static_cast<double>(at(ctx.tree.props(s).centroid, cart.componentNbr)),
               set.level, chain);
  const TDivision division =
      cutDivision(ctx, s, cardinal, lb, hb, d.k1, d.k2, set, ctx.form1.RadioGroup24, ctx.tree.sbl);
  return guardCriterion(ctx, chain, ctx.form1.RadioGroup22,
                        [&] { return callSetChoiceDivisionEvaluation(ctx, division, chain); });
}

// The walk's visit of leaf s, with the call chain as it stands there.
void FeaturesTreeInspector(DivisionContext& ctx, std::uint32_t s, const ClassifierTables& set,
                           const ClassifierTables& features, std::string_view chain) {
  CartSearch& cart = ctx.cart;
  StepSearch& search = ctx.search;
  if (isEligible(search, ctx.tree.props(s))) {
    const std::int16_t son = ctx.tree.node(s).son;
    if (son < 0)
      takeStoredDivision(ctx, s, son);
    else
      searchLeaf(ctx, s, son, features, chain);
    if (cart.featureFound) {
      cart.setChoiceCritGlob = setChoiceValue(ctx, s, set, chain);
      if (cart.setChoiceCritGlob > search.distMax) {
        search.nodeFound = true;
        search.distMax = cart.setChoiceCritGlob;
        ctx.tree.distMaxNodeAddr = s;
        cart.globComponentNbr = cart.componentNbr;
      }
    }
  }
  cart.deltaIRGlob = minusInfinity;
}

} // namespace

void FindBestFeature(DivisionContext& ctx, std::uint32_t startNodeIndex, std::uint32_t n, std::int64_t lb0,
                     std::int64_t hb0, const ClassifierTables& classifier, std::uint16_t& componentNbr,
                     double& deltaIR, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "FindBestFeature");
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  cart.featureFound = false;
  // The components as they stand at the start: a component removed below is only the one under test.
  const std::vector<std::uint32_t> components = ctx.measures.featureComponents;
  for (std::uint32_t m : components) {
    std::uint32_t k1 = 0;
    std::uint32_t k2 = 0;
    // Each cut lets the window messages run: the leaf's centroid is looked up for each.
    const double vim = static_cast<double>(at(ctx.tree.props(startNodeIndex).centroid, m));
    CARTsetDivider(ctx, n, lb0, hb0, narrow<std::uint16_t>(m), d.hb1glob, d.lb2glob, k1, k2,
                   cart.NodeHist_glob, classifier, vim, chain);
    if (k1 == 0 || k2 == 0) {
      // A component that cannot separate the root cannot separate any set: it leaves the feature set.
      if (ctx.tree.step == 1) {
        sets::excludeFromMegaSet(m, ctx.sets.featureMegaSet);
        refreshFeatureComponents(ctx);
      }
      continue;
    }
    const TDivision division = cutDivision(ctx, startNodeIndex, n, lb0, hb0, k1, k2, classifier,
                                           ctx.form1.RadioGroup25, ctx.tree.wbl);
    const double gain = guardCriterion(ctx, "FeaturesChoiceDivisionEvaluation", ctx.form1.RadioGroup22, [&] {
      return callFeaturesChoiceDivisionEvaluation(ctx, division, chain);
    });
    if (gain > deltaIR) {
      componentNbr = std::uint16_t(m);
      cart.featureFound = true;
      deltaIR = gain;
    }
  }
}

void FeaturesInspectTree(DivisionContext& ctx, std::uint32_t, std::string_view callChain, std::uint32_t) {
  const std::string chain = errors::callChainAdd(callChain, "FeaturesInspectTree");
  CartSearch& cart = ctx.cart;
  cart.deltaIRGlob = minusInfinity;
  cart.setChoiceCritGlob = 0;
  const int setItem = ctx.form1.RadioGroup24.ItemIndex();
  const int featureItem = ctx.form1.RadioGroup25.ItemIndex();
  if (!validClassifier(setItem)) {
    errors::error39(ctx, "Invalid sensation number, program error, procedure \"FeaturesInspectTree\"");
    return;
  }
  if (!validClassifier(featureItem))
    return;
  const ClassifierTables set = classifierTables(ctx, setItem);
  const ClassifierTables features = classifierTables(ctx, featureItem);
  // FeaturesTreeInspector is the recursion over the nodes: each node it enters adds its name to the chain.
  walkLeavesWithChain(
      ctx.tree, chain, [](std::uint32_t) { return ">FeaturesTreeInspector"; },
      [&](std::uint32_t s, std::string_view leafChain) {
        FeaturesTreeInspector(ctx, s, set, features, leafChain);
      });
}

} // namespace tesmar::engine
