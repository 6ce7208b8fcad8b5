#include "feature_search.hpp"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "criteria.hpp"
#include "division_context.hpp"
#include "engine/measures/thread_pool.hpp"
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
  if (cart.featureFound)
    keepSonsDistances(ctx, s, cart.kept.halves.each1, cart.kept.halves.each2);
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

// The leaf under search: its node and its n events at sbl[lb0..hb0].
struct Leaf {
  std::uint32_t node;
  std::uint32_t n;
  std::int64_t lb0, hb0;
};

// A component that cuts a half empty: in step 1 it cannot separate the root, so it cannot separate any set
// and leaves the feature set.
void passOver(DivisionContext& ctx, std::uint32_t m) {
  if (ctx.tree.step == 1) {
    sets::excludeFromMegaSet(m, ctx.sets.featureMegaSet);
    refreshFeatureComponents(ctx);
  }
}

// A candidate's gain is better than the best so far: it becomes the leaf's component.
void takeBetter(DivisionContext& ctx, std::uint32_t m, double gain, std::uint16_t& componentNbr,
                double& deltaIR) {
  componentNbr = std::uint16_t(m);
  ctx.cart.featureFound = true;
  deltaIR = gain;
}

// The search as it is stated: each component in use cut in turn into the work list, and valued.
void searchOneByOne(DivisionContext& ctx, const Leaf& leaf, const ClassifierTables& classifier,
                    std::uint16_t& componentNbr, double& deltaIR, std::string_view chain) {
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  // The components as they stand at the start: a component removed below is only the one under test.
  const std::vector<std::uint32_t> components = ctx.measures.featureComponents;
  for (std::uint32_t m : components) {
    std::uint32_t k1 = 0;
    std::uint32_t k2 = 0;
    // Each cut lets the window messages run: the leaf's centroid is looked up for each.
    const double vim = static_cast<double>(at(ctx.tree.props(leaf.node).centroid, m));
    CARTsetDivider(ctx, leaf.n, leaf.lb0, leaf.hb0, narrow<std::uint16_t>(m), d.hb1glob, d.lb2glob, k1, k2,
                   cart.NodeHist_glob, classifier, vim, chain);
    if (k1 == 0 || k2 == 0) {
      passOver(ctx, m);
      continue;
    }
    const TDivision division = cutDivision(ctx, leaf.node, leaf.n, leaf.lb0, leaf.hb0, k1, k2, classifier,
                                           ctx.form1.RadioGroup25, ctx.tree.wbl);
    const double gain = guardCriterion(ctx, "FeaturesChoiceDivisionEvaluation", ctx.form1.RadioGroup22, [&] {
      return callFeaturesChoiceDivisionEvaluation(ctx, division, chain);
    });
    if (gain > deltaIR)
      takeBetter(ctx, m, gain, componentNbr, deltaIR);
  }
}

