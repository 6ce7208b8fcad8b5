/*
 * Writes the report's tables on how the tree cuts up the feature space: centroids and the borders
 * between them (Table 6), centroid distances measured against standard deviations (Table 7) and
 * the divisions of chosen nodes (Table 8). The three entry points do not call each other; they
 * share the list of used components built by features, the tree and the report writer. Table 6
 * works in stages on arrays kept in the context, Table 7 walks the tree recursively with running
 * sums, and Table 8 also prunes the chosen set and puts it back on the form.
 */
#include "space_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "leaf_tables.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"
#include "sets/set_text.hpp"

namespace tesmar::run {
namespace {

// The feature components among 0..nc, ascending.
std::vector<std::uint32_t> features(const RunContext& ctx, std::int64_t nc) {
  std::vector<std::uint32_t> F;
  // The bound nc is included. The result holds component numbers, not positions, and the tables
  // index centroids and ranges with them directly.
  for (std::int64_t j = 0; j <= nc; ++j)
    if (sets::inMegaSet(std::uint32_t(j), ctx.sets.featureMegaSet))
      F.push_back(std::uint32_t(j));
  return F;
}

// The fill of unused positions: larger than any centroid, so it stays last when sorted.
constexpr double unused = 1.7e308;

// Table 6's rule: text, then per component c and twelve "=".
std::string rule6(std::string_view text, char c, std::size_t components) {
  // A component takes 13 characters, the separator and twelve more, which matches a 12-wide cell
  // with its bar.
  std::string s = "|" + std::string(text);
  for (std::size_t i = 0; i < components; ++i)
    s += c + std::string(12, '=');
  return s + "|";
}

// One part of Table 6: rows 0..lastRow of arr between the components' minima and maxima.
void QuantizationToReport(RunContext& ctx, std::string_view title,
                          const std::vector<std::vector<double>>& arr, std::int64_t lastRow,
                          const std::vector<std::uint32_t>& F) {
  TextWriter& out = report(ctx);
  const NumLocale& loc = ctx.platform.locale();
  // Exponent form keeps the width at 12 whatever the size of the value.
  const auto cell = [&loc](long double x) {
    return padLeft(floatToStrF(x, FloatFormat::Exponent, 6, 1, loc), 12);
  };
  const std::size_t n = F.size();
  out.writeLine();
  out.writeLine("Table 6." + std::string(title));
  out.writeLine(rule6("========", '-', n));
  std::string features = "|        |Features numbers (choosen vectors components numbers)";
  // The title is 53 characters long and the bar makes 54, while the components take 13 each: 5 of
  // them give 65, so 11 blanks are added. Up to 4 components the title is already too long, and
  // the test also keeps the unsigned difference from wrapping.
  if (13 * n > 54)
    features += std::string(13 * n - 54, ' ') + "|";
  out.writeLine(features);
  out.writeLine(rule6("Interval", '-', n));
  std::string numbers = "|  number| ";
  for (std::uint32_t j : F)
    numbers += uintStr(j, 10) + " | ";
  out.writeLine(numbers);
  out.writeLine(rule6("========", '|', n));
  std::string minimum = "|" + padLeft("minimum", 8) + "|";
  std::string maximum = "|" + padLeft("maximum", 8) + "|";
  for (std::uint32_t j : F) {
    const engine::TMinMax& m = at(ctx.prep.MinMax, j);
    minimum += cell(m.min) + "|";
    maximum += cell(m.max) + "|";
  }
  out.writeLine(minimum);
  // The row index is signed, so a lastRow of -1 or less gives a table without rows.
  for (std::int64_t r = 0; r <= lastRow; ++r) {
    std::string row = "|" + intStr(r, 8) + "|";
    // arr is indexed by component first and row second, so a printed line cuts across the
    // component arrays.
    for (std::uint32_t j : F)
      row += cell(at(at(arr, j), r)) + "|";
    out.writeLine(row);
  }
  out.writeLine(maximum);
  out.writeLine(rule6("========", '=', n));
}

// A cell of Table 7 whose value was not computed.
const std::string absentCell = padLeft("-", 6);

// Table 7's walk over the divided nodes in pre-order, with its running sums. A node divided without its
// deviation taken (every CART node) has no multiplier: its cells are written as absent, and it adds to
// neither the multiplier sums nor the cardinals they are averaged over, so that the running and total
// multipliers stay means over the nodes that have one.
struct DeviationWalk {
  RunContext& ctx;
  // Held by reference: the list must outlive the walk and keep its size, since meanstepMult runs
  // parallel to it.
  const std::vector<std::uint32_t>& F;
  bool perComponent;
  // The number of used components; dividing by it turns a sum over components into a mean.
  long double nof;
  std::uint16_t counter = 0;
  std::uint64_t cardSum = 0; // 64 bits: the sums run over every divided node of a deep tree
  std::uint64_t iteratSum = 0;
  std::uint64_t multCardSum = 0; // the cardinals of the nodes with a multiplier
  // The sum of event count times the node's multipliers added over the components; multiplier
  // turns it into a mean.
  long double mult = 0;
  std::vector<long double> meanstepMult;

