#pragma once
// The one walk of the current tree, which every set choice, the leaf totals and the tree's readers share, so
// that the order on which every tie rule depends is defined once: the leaves in pre-order, first child before
// second child. A node whose son is 0 or negative is a leaf, so the children of trial divisions are not
// visited. The visit may store a trial division at the leaf it is given.
#include <cstdint>
#include <vector>

#include "tree_store.hpp"

namespace tesmar::engine {

// From node start, whose parent is father, the leaves as visit(leaf, parent), then start's brothers.
template <class Visit>
void walkLeaves(const TreeStore& tree, std::uint32_t start, std::uint32_t father, Visit&& visit) {
  struct Pending {
    std::uint32_t node;
    std::uint32_t father;
  };
  std::vector<Pending> brothers; // of the inner nodes on the way down, visited after their subtrees
  Pending cur{start, father};
  for (;;) {
    const Tnode n = tree.node(cur.node);
    if (n.son > 0) {
      if (n.brother != 0)
        brothers.push_back({std::uint32_t(n.brother), cur.father});
      cur = {std::uint32_t(n.son), cur.node};
      continue;
    }
    visit(cur.node, cur.father);
    if (n.brother != 0) {
      cur.node = std::uint32_t(n.brother);
      continue;
    }
    if (brothers.empty())
      return;
    cur = brothers.back();
    brothers.pop_back();
  }
}

} // namespace tesmar::engine
