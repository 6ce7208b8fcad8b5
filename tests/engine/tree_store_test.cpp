#include "engine/tree/tree_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/tree/leaf_walk.hpp"
#include "engine/tree/node_statistics.hpp"
#include "engine/tree/tree_constructor.hpp"
#include "platform/number_forms.hpp"
#include "tree_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TreeTest;

struct Visit {
  std::uint32_t leaf;
  std::uint32_t parent;
  friend bool operator==(const Visit&, const Visit&) = default;
};

std::vector<Visit> leaves(const TreeStore& t, std::uint32_t start, std::uint32_t father) {
  std::vector<Visit> v;
  walkLeaves(t, start, father, [&](std::uint32_t s, std::uint32_t f) { v.push_back({s, f}); });
  return v;
}

// 0 -> 1, 2 fixed; 1 -> 3, 4 fixed; a trial division of 2 into 5, 6.
TreeStore handBuiltTree() {
  TreeStore t;
  resizeNodeHeap(t, 7, 3);
  t.nodeHeap = {{1, 0}, {3, 2}, {-5, 0}, {0, 4}, {0, 0}, {0, 6}, {0, 0}};
  return t;
}

TEST(TreeWalk, LeavesComeInPreOrderWithTheirParentsAndTrialChildrenAreNotVisited) {
  const TreeStore t = handBuiltTree();
  EXPECT_EQ(leaves(t, 0, 0), (std::vector<Visit>{{3, 1}, {4, 1}, {2, 0}}));
  // A walk that starts below the root goes on with the brothers of its start.
  EXPECT_EQ(leaves(t, 1, 0), (std::vector<Visit>{{3, 1}, {4, 1}, {2, 0}}));
  EXPECT_EQ(leaves(t, 4, 1), (std::vector<Visit>{{4, 1}}));
  TreeStore root;
  resizeNodeHeap(root, 1, 0);
  EXPECT_EQ(leaves(root, 0, 0), (std::vector<Visit>{{0, 0}}));
}

TEST(TreeWalk, ALinkBeyondTheHeapIsARangeError) {
  TreeStore t = handBuiltTree();
  t.nodeHeap[4].son = 7;
  EXPECT_THROW(leaves(t, 0, 0), RangeError);
}

TEST(TreeArrays, ResizingKeepsWhatFitsAndNewComponentsStartWithTheNodeNumber) {
  TreeStore t;
  TreeStatistics stats;
  resizeNodeProps(t, 2, 3);
  EXPECT_EQ(TmeanVector(t.nodeProps[1].centroid), (TmeanVector{1, 1, 1}));
  t.nodeProps[1].centroid[0] = 7.5L;
  resizeNodeProps(t, 3, 4);
  EXPECT_EQ(TmeanVector(t.nodeProps[1].centroid), (TmeanVector{7.5L, 1, 1, 1}));
  EXPECT_EQ(TmeanVector(t.nodeProps[2].nodeStDev), (TmeanVector{2, 2, 2, 2}));
  // A node's vector keeps its size: values of another count are refused, not written past it.
  EXPECT_THROW((t.nodeProps[2].centroid = {1, 2, 3, 4, 5}), RangeError);
  EXPECT_EQ(TmeanVector(t.nodeProps[2].centroid), (TmeanVector{2, 2, 2, 2}));

  resizeNodeIRRows(stats, 2, 3, 2);
  stats.cath(2).IRnodeDistrRow(1)[1] = 0.25;
  resizeNodeIRRows(stats, 2, 4, 3);
  EXPECT_EQ(stats.cath(2).IRnodeDistrRow(1)[1], 0.25);
  EXPECT_EQ(stats.cath(2).IRnodeDistrRow(3).size(), 3u);
  EXPECT_TRUE(stats.cath(2).IRnodeDistrRow(4).empty());
  resizeNodeIRRows(stats, 2, 4, 0);
  EXPECT_TRUE(stats.cath(2).IRnodeDistrRow(0).empty());
}

// A node as vectors of its own would hold it.
struct PlainNode {
  TmeanVector centroid;
  TmeanVector nodeStDev;
  std::uint32_t cardinal = 0;
  bool stDevTaken = false;
  double meanDistance = 0;
};