  std::string multiplier(long double sum) const {
    // A mean weighted by event counts. With 2 components, a node of 100 events and sum 3.0 and one
    // of 50 with 1.5 give 375 / (150 * 2) = 1.250. Before the first node with a multiplier the
    // divisor would be 0, so the cell is shown as absent.
    return multCardSum == 0 ? absentCell : realStr(sum / (multCardSum * nof), 6, 3);
  }

  void TreeExaminer(std::uint32_t d, std::string_view mark) {
    const engine::Tnode node = ctx.tree.node(d);
    // A trial division (son < 0) counts as a division as well.
    if (node.son != 0) {
      checkedInc(counter);
      // The sign only marks a trial division; the size is the number of the first descendant, and
      // the second is reached through that one's brother link.
      const auto s1 = std::uint32_t(std::abs(std::int32_t(node.son)));
      const auto s2 = narrow<std::uint32_t>(ctx.tree.node(s1).brother);
      const engine::TnodeProps& p = ctx.tree.props(d);
      const engine::NodeVector& c1 = ctx.tree.props(s1).centroid;
      const engine::NodeVector& c2 = ctx.tree.props(s2).centroid;
      // The smallest positive normal 80-bit real: a spread below the step times it counts as none.
      constexpr long double epsilon = 0x1p-16382L;
      long double r = 0;
      std::vector<long double> m(F.size());
      if (p.stDevTaken) {
        for (std::size_t i = 0; i < F.size(); ++i) {
          const std::uint32_t j = F[i];
          const long double step = at(c2, j) - at(c1, j);
          const long double deviation = at(p.nodeStDev, j);
          // Half the distance between the two descendants' centroids, in units of the node's
          // deviation: centroids 10 and 14 with deviation 2 give 4 / 4 = 1. The sign is kept, so
          // 14 and 10 give -1 and components can cancel in r. Without any spread the result is
          // practically 0 and nothing is divided by zero.
          m[i] = deviation > std::fabs(step * epsilon) ? step / (2 * deviation) : step * epsilon;
          meanstepMult[i] += m[i] * p.cardinal;
          r += m[i];
        }
        mult += p.cardinal * r;
        multCardSum += p.cardinal;
      }
      // Added for all divided nodes, with or without a multiplier, so an event counts once for
      // each divided node it passed through.
      cardSum += p.cardinal;
      iteratSum += p.iterNbr;
      // The sums already include this node. The card and multiplier cells are therefore running
      // values, while the other cells belong to this node alone.
      std::string row = "|" + uintStr(counter, 5) + "|" + uintStr(p.nodeStep, 5) + "|" + uintStr(d, 5) + "|" +
                        padLeft(mark, 2) + " |" + uintStr(p.cardinal, 6) + "|" + uintStr(cardSum, 6) + "|" +
                        uintStr(p.iterNbr, 6) + "|" + (p.stDevTaken ? multiplier(mult) : absentCell) + "|";
      if (perComponent) {
        for (long double mi : m)
          row += "|" + (p.stDevTaken ? realStr(mi / nof, 6, 3) : absentCell);
        row += "|";
      }
      TextWriter& out = report(ctx);
      out.writeLine(row);
      out.flush();
      // Only the first descendant is called from here; its own call goes on to the second through
      // the brother link below. That gives the order node, son's subtree, brother's subtree.
      TreeExaminer(s1, "s");
    }
    if (node.brother > 0)
      TreeExaminer(std::uint32_t(node.brother), "b");
  }
};

} // namespace

void ShowSpaceQuantization(RunContext& ctx, std::uint16_t nc, std::int32_t nodeHeapTop2) {
  TextWriter& out = report(ctx);
  out.flush();
  // A run of no groups has no rows.
  const std::int64_t top = std::max<std::int64_t>(nodeHeapTop2, -1);
  const std::vector<std::uint32_t> F = features(ctx, nc);
  SpaceTables& s = ctx.space;
  // The outer index is the component number itself, so unused components keep a column of zeros.
  // The inner size is the top + 1 centroids and one spare slot for the fill.
  s.centroArr.assign(std::size_t(nc) + 1, std::vector<double>(std::size_t(top + 2)));
  s.bordersArr.assign(std::size_t(nc) + 1, std::vector<double>(std::size_t(top + 2)));
  for (std::uint32_t j : F) {
    std::ranges::fill(s.centroArr[j], unused);
    std::ranges::fill(s.bordersArr[j], unused);
  }
  for (std::int64_t i = 0; i <= top; ++i)
    for (std::uint32_t j : F)
      s.centroArr[j][std::size_t(i)] = static_cast<double>(at(ctx.tree.props(std::uint32_t(i)).centroid, j));
  QuantizationToReport(
      ctx, "A. Centroids vectors before sorting and min-max of all events features vectors components ranges",
      s.centroArr, top, F);
  // The range includes the spare slot, whose fill is the largest value and so remains last. The
  // components are sorted independently: from here on a row no longer describes one node.
  for (std::uint32_t j : F)
    QuickSort(s.centroArr[j], 0, top + 1);
  QuantizationToReport(
      ctx,
      "B. Centroids vectors after sorting\r\nFeatures Space Quantization - min-max range of all "
      "events features vectors and centers of intervals",
      s.centroArr, top, F);
  // Needs the sorted columns, as a border is the middle of two neighbours: centroids 1, 3, 7 give
  // the borders 2 and 5. That is one fewer than the centroids, so part C ends at row top - 1.
  for (std::uint32_t j : F)
    for (std::int64_t i = 1; i <= top; ++i)
      s.bordersArr[j][std::size_t(i - 1)] = static_cast<double>(
          (static_cast<long double>(s.centroArr[j][std::size_t(i - 1)]) + s.centroArr[j][std::size_t(i)]) /
          2);
  QuantizationToReport(
      ctx,
      "C. Space quantization borders; b[j,i-1]:=(c[j,i-1]+c[j,i])/2;\r\nwhere b - border, c - "
      "centroid, j- vectors component index, i - node index",
      s.bordersArr, top - 1, F);
  out.flush();
}

void standardDeviationRatio(RunContext& ctx) {
  const std::vector<std::uint32_t> F = features(ctx, ctx.store.nc);
  // Item 2 adds a column for each used component to the table.
  const bool M = ctx.form1.RadioGroup5.ItemIndex() == 2;
  long double nof = 0;
  for (std::uint32_t j = 0; j <= ctx.store.vectorsSize; ++j)
    if (sets::inMegaSet(j, ctx.sets.featureMegaSet))
      ++nof;

  std::string rule = "|=====|=====|=====|===|======|======|======|======|";
  std::string title = "Table 7. Standard deviation ratio estimates.";
  std::string head1 = "|  No | Step| node|son|  car-|sum of|Nbr of| Step |";
  std::string head2 = "|     |     |addr |br.| dinal|cards |Iterat|multip|";
  if (M) {
    title += "      ||Standard deviation multipiers for used vectors components";
    head1 += "|Used vectors components numbers";
    head2 += "|";
    for (std::uint32_t j : F) {
      rule += "|======";
      head2 += uintStr(j, 6);
    }
    rule += "|";
    head2 += "|";
  }
  TextWriter& out = report(ctx);
  for (const std::string& line : {std::string(), title, rule, head1, head2, rule})
    out.writeLine(line);

  // The sums not named here start at zero. meanstepMult needs its full size at once, because the
  // walk adds to it by position.
  DeviationWalk walk{
      .ctx = ctx, .F = F, .perComponent = M, .nof = nof, .meanstepMult = std::vector<long double>(F.size())};
  // Starts at the root, which is neither son nor brother and is marked 0. The totals below are
  // complete only after this call returns.
  walk.TreeExaminer(0, "0");

  std::string totals = "|Totals    -     -   -|" + uintStr(walk.cardSum, 6) + "|" + absentCell + "|" +
                       uintStr(walk.iteratSum, 6) + "|" + walk.multiplier(walk.mult) + "|";
  if (M)
    for (long double sum : walk.meanstepMult)
      totals += "|" + (walk.multCardSum == 0 ? absentCell : realStr(sum / walk.multCardSum, 6, 3));
  out.writeLine(totals + "|");
  out.writeLine(rule);
  out.flush();
}

void showNodeFission(RunContext& ctx, std::uint16_t nodeNbr) {
  const std::vector<std::uint32_t> F = features(ctx, ctx.store.nc);
  TextWriter& out = report(ctx);
  std::string rule = "|=========|=========|";
  std::string head1 = "|  events |  events ||Features centroids   ";
  std::string head2 = "|   index |addresse |";
  for (std::uint32_t j : F) {
    rule += "|==========";
    head2 += "|" + uintStr(j, 10);
  }
  rule += "|";
  // Ten blanks for every number 2..(the number of features) that is itself a feature.
  for (std::uint32_t i = 2; i <= F.size(); ++i)
    if (sets::inMegaSet(i, ctx.sets.featureMegaSet))
      head1 += std::string(10, ' ');
  out.writeLine();
  out.writeLine("Table 8. Fissios of chosen nodes, i.e. of: " + ctx.form1.Label136.Caption());
  out.writeLine(rule);
  out.writeLine(head1 + "|");
  out.writeLine(head2 + "|");
  out.writeLine(rule);

  const auto printCentroid = [&](std::uint32_t d) {
    std::string line = "|centroid:|" + uintStr(d, 9) + "|";
    // Centroid components are rounded to whole numbers here, halves to the even neighbour (2.5
    // becomes 2), while the events' own components are written as reals.
    for (std::uint32_t j : F)
      line += "|" + intStr(roundHalfEven(at(ctx.tree.props(d).centroid, j)), 10);
    out.writeLine(line + "|");
    out.writeLine();
  };
  const auto NodeSetToReport = [&](std::uint32_t node, std::string_view which) {
    const engine::TnodeProps& p = ctx.tree.props(node);
    out.writeLine("Node " + std::to_string(node) + "; " + std::string(which) +
                  " descendant, events count=" + std::to_string(p.cardinal));
    printCentroid(node);
    // Comes before the loop because sbl is then read with plain indexing, which checks nothing.
    engine::checkPositions(ctx.tree.sbl, p.lb, p.hb);
    for (std::int64_t pos = p.lb; pos <= std::int64_t(p.hb); ++pos) {
      // A node owns the positions lb..hb of sbl, both included, and what stands there is the event
      // number; the row shows the two side by side.
      const std::uint32_t e = ctx.tree.sbl[std::size_t(pos)];
      const std::span<const float> vector = std::as_const(ctx.store.vectList).row(e);
      std::string line = "|" + intStr(pos, 9) + "|" + uintStr(e, 9) + "|";
      for (std::uint32_t j : F)
        line += "|" + realStr(at(vector, j), 6);
      out.writeLine(line + "|");
    }
  };

  // A reference to the run's own set, so the exclusions below outlast this call.
  sets::TarrSet& chosen = ctx.sets.fissionMegaSet;
  // Signed, so that an empty node heap gives -1 and no node passes the test.
  const std::int64_t m = std::int64_t(ctx.tree.nodeHeapTop()) - 1;
  for (std::uint32_t k = 0; k <= nodeNbr; ++k) {
    if (!sets::inMegaSet(k, chosen) || k >= m) {
      sets::excludeFromMegaSet(k, chosen);
      continue;
    }
    out.writeLine();
    const engine::Tnode node = ctx.tree.node(k);
    // A trial division, with its negative son, counts as not divided here, unlike in Table 7. The
    // node stays in the chosen set.
    if (node.son <= 0) {
      out.writeLine("The " + std::to_string(k) + "-th node was not splitted");
      continue;
    }
    const auto s1 = std::uint32_t(node.son);
    const auto s2 = narrow<std::uint32_t>(ctx.tree.node(s1).brother);
    const engine::TnodeProps& p = ctx.tree.props(k);
    out.writeLine("Fission of the node " + std::to_string(k) + "; events count=" +
                  std::to_string(p.cardinal) + ", descendants: son=" + std::to_string(s1) +
                  "broth=" + std::to_string(s2) + ". Fission distance=" + realStr(p.fissionDistance, 12));
    printCentroid(k);
    NodeSetToReport(s1, "first");
    NodeSetToReport(s2, "second");
  }
  // Done after the loop, so that the field shows the set without the numbers just excluded.
  ctx.form1.Edit34.setText(sets::MegaSetConstructorReconstruction(chosen));
  out.writeLine(rule);
  out.flush();
}

} // namespace tesmar::run
