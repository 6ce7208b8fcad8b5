#include "first_centroids.hpp"

#include <optional>
#include <string>

#include "division_context.hpp"
#include "engine/measures/distances.hpp"
#include "engine/tree/tree_file_text.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "platform/text_file.hpp"
#include "sets/set_text.hpp"

namespace tesmar::engine {
namespace {

// The header lines the reader judges the tree by: the dividing method and the feature set it was made with.
constexpr int methodLine = 1;
constexpr int featureSetLine = 16;

// A tree file that does not have the lines the reader expects.
struct NotATree : RunError {
  NotATree() : RunError("The tree file differs") {}
};

std::string nextLine(TextReader& f) {
  if (f.eof())
    throw NotATree();
  return f.readLine();
}

// The components whose centroid lines the file holds: the members of its feature set up to its nc.
std::vector<std::uint32_t> fileComponents(const TreeFileHeader& h) {
  std::vector<std::uint32_t> c;
  for (std::int64_t j = 0; j <= h.nc && std::uint64_t(j) < h.featureMegaSet.capacity(); ++j)
    if (sets::inMegaSet(std::uint32_t(j), h.featureMegaSet))
      c.push_back(std::uint32_t(j));
  return c;
}

// The set-constructor text of the components, as the tree file's writer writes a feature set.
std::string setText(const std::vector<std::uint32_t>& components) {
  sets::TarrSet set(components.empty() ? 1 : components.back() / 8 + 1);
  for (std::uint32_t c : components)
    sets::includeRange(set, c, c);
  return sets::MegaSetConstructorReconstruction(set);
}

void wrongMethod(DivisionContext& ctx, const std::string& path) {
  const bool cartNow = ctx.form1.RadioGroup12.ItemIndex() == 0;
  errors::error39(ctx, cartNow
                           ? "Proc. \"ReadFirstCentroids\"\r\nThe first centroids could't be read. The "
                             "existing tree\r\n" +
                                 path +
                                 "\r\nwas prepared with the \"centroids\" but now you apply the \"CART\" "
                                 "method\r\nTry again, do not read the \"first centroids\""
                           : "Proc. \"ReadFirstCentroids\"\r\nThe first centroids can't be read. The "
                             "existing tree\r\n" +
                                 path +
                                 "\r\nwas prepared with the \"CART\" but now you apply the \"centroids\"  "
                                 "method\r\nTry again, do not read the \"first centroids\"");
}

void wrongFeatures(DivisionContext& ctx, const std::string& path, std::string_view file,
                   const std::string& now) {
  errors::error39(ctx,
                  "Proc. \"ReadFirstCentroids\"\r\nThe first centroids can't be read. The existing tree\r\n" +
                      path + "\r\nwas prepared with the features " + errors::shortText(file) +
                      " but now you apply the features " + now +
                      "\r\nTry again, do not read the \"first centroids\"");
}

// One node block: the heading of node `node`, its links, "Centroid:" and one real per component in use.
void readNodeCentroid(TextReader& f, std::uint32_t node, const std::vector<std::uint32_t>& components,
                      TmeanVector& centroid) {
  if (!isNodeHeading(nextLine(f), node))
    throw NotATree();
  nextLine(f);
  if (nextLine(f) != centroidMarker)
    throw NotATree();
  for (std::uint32_t c : components) {
    const std::optional<long double> v = parseCentroidLine(nextLine(f));
    if (!v)
      throw NotATree();
    centroid[c] = *v;
  }
}

} // namespace

bool readFirstCentroids(DivisionContext& ctx, TmeanVector& centroid1, TmeanVector& centroid2) {
  const std::string& path = ctx.initial.treeFileDir;
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  checkComponents(components, std::min(centroid1.size(), centroid2.size()));
  TextReader f;
  bool result = true;
  try {
    f.open(pathOf(path));
    // The whole header is read as the restore of its settings reads it: a file whose lines cannot all be
    // read is no tree this reader can place its nodes in (a line end inside a path, written before paths
    // were kept on their lines, moves every later line).
    const std::vector<std::string> lines = readTreeHeaderLines(f);
    const ParsedTreeHeader parsed = parseTreeHeader(lines);
    const TreeFileHeader& h = parsed.header;
    auto faultBefore = [&](int line) { return parsed.fault && parsed.fault->line < line; };
    if (faultBefore(methodLine + 1))
      throw NotATree();
    if (h.method != ctx.form1.RadioGroup12.ItemIndex()) {
      wrongMethod(ctx, path);
      return false;
    }
    if (faultBefore(featureSetLine) || lines.size() < std::size_t(featureSetLine))
      throw NotATree();
    // The file holds a centroid line for each component of its own feature set up to its own nc: that must
    // be the feature set of this run.
    if (faultBefore(featureSetLine + 1) || fileComponents(h) != components) {
      wrongFeatures(ctx, path, trimBlanks(lines[featureSetLine - 1]), setText(components));
      return false;
    }
    if (parsed.fault)
      throw NotATree();
    while (nextLine(f) != treeMarker) {
    }
    // The root's centroid is read on the way; the first division's two children follow it.
    readNodeCentroid(f, 0, components, centroid2);
    readNodeCentroid(f, 1, components, centroid1);
    readNodeCentroid(f, 2, components, centroid2);
    f.close();
  } catch (const std::exception&) {
    errors::error1(ctx, f, result);
  }
  return result;
}

} // namespace tesmar::engine