// The sizing as the plain resizing of every array: what fits is kept, and whatever is new, a node or a
// component, starts with the node's number.
void plainResize(std::vector<PlainNode>& nodes, std::uint32_t nodeHeapTop, std::uint64_t components) {
  nodes.resize(nodeHeapTop);
  for (std::uint32_t i = 0; i < nodeHeapTop; ++i) {
    nodes[i].centroid.resize(components, i);
    nodes[i].nodeStDev.resize(components, i);
  }
}

void expectSameNodes(const std::vector<TnodeProps>& got, const std::vector<PlainNode>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TmeanVector(got[i].centroid), want[i].centroid);
    EXPECT_EQ(TmeanVector(got[i].nodeStDev), want[i].nodeStDev);
    EXPECT_EQ(got[i].cardinal, want[i].cardinal);
    EXPECT_EQ(got[i].stDevTaken, want[i].stDevTaken);
    EXPECT_EQ(got[i].meanDistance, want[i].meanDistance);
  }
}

// The store keeps each property's vectors of all nodes in one block, moved within it when the nodes' size
// changes, made anew when the heap needs more or less than half of it: whatever sizes come one after
// another, with nodes written between them, the nodes read as the plain resizing leaves them; a node taken
// again reads as new, nothing of what it held before.
TEST(TreeArrays, ResizingBackAndForthReadsAsThePlainResizing) {
  struct Size {
    std::uint32_t nodes;
    std::uint64_t components;
  };
  // The last ones as the options built in and a run change the heap back and forth: many components, not a
  // power of two, grown and shrunk on nodes kept.
  // A heap that grows beyond its block takes a new one, with the kept nodes copied; the others are sized in
  // place, the nodes kept where they are while the block holds them there, moved up to wider places for more
  // components and down to narrower ones when the block cannot hold the nodes at the wider ones ({5600, 100}
  // after {1100, 1000}). The largest block is given back when the heap needs far less. Nodes added to rows
  // laid out anew, with the components kept ({12, 16} after {10, 16}), move the rows' notes: the nodes kept
  // note their writes in the new place, so that a node given up and taken again reads as new.
  const std::vector<Size> sizes = {
      {9, 4},       {5, 4},      {9, 4},  {9, 2},   {17, 6},   {3, 6},   {17, 6},   {0, 0},
      {5, 3},       {5, 3},      {33, 1}, {9, 8},   {41, 257}, {7, 21},  {41, 257}, {12, 300},
      {12, 0},      {12, 5},     {12, 8}, {6, 8},   {6, 12},   {7, 13},  {9, 4},    {5, 3},
      {1100, 1000}, {5600, 100}, {9, 4},  {20, 10}, {10, 16},  {12, 16}, {5, 16},   {12, 16}};
  // A block the rows leave stays as the spare while it is small. From an empty store: two shapes that one
  // block cannot hold both at one stride ({40, 30} and {15, 70}) take their rows back where they stand in the
  // other block, the written nodes' values brought over, a node new to the spare numbered; rows that must
  // move go into the spare when it keeps them ({10, 110}), else into a new block.
  const std::vector<Size> shapesInTurn = {{40, 30},  {15, 70}, {50, 40},  {40, 30}, {15, 70},
                                          {40, 30},  {16, 70}, {10, 110}, {40, 30}, {15, 70},
                                          {10, 110}, {0, 0},   {15, 70},  {40, 30}};
  for (const std::vector<Size>* run : {&sizes, &shapesInTurn}) {
    std::mt19937 rng(5);
    TreeStore t;
    std::vector<PlainNode> plain;
    for (const Size& s : *run) {
      SCOPED_TRACE(std::to_string(s.nodes) + " nodes of " + std::to_string(s.components));
      resizeNodeProps(t, s.nodes, s.components);
      plainResize(plain, s.nodes, s.components);
      expectSameNodes(t.nodeProps, plain);
      // What is kept beyond the heap stays within what the heap holds, or a little more, and a spare is
      // small.
      const std::size_t need = s.nodes * s.components;
      for (const NodeBlock* b : {&t.centroids, &t.deviations})
        EXPECT_LE(b->capacity, std::max(2 * need, need + nodeBlockSlack));
      for (const NodeBlock* b : {&t.spareCentroids, &t.spareDeviations})
        EXPECT_LE(b->capacity, nodeBlockSlack);
      // A run writes some nodes.
      const auto write = [&](auto& p, std::uint32_t i) {
        p.cardinal = i + 100;
        p.stDevTaken = true;
        p.meanDistance = 0.5 * i;
        for (std::uint64_t j = 0; j < s.components; ++j) {
          p.centroid[j] = -1.5L * (j + 1) - i;
          p.nodeStDev[j] = 2.25L * (j + 1) + i;
        }
      };
      for (std::uint32_t i = 0; i < s.nodes; i += 1 + rng() % 3) {
        write(t.nodeProps[i], i);
        write(plain[i], i);
      }
    }
  }
}

