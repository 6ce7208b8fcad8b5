#include "tree_store.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "engine/events/byte_counts.hpp"
#include "engine/events/kept_rows.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
namespace {

// Entries [from, to) of node i's row hold i, written in place by copies that each double what holds it. The
// heap is sized again whenever an option changes it (255 groups of 256 components by the options built in,
// a few megabytes): the element-by-element fill of a resize cost a store, and in an instrumented build (the
// sanitizers, the fuzz targets) a check, for each component.
void numberRow(long double* row, std::uint32_t i, std::size_t from, std::size_t to) {
  if (from >= to)
    return;
  long double* at = row + from;
  const std::size_t n = to - from;
  at[0] = static_cast<long double>(i);
  for (std::size_t done = 1; done < n; done *= 2)
    std::memcpy(at + done, at, std::min(done, n - done) * sizeof(long double));
}

} // namespace

void resizeWorkLists(TreeStore& tree, std::uint64_t events) {
  tree.sbl.resize(events);
  tree.wbl.resize(events);
}

void resizeNodeHeap(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint32_t K) {
  tree.nodeHeap.resize(nodeHeapTop);
  tree.K = K;
}

namespace {

// Where a sizing puts the nodes' rows.
struct Layout {
  std::size_t stride;
  bool anew;  // the rows change places
  bool renew; // into a new block of what the heap needs
};

// A block is kept or made anew as for any table that keeps its block (takesNewBlock): the heap of the options
// built in, sized again at every start, keeps its storage between the heaps an init file's lines size on the
// way, while a large heap given up (a number of groups typed by mistake) does not stay held. Within the block
// the rows keep the widest stride yet while the block holds them at it: a start moves between the built-in
// heap and a file's of fewer components, and laid out anew at each sizing, every node's row was moved and
// numbered again. A new block is made for what the heap needs, no more: under the sanitizers a block's cost
// follows its size.
Layout layoutFor(const NodeBlock& b, std::size_t nodes, std::size_t components, std::size_t need) {
  const std::size_t wide = std::max<std::size_t>(b.stride, components);
  const bool keep = !takesNewBlock<long double>(need, b.capacity);
  if (keep && sizeMul(nodes, wide) <= b.capacity)
    return {wide, wide != b.stride, false};
  return {components, true, !keep};
}

// The nodes' vectors from one sizing to the next, for each property's block.
struct Sizing {
  std::size_t nodes;      // the nodes the heap holds
  std::size_t components; // each one's components
  std::size_t keptNodes;  // the nodes kept, the first ones
  std::size_t before;     // the components of each node before
  std::size_t keptComponents() const { return std::min(before, components); }
};

// Row i holds the node's number in its first `components` entries, or its values: a row written to keeps
// them, and numbers only what it gains beyond the `kept` components it had (unknown after them); a row
// numbered in its first n entries numbers the rest.
void numberUpTo(long double* row, std::uint32_t i, RowNote& note, std::size_t kept, std::size_t components) {
  if (note == rowWritten) {
    numberRow(row, i, kept, components);
  } else if (note < components) {
    numberRow(row, i, note, components);
    note = components;
  }
}

// The rows laid out anew at `stride` in `to`, from their places in `from` (another block, or the same one):
// the kept nodes' kept components move (a row's first entries up to the smaller stride), and every node's
// row holds its number after what it kept. A row stays noted as written when what it kept was.
void layOut(const NodeBlock& from, NodeBlock& to, std::size_t stride, const Sizing& z,
            std::vector<RowNote>&& rows) {
  moveKeptRows(from.entries.get(), to.entries.get(), z.keptNodes, from.stride, stride);
  for (std::size_t i = 0; i < z.nodes; ++i) {
    const bool kept = i < z.keptNodes;
    const bool written = kept && i < from.rows.size() && from.rows[i] == rowWritten;
    rows[i] = written ? rowWritten : kept ? z.keptComponents() : 0;
    numberUpTo(to.entries.get() + i * stride, std::uint32_t(i), rows[i], z.keptComponents(), z.components);
  }
  to.rows = std::move(rows);
  to.stride = stride;
}

// The rows in their places: a kept node's row holds its number, or its values, in the components it had,
// and a new node's row is new even when it was written to before. Every sizing leaves each of its rows
// numbered or written up to its components, so a kept row that gains none needs nothing: a start sizes heaps
// of tens of thousands of nodes several times, mostly to fewer or as many components.
void keepLayout(NodeBlock& b, const Sizing& z) {
  const std::size_t first = z.components <= z.before ? z.keptNodes : 0;
  for (std::size_t i = first; i < z.nodes; ++i) {
    RowNote& note = b.rows[i];
    if (i >= z.keptNodes && note == rowWritten)
      note = 0;
    numberUpTo(b.entries.get() + i * b.stride, std::uint32_t(i), note, z.before, z.components);
  }
}

// Whether the spare block holds the rows where they stand in it, as a block it keeps.
bool holdsInPlace(const NodeBlock& spare, std::size_t nodes, std::size_t components, std::size_t need) {
  return spare.capacity > 0 && !takesNewBlock<long double>(need, spare.capacity) &&
         components <= spare.stride && sizeMul(nodes, spare.stride) <= spare.capacity;
}

// The rows taken back where they stand in the spare block: its rows still hold what they held when it was
// set aside, each its node's number up to its note, or values once written. A kept node written to brings
// its kept components from `from`; any other row written to in the spare is new.
void takeBack(const NodeBlock& from, NodeBlock& spare, const Sizing& z) {
  for (std::size_t i = 0; i < z.nodes; ++i) {
    RowNote& note = spare.rows[i];
    long double* row = spare.entries.get() + i * spare.stride;
    if (i < z.keptNodes && i < from.rows.size() && from.rows[i] == rowWritten) {
      std::copy_n(from.entries.get() + i * from.stride, z.keptComponents(), row);
      note = rowWritten;
    } else if (note == rowWritten) {
      note = 0;
    }
    numberUpTo(row, std::uint32_t(i), note, z.keptComponents(), z.components);
  }
}

// The block the rows left becomes the spare while it is small; a large one is given back, the spare before
// kept.
void setAside(NodeBlock&& left, NodeBlock& spare) {
  if (left.capacity > 0 && left.capacity <= nodeBlockSlack)
    spare = std::move(left);
}

// How a sizing that moves the rows finds their block.
enum class Move {
  none,      // the rows stay in their places
  inPlace,   // laid out anew within the block, a large one
  intoSpare, // laid out anew in the spare block, the block set aside as the spare
  takeBack,  // taken back where they stand in the spare block
  renew,     // laid out in a new block, the block set aside as the spare while it is small
};

// Rows that must move leave a small block as it is, for a sizing back to its layout: they are taken back
// where they stand in the spare, or laid out in the spare when it keeps them, else in a new block of what the
// heap needs. Only a large block, which is not kept as a spare, lays its rows out anew within itself.
Move moveFor(const TreeStore& tree, std::size_t nodes, std::size_t components, std::size_t need,
             Layout& layout) {
  layout = layoutFor(tree.centroids, nodes, components, need);
  const NodeBlock& spare = tree.spareCentroids;
  if (!layout.anew)
    return Move::none;
  if (holdsInPlace(spare, nodes, components, need))
    return Move::takeBack;
  if (spare.capacity > 0) {
    const Layout inSpare = layoutFor(spare, nodes, components, need);
    if (!inSpare.renew) {
      layout = inSpare;
      return Move::intoSpare;
    }
  }
  if (layout.renew || tree.centroids.capacity <= nodeBlockSlack) {
    layout = {components, true, true};
    return Move::renew;
  }
  return Move::inPlace;
}

} // namespace

