/*
 * Writes three text parts of the run report from the state a run leaves behind: the rows of the
 * tree heap, the use of feature components by step, and the members of the exclude set. The three
 * functions share only the report writer, which each one fetches and flushes when it is done. In
 * the tree table one list of component numbers drives the headings, the rules and the rows, so
 * these stay aligned only while their widths are changed together.
 */
#include "tree_tables.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tree/leaf_walk.hpp"
#include "platform/number_forms.hpp"
#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

// The feature components 0..last that are in the feature set, ascending.
std::vector<std::uint32_t> featureColumns(const RunContext& ctx, std::int32_t last) {
  // The bound is signed so that last = -1 gives an empty list, which happens when treeToreport
  // asks for nc - 1 with nc = 0.
  std::vector<std::uint32_t> columns;
  for (std::int32_t j = 0; j <= last; ++j)
    if (sets::inMegaSet(std::uint32_t(j), ctx.sets.featureMegaSet))
      columns.push_back(std::uint32_t(j));
  return columns;
}

// The 66 signs reach up to the bar that closes the count column. Each centroid column adds 12
// characters, matching a row's cell of 10 digits, a bar and a blank.
void underline(TextWriter& out, std::size_t centroidColumns) {
  std::string line(66, '=');
  for (std::size_t j = 0; j < centroidColumns; ++j)
    line += "|===========";
  out.writeLine(line + "|");
}

// The leaves of the current tree: the nodes a walk from the root reaches whose son is 0 or negative.
std::vector<char> treeLeaves(const engine::TreeStore& tree) {
  // One flag per heap node, heapTop being the last index in use. Nodes the walk does not reach
  // keep 0, so no events are listed for them.
  std::vector<char> leaf(std::size_t(tree.heapTop) + 1, 0);
  engine::walkLeaves(tree, 0, 0, [&](std::uint32_t s, std::uint32_t) { at(leaf, s) = 1; });
  return leaf;
}

// The events of leaf i after its row: a heading, then the events, a line break before every position of sbl
// that is a multiple of 20.
void leafEvents(TextWriter& out, const engine::TreeStore& tree, std::uint32_t i) {
  // Both ends of the range lb..hb belong to the leaf: lb = 5 and hb = 9 give 5 events. The
  // difference is taken in 64 bits, so that an empty range with lb = hb + 1 gives 0.
  const engine::TnodeProps& p = tree.props(i);
  out.writeLine();
  out.writeLine();
  out.write("Events addresses of set (" + std::to_string(std::int64_t(p.hb) - p.lb + 1) +
            " in total), of the final tree leaf (i.e. an end tree node adresse) nbr " + std::to_string(i) +
            ":");
  // With lb = 18 the first two events follow the heading's colon and a new line starts at position
  // 20.
  for (std::uint32_t k = p.lb; k <= p.hb; ++k) {
    if (k % 20 == 0)
      out.writeLine();
    out.write(uintStr(at(tree.sbl, k), 8) + "| ");
  }
}

} // namespace

void treeToreport(RunContext& ctx) {
  Tform1& f = ctx.form1;
  if (!f.CheckBox26.Checked()) {
    f.CheckBox7.setChecked(false);
    f.CheckBox8.setChecked(false);
    return;
  }
  const bool centroids = f.CheckBox8.Checked();
  const bool leafSets = f.CheckBox7.Checked();
  // Without centroids the list stays empty, and the column loops below add nothing.
  const std::vector<std::uint32_t> columns =
      centroids ? featureColumns(ctx, ctx.store.nc) : std::vector<std::uint32_t>{};
  const engine::TreeStore& tree = ctx.tree;

  TextWriter& out = report(ctx);
  out.writeLine();
  out.writeLine("Table 4. Quantization tree.");
  out.writeLine("         Node parameter son<0 means, that the node is a leaf");
  out.writeLine("         and that the parameter's value is its nbr multiplied by -1. ");
  underline(out, columns.size());
  std::string T;
  if (centroids) {
    std::string dashes;
    // The title must be 12 characters wide per column, and its label already takes 22. With three
    // columns including nc, the two below nc give 24 dashes, 10 are cut, and 22 + 14 = 36. The min
    // keeps substr from throwing when there are no dashes.
    for (std::size_t j = 0; j < featureColumns(ctx, ctx.store.nc - 1).size(); ++j)
      dashes += "------------";
    T = "|-centroids components" + dashes.substr(std::min<std::size_t>(10, dashes.size()));
  }
  // The limit of 255 characters applies to the centroid title alone; the numbered heading and the
  // rows are written in full.
  out.writeLine("node|------tree-------|     mean  |     fission    |CART   | node " +
                (T + "| ").substr(0, 255));
  std::string heading2 = " nbr|  son|broth| leaf|   distance|        distance|feature| count|";
  for (std::uint32_t j : columns)
    heading2 += uintStr(j, 11) + "|";
  out.writeLine(heading2);
  underline(out, columns.size());

  // The flags are built only when asked for, so the row loop has to test leafSets before it
  // indexes them.
  const std::vector<char> leaves = leafSets ? treeLeaves(tree) : std::vector<char>{};
  for (std::uint32_t i = 0; i <= tree.heapTop; ++i) {
    const engine::Tnode& node = tree.node(i);
    const engine::TnodeProps& p = tree.props(i);
    std::string row = intStr(i, 4) + "|" + intStr(node.son, 5) + "|" + intStr(node.brother, 5) + "|" +
                      uintStr(p.leafIdx, 5) + "| " + realStr(p.meanDistance, 10, 3) + "| " +
                      realStr(p.fissionDistance, 15, 3) + "| " + uintStr(p.OptComponentNbr, 6) + "| " +
                      uintStr(p.cardinal, 5) + "| ";
    for (std::uint32_t j : columns)
      row += realStr(at(p.centroid, j), 10, 3) + "| ";
    // The row is left open because leafEvents begins by ending it; the writeLine at the end of the
    // loop body closes either the row or the last line of events.
    out.write(row);
    if (leafSets && leaves[i])
      leafEvents(out, tree, i);
    out.writeLine();
  }
  underline(out, columns.size());
  out.flush();
}