// A node's vectors note when they are handed out for writing, so that a sizing rewrites only the rows that
// may hold something else than a new node's numbers: whichever way a vector was written, and whatever sizes
// follow (the components shrunk and grown within the rows' places and beyond them, nodes given up and taken
// again, the nodes dropped with the blocks kept), the nodes read as the plain resizing leaves them.
TEST(TreeArrays, AVectorWrittenAnyWayReadsAsThePlainResizing) {
  using Write = void (*)(NodeVector&, std::size_t, long double);
  const std::pair<const char*, Write> writes[] = {
      {"an entry", [](NodeVector& v, std::size_t j, long double x) { v[j] = x; }},
      {"the data", [](NodeVector& v, std::size_t j, long double x) { v.data()[j] = x; }},
      {"a span", [](NodeVector& v, std::size_t j, long double x) { std::span<long double>{v}[j] = x; }},
      {"the iterators", [](NodeVector& v, std::size_t j, long double x) { *(v.begin() + j) = x; }},
      {"values copied in",
       [](NodeVector& v, std::size_t j, long double x) {
         TmeanVector values(v);
         values[j] = x;
         v = values;
       }},
  };
  for (const auto& [how, write] : writes) {
    SCOPED_TRACE(how);
    std::mt19937 random(33);
    TreeStore t;
    std::vector<PlainNode> plain;
    for (int step = 0; step < 300; ++step) {
      if (random() % 16 == 0) {
        // the nodes dropped, the blocks kept, as a new store that took them over
        t.nodeProps.clear();
        t.nodeComponents = 0;
        plain.clear();
      }
      const std::uint32_t nodes = std::uint32_t(random() % 40);
      const std::uint64_t components = random() % 24;
      SCOPED_TRACE(std::to_string(step) + ": " + std::to_string(nodes) + " nodes of " +
                   std::to_string(components));
      resizeNodeProps(t, nodes, components);
      plainResize(plain, nodes, components);
      expectSameNodes(t.nodeProps, plain);
      if (nodes == 0 || components == 0)
        continue;
      for (int n = int(random() % 6); n > 0; --n) {
        const std::uint32_t i = std::uint32_t(random() % nodes);
        const std::size_t j = random() % components;
        const long double x = -0.5L - step;
        const bool deviation = random() % 2;
        write(deviation ? t.nodeProps[i].nodeStDev : t.nodeProps[i].centroid, j, x);
        (deviation ? plain[i].nodeStDev : plain[i].centroid)[j] = x;
      }
    }
  }
}

class TreeConstructorTest : public TreeTest {
public:
  // The events 0, 2, 10, 12 with the values a, a, b, b, cut at 6 as a CART cut leaves them: the second half
  // written downward from the end.
  TreeConstructorTest() {
    loadEvents(column({0, 2, 10, 12}), {"aabb"});
    startTree();
    rootStatistics();
    ctx.tree.sbl = {0, 1, 3, 2};
    ctx.tree.step = 1;
  }

  bool divide(std::uint32_t s, std::uint32_t hb1, std::uint32_t lb2, long double c1, long double c2,
              std::uint32_t k1, std::uint32_t k2, bool trial) {
    return treeConstructor(ctx, s, hb1, lb2, {c1}, {c2}, 1.0, 1.0, 0, k1, k2, trial, 0, ">test");
  }
};

