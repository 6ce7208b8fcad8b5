#pragma once
// The feature-space table's arrays: per feature component, the centroid components of the nodes (sorted in
// place) and the borders between neighbouring sorted centroids. Rebuilt by every Table 6.
#include <vector>

namespace tesmar::run {

struct SpaceTables {
  std::vector<std::vector<double>> centroArr;  // [component][position]
  std::vector<std::vector<double>> bordersArr; // [component][position]
};

} // namespace tesmar::run
