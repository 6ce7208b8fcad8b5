/*
 * Grows the tree by two nodes at a time and records in the sign of son how firm a division is: 0
 * for none, negative for a trial, positive for a fixed one. treeConstructor checks for room, links
 * the parent, then fills each child through storeChild before its statistics are computed.
 * NodesFix later turns a stored trial into a fixed division by flipping that sign, without
 * touching the children.
 */
#include "tree_constructor.hpp"

#include <string>

#include "engine/measures/distances.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "node_statistics.hpp"
#include "platform/checked.hpp"
#include "progress_line.hpp"
#include "tree_context.hpp"

namespace tesmar::engine {
namespace {

// What a new child is given; its statistics are computed from its events afterwards.
struct Child {
  std::int16_t brother;
  // Refers to the caller's vector, which must outlive the storeChild call.
  const TmeanVector& centroid;
  std::uint32_t cardinal;
  std::uint16_t leafIdx;
  std::uint32_t lb;
  std::uint32_t hb;
  double meanDistance;
};

void storeChild(TreeContext& ctx, std::uint32_t i, std::uint16_t iterNbr, const Child& c) {
  TreeStore& tree = ctx.tree;
  // A new child starts undivided; the first of a pair names the second as its brother, and the
  // second has 0.
  tree.node(i) = {.son = 0, .brother = c.brother};
  TnodeProps& p = tree.props(i);
  p.iterNbr = iterNbr;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  // The bound is the shorter of the two centroids, because the loop uses the same index in both.
  // Components outside the feature set are not written.
  checkComponents(components, std::min(p.centroid.size(), c.centroid.size()));
  for (std::uint32_t comp : components)
    p.centroid[comp] = c.centroid[comp];
  p.cardinal = c.cardinal;
  p.leafIdx = c.leafIdx;
  p.lb = c.lb;
  p.hb = c.hb;
  p.meanDistance = c.meanDistance;
}

} // namespace

bool treeConstructor(TreeContext& ctx, std::uint32_t startNodeAddr, std::uint32_t hb1, std::uint32_t lb2,
                     const TmeanVector& centro1, const TmeanVector& centro2, double meanDistance1,
                     double meanDistance2, std::uint16_t iterNbr, std::uint32_t k1, std::uint32_t k2,
                     bool trial, std::uint16_t ComponentNbr, std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "treeConstructor");
  TreeStore& tree = ctx.tree;
  if (const std::int16_t son = tree.node(startNodeAddr).son; son > 0) {
    errors::error9(ctx, startNodeAddr, chain, son);
    return false;
  }
  // Everything that can fail is settled before the first link changes: a parent linked to children beyond
  // the heap would break every later walk of the tree.
  const std::uint64_t top = std::uint64_t(tree.heapTop) + 2;
  // Computed in 64 bits so that the addition cannot wrap. With heapTop 7 the pair takes 8 and 9,
  // and nodeHeapTop() must be at least 10.
  if (top >= tree.nodeHeapTop()) {
    errors::error8(ctx, std::int64_t(top), std::int64_t(tree.K));
    return false;
  }
  const std::uint32_t i = tree.heapTop + 1;
  const std::int16_t first = narrow<std::int16_t>(i);
  const std::int16_t second = narrow<std::int16_t>(i + 1);
  const double fissionDistance = static_cast<double>(callDist(ctx, centro1, centro2));

  TnodeProps& s = tree.props(startNodeAddr);
  s.iterNbr = iterNbr;
  // Stored here as well because the progress line sets it only while its check box is on.
  s.fissionDistance = fissionDistance;
  if (ctx.form1.RadioGroup12.ItemIndex() == 0)
    s.OptComponentNbr = ComponentNbr;
  // Copied out of the parent now, since hb is still needed after the first child's statistics have
  // run.
  const std::uint32_t lb = s.lb;
  const std::uint32_t hb = s.hb;
  const std::uint16_t leafIdx = s.leafIdx;
  // With heapTop 7 the link becomes -8 for a trial and 8 for a fixed division.
  tree.node(startNodeAddr).son = trial ? std::int16_t(-first) : first;
  tree.heapTop = std::uint32_t(top);

  // The statistics may draw, which lets the window messages run: nothing of the heap is held across them.
  storeChild(ctx, i, iterNbr, {second, centro1, k1, leafIdx, lb, hb1, meanDistance1});
  TreeLeafSetProcess(ctx, i, i, chain);
  // Must precede the second storeChild, which takes the new count as its leaf index. The first
  // child keeps the parent's index: dividing leaf 3 with the counter at 5 gives leaves 3 and 6.
  checkedInc(tree.fissionCounter);
  storeChild(ctx, i + 1, iterNbr, {0, centro2, k2, tree.fissionCounter, lb2, hb, meanDistance2});
  TreeLeafSetProcess(ctx, i + 1, i + 1, chain);

  std::string_view mark = markTrialStored;
  if (!trial)
    mark = ctx.form1.CheckBox42.Checked() ? markFixedStoredCartLike : markFixedStored;
  ShowIterationProgress(ctx, k1, k2, iterNbr, startNodeAddr, centro1, centro2, meanDistance1, meanDistance2,
                        ComponentNbr, mark);
  return true;
}

void NodesFix(TreeContext& ctx, std::uint32_t startNodeAddr, std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "NodesFix");
  TreeStore& tree = ctx.tree;
  Tnode& node = tree.node(startNodeAddr);
  if (node.son > 0) {
    errors::error9(ctx, startNodeAddr, chain, node.son);
    return;
  }
  // From here the link is a plain node number: -8 becomes 8, and node 8's brother gives the second
  // child.
  node.son = narrow<std::int16_t>(-int(node.son));
  const std::uint32_t c1 = std::uint32_t(node.son);
  const std::uint32_t c2 = std::uint32_t(tree.node(c1).brother);
  const TnodeProps& s = tree.props(startNodeAddr);
  const TnodeProps& first = tree.props(c1);
  const TnodeProps& second = tree.props(c2);
  ShowIterationProgress(ctx, first.cardinal, second.cardinal, s.iterNbr, startNodeAddr,
                        TmeanVector(first.centroid), TmeanVector(second.centroid), first.meanDistance,
                        second.meanDistance, s.OptComponentNbr, markNodesFix);
}

} // namespace tesmar::engine