// The information-radius rows of a value count that changes again and again, within their storage and
// beyond it, read as the plain resizing: each kept row's first values stay, everything new is 0, whatever was
// written before; no rows or no values leave no row.
TEST(TreeArrays, InformationRadiusRowsReadAsThePlainResizing) {
  using Model = std::vector<std::vector<double>>;
  std::mt19937 random(34);
  for (int trial = 0; trial < 100; ++trial) {
    TreeStatistics stats;
    CathStatistics& c = stats.cath(3);
    Model model;
    for (int step = 0; step < 12; ++step) {
      const std::uint32_t rows = random() % 6 == 0 ? 0 : std::uint32_t(random() % 30);
      const std::uint64_t entries = random() % 6 == 0 ? 0 : random() % 9;
      resizeNodeIRRows(stats, 3, rows, entries);
      Model next;
      if (rows > 0 && entries > 0) {
        next.assign(rows, std::vector<double>(entries, 0.0));
        for (std::size_t r = 0; r < std::min<std::size_t>(rows, model.size()); ++r)
          std::copy_n(model[r].begin(), std::min<std::size_t>(entries, model[r].size()), next[r].begin());
      }
      model = std::move(next);
      SCOPED_TRACE("trial " + std::to_string(trial) + ", step " + std::to_string(step) + ": " +
                   std::to_string(rows) + "x" + std::to_string(entries));
      for (std::uint32_t r = 0; r <= rows; ++r) {
        const std::span<double> row = c.IRnodeDistrRow(r);
        ASSERT_EQ(row.size(), r < model.size() ? entries : 0u) << r;
        for (std::size_t j = 0; j < row.size(); ++j)
          ASSERT_EQ(row[j], model[r][j]) << r << ", " << j;
      }
      for (std::vector<double>& row : model)
        for (double& value : row)
          if (random() % 2)
            value = double(step * 100 + trial + 1);
      for (std::uint32_t r = 0; r < model.size(); ++r)
        std::copy(model[r].begin(), model[r].end(), c.IRnodeDistrRow(r).begin());
    }
  }
}

TEST_F(TreeConstructorTest, ATrialPairIsStoredWithItsStatisticsAndFixingItChangesOnlyTheLink) {
  ctx.form1.CheckBox9.setChecked(true);
  ctx.tree.props(0).leafIdx = 0;
  ASSERT_TRUE(divide(0, 1, 2, 1, 11, 2, 2, true));
  TreeStore& t = ctx.tree;
  EXPECT_EQ(t.node(0).son, -1);
  EXPECT_EQ(t.heapTop, 2u);
  EXPECT_EQ(t.fissionCounter, 1u);
  EXPECT_EQ(t.props(0).fissionDistance, 10.0);
  struct Expected {
    std::uint32_t node;
    std::int16_t brother;
    long double centroid;
    std::uint32_t lb, hb;
    std::uint16_t leafIdx;
    std::uint8_t maxCath;
  };
  for (const Expected& e : {Expected{1, 2, 1, 0, 1, 0, 1}, Expected{2, 0, 11, 2, 3, 1, 2}}) {
    SCOPED_TRACE(e.node);
    const TnodeProps& p = t.props(e.node);
    EXPECT_EQ(t.node(e.node).son, 0);
    EXPECT_EQ(t.node(e.node).brother, e.brother);
    EXPECT_EQ(p.centroid[0], e.centroid);
    EXPECT_EQ(p.cardinal, 2u);
    EXPECT_EQ(p.lb, e.lb);
    EXPECT_EQ(p.hb, e.hb);
    EXPECT_EQ(p.leafIdx, e.leafIdx);
    EXPECT_EQ(p.meanDistance, 1.0);
    EXPECT_EQ(p.maxCath(1), e.maxCath);
    EXPECT_EQ(p.cathRecErr(1), 0u);
    // A pure half of a two-valued category with the prior (1/2, 1/2): 3 - 1.5 log2(3) bits.
    EXPECT_NEAR(p.cathIr(1), 3 - 1.5 * std::log2(3.0), 1e-15);
    // Unchecked categories count every event as an error.
    EXPECT_EQ(p.cathRecErr(2), 2u);
  }

  const double ir1 = t.props(1).cathIr(1);
  const std::uint32_t hb1 = t.props(1).hb;
  NodesFix(ctx, 0, ">test");
  EXPECT_EQ(t.node(0).son, 1);
  EXPECT_EQ(t.heapTop, 2u);
  EXPECT_EQ(t.props(1).cathIr(1), ir1);
  EXPECT_EQ(t.props(1).hb, hb1);
  const auto& history = ctx.form1.Memo1.Lines();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_NE(history[0].find("trialTC"), std::string::npos);
  EXPECT_NE(history[1].find("fixed!NF"), std::string::npos);
}