// The same search, number for number, from one pass that counts every candidate cut (and, under the
// distortion criterion, a second that bounds their gains): each candidate still lets the window messages
// run, is checked and reported as its cut would be, and writes the histograms the cut counts; a candidate
// whose gain cannot be the best is not valued, and only the distortion criterion, which values the cut's
// events, needs the candidate cut into the work list. The options and the events stay as they are while a
// run goes on (the option pages are closed to the user), so a candidate's value is the one it would have
// had at its turn. False, having changed nothing, where the search must go as it is stated: a criterion
// other than the three, an event, value or histogram the cut would stop at, or, under the distortion
// criterion in step 1, a component leaving the feature set midway (later candidates would be valued
// without it).
bool searchFused(DivisionContext& ctx, const Leaf& leaf, const ClassifierTables& classifier,
                 std::uint16_t& componentNbr, double& deltaIR, std::string_view chain) {
  CartSearch& cart = ctx.cart;
  DivisionResult& d = ctx.division;
  const TDivisionEvaluation criterion = ctx.criteria.FeaturesChoiceDivisionEvaluation;
  const bool distortion = criterion == DivisionEvaluation_distortion;
  if (!distortion && criterion != DivisionEvaluation_Err && criterion != DivisionEvaluation_IR)
    return false;
  const bool supervised = countsCategories(ctx, classifier);
  const std::uint32_t level = classifier.level;
  if (supervised && (cart.tempHist1.size() <= level || cart.tempHist2.size() <= level ||
                     cart.NodeHist_glob.size() <= level))
    return false;
  CandidateCuts& cuts = cart.candidates;
  const CutsRequest request{.node = leaf.node,
                            .n = leaf.n,
                            .lb0 = leaf.lb0,
                            .hb0 = leaf.hb0,
                            .hash = supervised ? &classifier.Hash : nullptr,
                            .response = &classifier.response,
                            .level = level,
                            .bound = distortion,
                            .sumOfDistances = ctx.form1.RadioGroup4.ItemIndex() == 1};
  if (!fuseCandidateCuts(ctx, request, cuts))
    return false;
  const std::vector<std::uint32_t> components = ctx.measures.featureComponents;
  if (distortion && ctx.tree.step == 1)
    for (std::size_t i = 0; i < components.size(); ++i)
      if (cuts.k1[i] == 0 || cuts.k2[i] == 0)
        return false;

  const std::string cutChain = errors::callChainAdd(chain, "CARTsetDivider");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::uint32_t m = components[i];
    const std::uint32_t k1 = cuts.k1[i];
    const std::uint32_t k2 = cuts.k2[i];
    ctx.platform.pump();
    d.hb1glob = leaf.lb0 + std::int64_t(k1) - 1;
    d.lb2glob = leaf.hb0 - std::int64_t(k2) + 1;
    if (supervised)
      for (std::uint32_t code = 0; code <= level; ++code) {
        const std::uint32_t first = cuts.hist1[i * (std::size_t(level) + 1) + code];
        cart.tempHist1[code] = first;
        cart.tempHist2[code] = cuts.nodeHist[code] - first;
        cart.NodeHist_glob[code] = cuts.nodeHist[code];
      }
    checkHalves(ctx, {leaf.n, cuts.visited, leaf.lb0, leaf.hb0, d.hb1glob, d.lb2glob, k1, k2},
                "CARTsetDivider", cutChain);
    if (k1 == 0 || k2 == 0) {
      passOver(ctx, m);
      continue;
    }
    if (!cuts.contender[i])
      continue;
    const double vim = static_cast<double>(at(ctx.tree.props(leaf.node).centroid, m));
    DistortionHalves& halves = cart.trialHalves;
    std::int64_t cutEnd = -1;
    if (distortion) {
      // Where the leaf's values allow it, the cut sums its halves exactly as it goes.
      const bool units = !cuts.exact.scale.empty();
      if (units) {
        halves.v1.assign(std::size_t(ctx.store.vectorsSize) + 1, 0);
        halves.v2.assign(std::size_t(ctx.store.vectorsSize) + 1, 0);
      }
      halves.summed = cutAtValue(ctx, leaf.n, leaf.lb0, leaf.hb0, m, vim, cutEnd,
                                 units ? &cuts.exact : nullptr, &halves.v1, &halves.v2);
    }
    const TDivision division = cutDivision(ctx, leaf.node, leaf.n, leaf.lb0, leaf.hb0, k1, k2, classifier,
                                           ctx.form1.RadioGroup25, ctx.tree.wbl);
    const double gain = guardCriterion(ctx, "FeaturesChoiceDivisionEvaluation", ctx.form1.RadioGroup22, [&] {
      return distortion ? distortionGain(ctx, division, halves)
                        : callFeaturesChoiceDivisionEvaluation(ctx, division, chain);
    });
    if (gain > deltaIR) {
      takeBetter(ctx, m, gain, componentNbr, deltaIR);
      if (distortion) {
        // The halves of the cut kept before become the working space of the next cut valued.
        DistortionHalves before = std::move(cart.kept.halves);
        cart.kept = {.valid = true,
                     .cutInWorkList = cutEnd == d.hb1glob,
                     .node = leaf.node,
                     .component = std::uint16_t(m),
                     .lb0 = leaf.lb0,
                     .hb0 = leaf.hb0,
                     .hb1 = d.hb1glob,
                     .lb2 = d.lb2glob,
                     .step = ctx.tree.step,
                     .rows = std::as_const(ctx.store.vectList).data(),
                     .components = components,
                     .halves = std::move(halves)};
        halves = std::move(before);
      }
    }
  }
  return true;
}

} // namespace

void FindBestFeature(DivisionContext& ctx, std::uint32_t startNodeIndex, std::uint32_t n, std::int64_t lb0,
                     std::int64_t hb0, const ClassifierTables& classifier, std::uint16_t& componentNbr,
                     double& deltaIR, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "FindBestFeature");
  ctx.cart.featureFound = false;
  ctx.cart.kept.valid = false;
  const Leaf leaf{startNodeIndex, n, lb0, hb0};
  if (ctx.kernels.plainForms || !searchFused(ctx, leaf, classifier, componentNbr, deltaIR, chain))
    searchOneByOne(ctx, leaf, classifier, componentNbr, deltaIR, chain);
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
  // The searched leaves' passes follow each other with short stretches between them: the helpers stay up.
  const ThreadPool::Series series(ctx.kernels.pool);
  // FeaturesTreeInspector is the recursion over the nodes: each node it enters adds its name to the chain.
  walkLeavesWithChain(
      ctx.tree, chain, [](std::uint32_t) { return ">FeaturesTreeInspector"; },
      [&](std::uint32_t s, std::string_view leafChain) {
        FeaturesTreeInspector(ctx, s, set, features, leafChain);
      });
}

} // namespace tesmar::engine
