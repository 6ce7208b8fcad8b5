#pragma once
// The divisions' layer of the program state, on the tree's layer: the criteria and their bindings, the
// division under test, the CART search, the 2-means passes, the initial centroids and the search of a step.
#include "cart_division.hpp"
#include "centroids_division.hpp"
#include "criteria.hpp"
#include "engine/tree/tree_context.hpp"
#include "halves.hpp"
#include "initial_centroids.hpp"
#include "set_choice.hpp"

namespace tesmar {

struct DivisionContext : TreeContext {
  explicit DivisionContext(Platform& p) : TreeContext(p) {}

  engine::Criteria criteria;
  engine::DivisionResult division;
  engine::CartSearch cart;
  engine::TwoMeans twoMeans;
  engine::InitialCentroids initial;
  engine::StepSearch search;
};

} // namespace tesmar
