#include "feature_search.hpp"

#include <limits>
#include <string>
#include <vector>

#include "criteria.hpp"
#include "engine/measures/distances.hpp"
#include "engine/memory/engine_context.hpp"
#include "engine/tree/histograms.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

bool validClassifier(int item) {
  return item >= -1 && item < cathVariables;
}

// Leaf s carries a trial division stored in an earlier step: its results are those of the stored children,
// and its gain is the response checker's.
void takeStoredDivision(EngineContext& ctx, std::uint32_t s, std::int16_t son) {
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  const std::uint32_t c1 = std::uint32_t(-son);
  const TnodeProps& first = tree.props(c1);
  const TnodeProps& second = tree.props(std::uint32_t(tree.node(c1).brother));
  d.featureFound = true;
  d.componentNbr = tree.props(s).OptComponentNbr;
  d.k1 = first.cardinal;
  d.k2 = second.cardinal;
  d.meanDistance1 = first.meanDistance;
  d.meanDistance2 = second.meanDistance;
  d.hb1glob = first.hb;
  d.lb2glob = second.lb;
  d.deltaIRGlob = guardCriterion(ctx, "ResponseChecker", ctx.form1.RadioGroup22,
                                 [&] { return callResponseChecker(ctx, s); });
}

// Undivided leaf s is searched for its best component and, when one is found, divided at it; the division is
// stored as a trial. featureFound says whether the leaf now carries one.
void searchLeaf(EngineContext& ctx, std::uint32_t s, std::int16_t son, const ClassifierTables& features,
                std::string_view chain) {
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  if (sets::inMegaSet(s, d.leafNodeSet))
    errors::error34(ctx, chain, s, tree.step, son);
  const TnodeProps& p = tree.props(s);
  FindBestFeature(ctx, s, p.cardinal, p.lb, p.hb, features, d.componentNbr, d.deltaIRGlob, chain);
  if (!d.featureFound)
    return;
  sets::includeToMegaSet(ctx.platform.dialogs(), d.leafNodeSet, s);
  CARTbestDivision(ctx, d.componentNbr, d.v1, d.v2, s, p.lb, p.hb, d.meanDistance1, d.meanDistance2, d.k1,
                   d.k2, tree.NodeHist_glob, chain);
  // A division that the heap has no room for leaves the leaf without one: it cannot be chosen.
  d.featureFound = treeConstructor(ctx, s, narrow<std::uint32_t>(d.hb1glob), narrow<std::uint32_t>(d.lb2glob),
                                   d.v1, d.v2, double(d.meanDistance1), double(d.meanDistance2), p.iterNbr,
                                   d.k1, d.k2, true, d.componentNbr, chain);
}

// The set-choice value of leaf s, whose division is the one in the division results. When both criteria are
// the same procedure it is the feature-choice gain; otherwise the set-choice criterion values the division as
// it orders the leaf's events in sbl, counted with the set-choice classifier when that training is
// supervised.
double setChoiceValue(EngineContext& ctx, std::uint32_t s, const ClassifierTables& set,
                      std::string_view chain) {
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  if (tree.SetChoiceDivisionEvaluation == tree.FeaturesChoiceDivisionEvaluation)
    return d.deltaIRGlob;
  const TnodeProps& p = tree.props(s);
  if (ctx.form1.RadioGroup26.ItemIndex() == 1 && set.countable)
    Histograms(ctx, p.cardinal, p.lb, p.hb, d.componentNbr, d.k1, d.k2, tree.NodeHist_glob, set.Hash,
               set.response, static_cast<double>(at(p.centroid, d.componentNbr)), set.level, chain);
  const TDivision division{.n = p.cardinal,
                           .TempHist1 = tree.tempHist1,
                           .TempHist2 = tree.tempHist2,
                           .FeatureLevelNbr = narrow<std::uint8_t>(set.level),
                           .Pb = set.Pb,
                           .k1 = d.k1,
                           .k2 = d.k2,
                           .lb0 = p.lb,
                           .hb0 = p.hb,
                           .hb1 = d.hb1glob,
                           .lb2 = d.lb2glob,
                           .nodeAddr = narrow<std::uint16_t>(s),
                           .classifier = ctx.form1.RadioGroup24,
                           .bl = tree.sbl};
  return guardCriterion(ctx, chain, ctx.form1.RadioGroup22,
                        [&] { return callSetChoiceDivisionEvaluation(ctx, division, chain); });
}

