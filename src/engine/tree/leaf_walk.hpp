#pragma once
// The one walk of the current tree, which every set choice, the leaf totals and the tree's readers share, so
// that the order on which every tie rule depends is defined once: the leaves in pre-order, first child before
// second child. A node whose son is 0 or negative is a leaf, so the children of trial divisions are not
// visited. The visit may store a trial division at the leaf it is given.
//
// The walk is a recursion over the nodes made iterative: a node's first child is entered from the node, its
// second child from the first child once the first child's subtree is done. The number of nodes entered on
// the way to a node is its depth in that recursion, and what a recursive procedure adds to its call chain on
// entering a node accumulates along that way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tree_store.hpp"

namespace tesmar::engine {

// From node start, whose parent is father: enter(depth) for every node entered, visit(leaf, parent) for
// every leaf, then start's brothers.
template <class Enter, class Visit>
void walkTree(const TreeStore& tree, std::uint32_t start, std::uint32_t father, Enter&& enter,
              Visit&& visit) {
  struct Pending {
    std::uint32_t node;
    std::uint32_t father;
    std::uint32_t depth;
  };
  std::vector<Pending> brothers; // of the inner nodes on the way down, entered after their subtrees
  Pending cur{start, father, 0};
  for (;;) {
    enter(cur.depth);
    const Tnode n = tree.node(cur.node);
    if (n.son > 0) {
      if (n.brother != 0)
        brothers.push_back({std::uint32_t(n.brother), cur.father, cur.depth + 1});
      cur = {std::uint32_t(n.son), cur.node, cur.depth + 1};
      continue;
    }
    visit(cur.node, cur.father);
    if (n.brother != 0) {
      cur = {std::uint32_t(n.brother), cur.father, cur.depth + 1};
      continue;
    }
    if (brothers.empty())
      return;
    cur = brothers.back();
    brothers.pop_back();
  }
}

// The leaves from node start, whose parent is father, as visit(leaf, parent).
template <class Visit>
void walkLeaves(const TreeStore& tree, std::uint32_t start, std::uint32_t father, Visit&& visit) {
  walkTree(
      tree, start, father, [](std::uint32_t) {}, visit);
}

// The leaves from the root as a recursive procedure meets them with its call chain: every node entered
// appends segment(depth) to the chain of the node it was entered from, and visit(leaf, chain) gets the chain
// as it stands at the leaf (valid until the visit returns).
template <class Segment, class Visit>
void walkLeavesWithChain(const TreeStore& tree, std::string_view callChain, Segment&& segment,
                         Visit&& visit) {
  std::string chain(callChain);
  std::vector<std::size_t> ends; // the chain's length after the node entered at each depth of the way
  walkTree(
      tree, 0, 0,
      [&](std::uint32_t depth) {
        chain.resize(depth == 0 ? callChain.size() : ends[depth - 1]);
        chain += segment(depth);
        ends.resize(depth);
        ends.push_back(chain.size());
      },
      [&](std::uint32_t leaf, std::uint32_t) { visit(leaf, std::string_view(chain)); });
}

} // namespace tesmar::engine