void resizeNodeProps(TreeStore& tree, std::uint32_t nodeHeapTop, std::uint64_t components) {
  std::vector<TnodeProps>& props = tree.nodeProps;
  const std::size_t entries = checkedMul<std::uint64_t>(nodeHeapTop, components);
  // Both blocks have one size and one layout, and so have both spares. Everything that can fail comes before
  // the first entry moves: a failed sizing leaves the nodes as they were.
  NodeBlock* blocks[2] = {&tree.centroids, &tree.deviations};
  NodeBlock* spares[2] = {&tree.spareCentroids, &tree.spareDeviations};
  Layout layout;
  const Move move = moveFor(tree, nodeHeapTop, components, entries, layout);
  NodeBlock made[2];
  if (move == Move::renew)
    for (NodeBlock& m : made) {
      if (entries > 0)
        m.entries = allocateBlock<long double>(entries);
      m.capacity = entries;
    }
  std::vector<RowNote> laidOut[2];
  const RowNote* notesBefore[2] = {tree.centroids.rows.data(), tree.deviations.rows.data()};
  if (move == Move::none || move == Move::takeBack)
    for (NodeBlock* b : move == Move::none ? std::span(blocks) : std::span(spares))
      b->rows.resize(std::max<std::size_t>(b->rows.size(), nodeHeapTop), 0);
  else
    for (auto& rows : laidOut)
      rows.resize(nodeHeapTop);
  const Sizing z{.nodes = nodeHeapTop,
                 .components = components,
                 .keptNodes = std::min<std::size_t>(nodeHeapTop, props.size()),
                 .before = tree.nodeComponents};
  props.resize(nodeHeapTop);

  for (int k = 0; k < 2; ++k) {
    NodeBlock& b = *blocks[k];
    NodeBlock& spare = *spares[k];
    switch (move) {
    case Move::none:
      keepLayout(b, z);
      break;
    case Move::inPlace:
      layOut(b, b, layout.stride, z, std::move(laidOut[k]));
      break;
    case Move::intoSpare:
    case Move::takeBack:
      if (move == Move::intoSpare)
        layOut(b, spare, layout.stride, z, std::move(laidOut[k]));
      else
        takeBack(b, spare, z);
      setAside(std::exchange(b, std::exchange(spare, {})), spare);
      break;
    case Move::renew:
      layOut(b, made[k], layout.stride, z, std::move(laidOut[k]));
      setAside(std::exchange(b, std::move(made[k])), spare);
      break;
    }
  }
  tree.nodeComponents = components;
  // A kept node's views stand as they are while its rows, their size and their notes stay where they were.
  const bool viewsKept = move == Move::none && components == z.before &&
                         notesBefore[0] == tree.centroids.rows.data() &&
                         notesBefore[1] == tree.deviations.rows.data();
  for (std::size_t i = viewsKept ? z.keptNodes : 0; i < props.size(); ++i) {
    props[i].centroid = NodeVector(tree.centroids.entries.get() + i * tree.centroids.stride, components,
                                   &tree.centroids.rows[i]);
    props[i].nodeStDev = NodeVector(tree.deviations.entries.get() + i * tree.deviations.stride, components,
                                    &tree.deviations.rows[i]);
  }
}

void keepCut(TreeStore& tree, std::int64_t lb, std::int64_t hb) {
  checkPositions(tree.sbl, lb, hb);
  checkPositions(tree.wbl, lb, hb);
  if (lb <= hb)
    std::copy(tree.wbl.begin() + lb, tree.wbl.begin() + hb + 1, tree.sbl.begin() + lb);
}

} // namespace tesmar::engine
