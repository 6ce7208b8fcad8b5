#pragma once
// Reading the first division's two centroids from an earlier quantization tree file: the centroids of the
// nodes 1 and 2, the children of that tree's root, one real a line for every component in use.
#include "engine/events/event_store.hpp"

namespace tesmar {
struct DivisionContext;
} // namespace tesmar

namespace tesmar::engine {

// Reads the centroids of nodes 1 and 2 of the tree file at the initial centroids' treeFileDir into centroid1
// and centroid2, with the tree file's own parser. The file's 33 header lines must read as the restore of its
// settings reads them (else error1; a feature set that does not read, error39); it must have been made with
// the current dividing method (else error39 says so) and with the current feature components (its feature
// set up to its nc; else error39 says so), its tree must start after the line "Quantization tree" past the
// header, and every node block read must be the expected node's heading line, its links line, "Centroid:"
// and one real for each component in use (else error1). On any of these, or any read failure, the result is
// false and the caller places the initial centroids itself; the file is closed either way.
bool readFirstCentroids(DivisionContext& ctx, TmeanVector& centroid1, TmeanVector& centroid2);

} // namespace tesmar::engine