TEST_F(TreeConstructorTest, AFixedDivisionCarriesItsMarkAndTheCartComponent) {
  struct Case {
    int method;
    bool cartLike;
    std::string_view mark;
    std::uint16_t component;
  };
  for (const Case& c :
       {Case{0, false, "fixedTC", 5}, Case{1, true, "- TC", 0}, Case{1, false, "fixedTC", 0}}) {
    SCOPED_TRACE(c.mark);
    ctx.tree.node(0) = {};
    ctx.tree.heapTop = 0;
    ctx.tree.props(0).OptComponentNbr = 0;
    ctx.form1.RadioGroup12.setItemIndex(c.method);
    ctx.form1.CheckBox42.setChecked(c.cartLike);
    ctx.form1.CheckBox9.setChecked(true);
    ASSERT_TRUE(treeConstructor(ctx, 0, 1, 2, {1}, {11}, 1.0, 1.0, 3, 2, 2, false, 5, ">test"));
    EXPECT_EQ(ctx.tree.node(0).son, 1);
    EXPECT_EQ(ctx.tree.props(0).iterNbr, 3u);
    EXPECT_EQ(ctx.tree.props(0).OptComponentNbr, c.component);
    EXPECT_EQ(ctx.form1.Memo2.Lines().at(2).substr(100, 9), padLeft(c.mark, 9));
  }
}

TEST_F(TreeConstructorTest, APairThatDoesNotFitTheHeapIsReportedAndChangesNothing) {
  // the message quotes the heap size of the plain method, 2 x groups + 1, whatever the method
  resizeNodeHeap(ctx.tree, 3, 1);
  ASSERT_TRUE(divide(0, 1, 2, 1, 11, 2, 2, false));
  platform.dialogs().expect(DlgType::Plain, "Now heapTop=4. Its size is determinined as 2*(");
  const double fissionDistance = ctx.tree.props(1).fissionDistance;
  const std::uint16_t iterNbr = ctx.tree.props(1).iterNbr;
  EXPECT_FALSE(divide(1, 0, 1, 0, 2, 1, 1, false));
  EXPECT_EQ(ctx.tree.node(1).son, 0);
  EXPECT_EQ(ctx.tree.heapTop, 2u);
  EXPECT_EQ(ctx.tree.fissionCounter, 1u);
  EXPECT_EQ(ctx.tree.props(1).fissionDistance, fissionDistance);
  EXPECT_EQ(ctx.tree.props(1).iterNbr, iterNbr);
  EXPECT_NE(platform.dialogs().shown().back().text.find(")+1=3."), std::string::npos);
}

TEST_F(TreeConstructorTest, ANodeWithAFixedDivisionEndsTheProgram) {
  ASSERT_TRUE(divide(0, 1, 2, 1, 11, 2, 2, false));
  platform.dialogs().expect(DlgType::Plain, "Error 9. Program error.");
  EXPECT_THROW(divide(0, 1, 2, 1, 11, 2, 2, true), ProgramHalt);
  platform.dialogs().expect(DlgType::Plain, ">test>NodesFix\r\nError 9.");
  EXPECT_THROW(NodesFix(ctx, 0, ">test"), ProgramHalt);
  EXPECT_EQ(ctx.tree.heapTop, 2u);
}

TEST_F(TreeConstructorTest, AnUnboundDistanceStopsTheDivisionBeforeAnyLinkChanges) {
  ctx.measures.dist = nullptr;
  EXPECT_THROW(divide(0, 1, 2, 1, 11, 2, 2, true), RunError);
  EXPECT_EQ(ctx.tree.node(0).son, 0);
  EXPECT_EQ(ctx.tree.heapTop, 0u);
}

} // namespace
} // namespace tesmar::engine