void FeaturesTreeInspector(EngineContext& ctx, std::uint32_t s, const ClassifierTables& set,
                           const ClassifierTables& features, std::string_view chain) {
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  if (isEligible(d, tree.props(s))) {
    const std::int16_t son = tree.node(s).son;
    if (son < 0)
      takeStoredDivision(ctx, s, son);
    else
      searchLeaf(ctx, s, son, features, chain);
    if (d.featureFound) {
      d.setChoiceCritGlob = setChoiceValue(ctx, s, set, chain);
      if (d.setChoiceCritGlob > d.distMax) {
        d.nodeFound = true;
        d.distMax = d.setChoiceCritGlob;
        tree.distMaxNodeAddr = s;
        d.globComponentNbr = d.componentNbr;
      }
    }
  }
  d.deltaIRGlob = minusInfinity;
}

} // namespace

void FindBestFeature(EngineContext& ctx, std::uint32_t startNodeIndex, std::uint32_t n, std::int64_t lb0,
                     std::int64_t hb0, const ClassifierTables& classifier, std::uint16_t& componentNbr,
                     double& deltaIR, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "FindBestFeature");
  TreeState& tree = ctx.tree;
  DivisionState& d = ctx.division;
  d.featureFound = false;
  const TnodeProps& s = tree.props(startNodeIndex);
  // The components as they stand at the start: a component removed below is only the one under test.
  const std::vector<std::uint32_t> components = tree.featureComponents;
  for (std::uint32_t m : components) {
    std::uint32_t k1 = 0;
    std::uint32_t k2 = 0;
    const double vim = static_cast<double>(at(s.centroid, m));
    CARTsetDivider(ctx, n, lb0, hb0, narrow<std::uint16_t>(m), d.hb1glob, d.lb2glob, k1, k2,
                   tree.NodeHist_glob, classifier, vim, chain);
    if (k1 == 0 || k2 == 0) {
      // A component that cannot separate the root cannot separate any set: it leaves the feature set.
      if (tree.step == 1) {
        sets::excludeFromMegaSet(m, ctx.sets.featureMegaSet);
        refreshFeatureComponents(ctx);
      }
      continue;
    }
    const TDivision division{.n = n,
                             .TempHist1 = tree.tempHist1,
                             .TempHist2 = tree.tempHist2,
                             .FeatureLevelNbr = narrow<std::uint8_t>(classifier.level),
                             .Pb = classifier.Pb,
                             .k1 = k1,
                             .k2 = k2,
                             .lb0 = lb0,
                             .hb0 = hb0,
                             .hb1 = d.hb1glob,
                             .lb2 = d.lb2glob,
                             .nodeAddr = narrow<std::uint16_t>(startNodeIndex),
                             .classifier = ctx.form1.RadioGroup25,
                             .bl = tree.wbl};
    const double gain = guardCriterion(ctx, "FeaturesChoiceDivisionEvaluation", ctx.form1.RadioGroup22, [&] {
      return callFeaturesChoiceDivisionEvaluation(ctx, division, chain);
    });
    if (gain > deltaIR) {
      componentNbr = std::uint16_t(m);
      d.featureFound = true;
      deltaIR = gain;
    }
  }
}

void FeaturesInspectTree(EngineContext& ctx, std::uint32_t, std::string_view callChain, std::uint32_t) {
  const std::string chain = errors::callChainAdd(callChain, "FeaturesInspectTree");
  DivisionState& d = ctx.division;
  d.deltaIRGlob = minusInfinity;
  d.setChoiceCritGlob = 0;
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
  const std::string walkChain = errors::callChainAdd(chain, "FeaturesTreeInspector");
  walkLeaves(ctx.tree, 0, 0, [&](std::uint32_t s, std::uint32_t) {
    FeaturesTreeInspector(ctx, s, set, features, walkChain);
  });
}

} // namespace tesmar::engine
