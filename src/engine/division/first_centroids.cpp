#include "first_centroids.hpp"

#include <optional>
#include <string>

#include "division_context.hpp"
#include "engine/measures/distances.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "platform/text_file.hpp"
#include "sets/set_text.hpp"

namespace tesmar::engine {
namespace {

// The header line that holds the feature set the tree was made with.
constexpr int featureSetLine = 16;
constexpr std::string_view treeMarker = "Quantization tree";
constexpr std::string_view centroidLine = "Centroid:";

// A tree file that does not have the lines the reader expects.
struct NotATree : RunError {
  NotATree() : RunError("The tree file differs") {}
};

std::string nextLine(TextReader& f) {
  if (f.eof())
    throw NotATree();
  return f.readLine();
}

// The real of a centroid line: blanks around, a sign, digits with an optional point and an exponent, a digit
// first as the writer writes it. Words such as "Nan" or "+Inf", which the writer uses for values that are not
// numbers, are refused.
std::optional<long double> realOfLine(std::string_view line) {
  const std::string_view s = trimBlanks(line);
  const std::size_t i = !s.empty() && (s.front() == '+' || s.front() == '-') ? 1 : 0;
  if (i >= s.size() || s[i] < '0' || s[i] > '9')
    return std::nullopt;
  return tryStrToFloat(s, NumLocale{});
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
  if (!nextLine(f).starts_with(intStr(node, 5) + " node nbr"))
    throw NotATree();
  nextLine(f);
  if (nextLine(f) != centroidLine)
    throw NotATree();
  for (std::uint32_t c : components) {
    const std::optional<long double> v = realOfLine(nextLine(f));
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
    const std::optional<std::int64_t> method = tryStrToInt64(f.readTokenOnLine());
    f.skipLine();
    if (!method)
      throw NotATree();
    if (*method != ctx.form1.RadioGroup12.ItemIndex()) {
      wrongMethod(ctx, path);
      return false;
    }
    for (int line = 2; line < featureSetLine; ++line)
      nextLine(f);
    // The tree file holds the set in the text the program writes, so equal sets have equal texts.
    const std::string line = nextLine(f);
    const std::string currentSet = setText(components);
    if (trimBlanks(line) != currentSet) {
      wrongFeatures(ctx, path, trimBlanks(line), currentSet);
      return false;
    }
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