void featuresUsageHistToReport(RunContext& ctx) {
  const RunLoop& loop = ctx.loop;
  const std::int32_t nc = ctx.store.nc;
  std::uint32_t most = 0;
  for (std::int32_t i = 0; i <= nc; ++i)
    most = std::max<std::uint32_t>(most, at(loop.featureUseCounter, i));
  // A step cell takes 5 characters, so the largest count sets the width: 6 steps give 30. The
  // minimum of 23 is the length of the heading's text, without which w - 23 would wrap around.
  const std::size_t w = std::max<std::size_t>(5 * std::size_t(most), 23);
  const std::string rule(w + 28, '=');

  TextWriter& out = report(ctx);
  out.writeLine();
  out.writeLine("----------------------CART mode -------------------------------------------------");
  out.writeLine("Table 5. Distribution of features usage in the CART mode");
  out.writeLine();
  out.writeLine(rule);
  out.writeLine("|feature|count|corr. coeff.| u s e d  i n  s t e p" + std::string(w - 23, '.') + "|");
  out.writeLine(rule);
  // K is floating point so that K = 1 does not become an integer division by zero. With K = 5, use
  // in steps 1 and 2 gives (10 - 3) / 20 = 0.35, and in steps 3 and 4 (10 - 7) / 20 = 0.15.
  const long double K = ctx.session.CentroidsNb_glob;
  for (std::int32_t i = 0; i <= nc; ++i) {
    const std::uint16_t c = at(loop.featureUseCounter, i);
    const std::vector<std::uint16_t>& steps = at(loop.featureUseHist, i);
    long double S = 0;
    std::string cells;
    for (std::uint16_t n = 0; n < c; ++n) {
      S += at(steps, n);
      cells += uintStr(at(steps, n), 4) + "|";
    }
    // An early and frequent use gives a larger value.
    const long double r = (c * K - S) / ((K - 1) * K);
    out.writeLine("|" + intStr(i, 7) + "|" + uintStr(c, 5) + "|" + realStr(r, 12, 3) + "|" + cells);
  }
  out.writeLine(rule);
  out.flush();
}

void excludeSetToreport(RunContext& ctx) {
  const ExcludeSetState& x = ctx.exclude;
  TextWriter& out = report(ctx);
  out.writeLine();
  // The heading gives the recorded count, not a count of the numbers listed below it.
  out.write(
      "List of numbers of rare events which will not be taken into account at the second pass (contains " +
      std::to_string(x.excludeSetCard) + " members)");
  std::uint64_t listed = 0;
  for (std::uint32_t e = 0; e < ctx.store.readEventNbr; ++e) {
    if (!sets::inMegaSet(e, x.excludeEventsMegaSet))
      continue;
    // Counts members written, not events scanned; at 0 the break ends the heading's line.
    if (listed % 18 == 0)
      out.writeLine();
    out.write(uintStr(e, 6) + "\t");
    ++listed;
  }
  out.writeLine();
  out.writeLine();
  out.flush();
}

} // namespace tesmar::run
