/*
 * Orders the leaves of a run's tree by how many events they hold and writes them out as report
 * tables. FinalIRToreport drives the summary: showLeavesSetsCounts fills leafCardArr and sorts it
 * together with the leaf list, then Table 2, the collection row and, if asked for, Table 3 follow.
 * Tables 3 and 9 take their leaves from that shared list, so they show the order the last sort
 * gave it. Table 9 also reads leafCardArr and needs the sort to have run first. Both sorts go
 * through one partitioning template and differ only in the exchange they hand it.
 */
#include "leaf_tables.hpp"

#include <array>
#include <utility>

#include "engine/events/category_registry.hpp"
#include "errors/catalogue.hpp"
#include "errors/catalogue_frame.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "run/collection/collection_file.hpp"
#include "run/report/report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using engine::cathVariables;

// Hoare's partitioning: i runs up while a[i] < x, j down while a[j] > x; the pair is exchanged while i <= j.
template <class A, class Exchange>
void hoare(A& a, std::int64_t l, std::int64_t r, const Exchange& exchange) {
  // Traced on 3, 1, 2 with l = 0 and r = 2: x is 1, i stays at 0 and j drops to 1, the exchange
  // gives 1, 3, 2 and leaves i = 1, j = 0. Only 1..2 is sorted again, which gives 1, 2, 3.
  std::int64_t i = l;
  std::int64_t j = r;
  // Held as a copy, since an exchange may move the pivot's element while the scans still compare
  // with its value.
  const auto x = at(a, (l + r) / 2);
  do {
    // The scans carry no bound test of their own: on the first pass the pivot stops them both,
    // later the elements already exchanged do.
    while (at(a, i) < x)
      ++i;
    while (x < at(a, j))
      --j;
    // Equality must be let in: with i == j the element is exchanged with itself, but the two
    // indices still step past each other. Without that step the loop would never end.
    if (i <= j) {
      exchange(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  // Here j is below i, and an element left between them equals the pivot and is in its final
  // place. A part of one element or none is not entered.
  if (l < j)
    hoare(a, l, j, exchange);
  if (i < r)
    hoare(a, i, r, exchange);
}

// Nine characters; the row builder of Table 3 pads it to the 10 of a category cell.
constexpr std::string_view placeholder = "    -    ";
// The segments follow the cells of a leaf row with the blank before each bar: 7 and 8 wide for the
// leaf columns, 11 for a category cell (10 and a blank), then 12 and 13 for the last two.
constexpr std::string_view table3Rule =
    "|=======|========|========|===========|===========|===========|===========|===========|===========|"
    "===========|===========|===========|===========|===========|===========|============|=============|";
constexpr std::string_view table3HeadExcel =
    "|Leaf no|leaf no-|leaf set|--------------------| IR for:|-----------------------|recognition| error "
    "for:-|-----------------------|  maximum| at for:--|-------------------|mean Euclid.|   optimal   |";
constexpr std::string_view table3HeadText =
    "|Leaf no|leaf no-|leaf set|-------------------- IR for:-------------------|--------recognition error "
    "for:-----------------|--------maximum at for:------------------------|mean Euclid.|   optimal   |";
constexpr std::string_view table9Rule = "|=============================|";

// Item 0 of this group is the CART approach, in which there are no iterations and a leaf has a
// component number to show.
bool cart(const RunContext& ctx) {
  return ctx.form1.RadioGroup12.ItemIndex() == 0;
}

bool on(RunContext& ctx, int k) {
  return engine::cathCheckBox(ctx.form1, k).Checked();
}

// The set-choice criterion as the notes quote it: the radio group's caption and its chosen item.
std::string criterionText(const RunContext& ctx) {
  const RadioGroup& r = ctx.form1.RadioGroup22;
  // A negative index means that no item is chosen, so the item list is not read with it.
  const int item = r.ItemIndex();
  return errors::Q(r.Caption() + "\\" + (item < 0 ? std::string("not determined") : at(r.Items(), item)));
}

// A leaf's three cells of category k: its information radius, its recognition errors and its majority value.
struct CathCells {
  std::string IR, errors, majority;
};

} // namespace

// Only a is compared; b just follows the exchanges, so b[i] stays the partner of a[i]. With counts
// 5, 2 and leaves 7, 9 at positions 1..2 the result is 2, 5 and 9, 7. Both arrays must reach
// position r.
void QuickSort(std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& b, std::int64_t l, std::int64_t r) {
  hoare(a, l, r, [&](std::int64_t i, std::int64_t j) {
    std::swap(at(a, i), at(a, j));
    std::swap(at(b, i), at(b, j));
  });
}

void QuickSort(std::vector<double>& a, std::int64_t l, std::int64_t r) {
  hoare(a, l, r, [&](std::int64_t i, std::int64_t j) { std::swap(at(a, i), at(a, j)); });
}

std::string DelSpace(std::string_view s) {
  // Shortens the view only, the caller's text is untouched. A name made of blanks alone ends as an
  // empty string, and tabs are kept.
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return std::string(s);
}

void showLeavesSetsCounts(RunContext& ctx, bool graphRepeat, std::string_view callChain) {
  try {
    LeafSummary& s = ctx.leafSummary;
    const std::uint16_t n = ctx.totals.leafNodeNbr;
    // A reference, so the sort below rearranges the run's own leaf list and not a local copy.
    engine::TlwArr& leafNodes = ctx.totals.leafNodes;
    // Leaves are numbered from 1, hence the extra element. Position 0 is filled as well but stays
    // out of the sort and the graph.
    s.leafCardArr.resize(std::size_t(n) + 1);
    for (std::uint32_t i = 0; i <= n; ++i)
      s.leafCardArr[i] = ctx.tree.props(at(leafNodes, i)).cardinal;
    // Must come before the frame is drawn: only after the ascending sort is the element at n the
    // largest count, which the frame gets as its vertical range.
    QuickSort(s.leafCardArr, leafNodes, 1, n);

    Tform1& f = ctx.form1;
    // Kept by reference because IRframe is handed the same scale object: whatever it sets there is
    // seen by the drawing loop. If the frame is not redrawn, the loop uses the scale as an earlier
    // call left it.
    const engine::PlotScale& scale = ctx.plots.scale(7);
    if (graphRepeat || !f.CheckBox10.Checked() || !s.onceShowed) {
      f.Label100.setVisible(true);
      f.Label100.setFontBold(true);
      f.Label100.setCaption("Cardinals (manyness of members) of final tree leaves");
      plots(ctx.upward)
          .IRframe(f.Panel7, f.canvas(), ctx.session.CentroidsNb_glob, at(s.leafCardArr, n), {},
                   ctx.plots.scale(7), false, "Sorted leaves nbrs", callChain);
      // Set only once IRframe has returned, so a failed first drawing is tried again by the next
      // call.
      s.onceShowed = true;
    }
    // Each division turns one leaf into two, so n leaves stand for n - 1 steps: 4 leaves give
    // "After 3-rd step".
    const int steps = int(n) - 1;
    f.Label168.setCaption(steps == 2   ? "After 2-nd step"
                          : steps == 3 ? "After 3-rd step"
                                       : "After " + std::to_string(steps) + "-th step");
    double prevX = f.Panel7.Left();
    double prevY = at(s.leafCardArr, 1);
    for (std::uint32_t i = 1; i + 1 <= n; ++i) {
      // Positions are counted from the panel's left edge: with wspx 20 and Left 100, i = 3 lies at
      // 160.
      const double currX = i * scale.wspx + f.Panel7.Left();
      engine::window(ctx.hooks).IRdrawings(f.Panel7, f.canvas(), n, prevX, currX, prevY, s.leafCardArr[i],
                                           scale.wspy, scale.topHeight, ctx.plots.cl(5));
      prevX = currX;
    }
  } catch (const std::exception&) {
    // The exception is not passed on, so unless error49 itself throws, FinalIRToreport continues
    // with Table 2. If only the drawing failed, the leaf list is already sorted.
    errors::error49(ctx, ctx.store.trueEventNbr);
  }
}

void FinalIRToreport(RunContext& ctx, std::string_view, std::uint32_t EventNbr, std::uint16_t step,
                     std::string_view callChain) {
  // The sort goes first because Table 3 takes its rows from the leaf list it rearranges: the rows
  // come out by rising event count.
  const std::string chain = errors::callChainAdd(callChain, "FinalIRtoReport");
  showLeavesSetsCounts(ctx, false, chain);
  Table2ToReport(ctx, EventNbr, step);
  Table2CollectionRow(ctx, chain);
  if (ctx.form1.CheckBox6.Checked())
    Table3ToReport(ctx, EventNbr);
}

void Table2ToReport(RunContext& ctx, std::uint32_t EventNbr, std::uint16_t step) {
  TextWriter& out = report(ctx);
  // Four cells of 7 characters and five bars make 33.
  const std::string rule(33, '=');
  out.writeLine("Table 2. Totals (sum of values over leaves of the quantization tree)");
  out.writeLine("         step - step, in which given cathegory already got representative events");
  out.writeLine("         groups for all its values (showed by a vertical line on drawings)");
  out.writeLine(rule);
  out.writeLine("|Class. |IRadius|Err %  |  step |");
  out.writeLine(rule);
  // A run that ends before its first division has made no step: its sums are divided by 1.
  const long double steps = step == 0 ? 1 : step;
  for (int k = 1; k <= cathVariables; ++k) {
    std::string row = "|" + padLeft(ctx.registry.YName(k), 7) + "|";
    if (on(ctx, k)) {
      // A step of 0 stands for a category that has not got its representative events; it is shown
      // as a question mark.
      const std::uint16_t allStep = ctx.stats.cath(k).AllStep;
      // The radius is a mean per step. The error sum becomes a percentage through percNorm_glob,
      // which outputGraphDataPrepare sets to 100 / events: with 200 events the factor is 0.5, and
      // 30 errors give 15.000.
      row += realStr(ctx.totals.cathIrGlob(k) / steps, 7, 3) + "|" +
             realStr(ctx.totals.cathRecErrSum(k) * ctx.frames.percNorm_glob, 7, 3) + "|" +
             padLeft(allStep == 0 ? "   ?   " : std::to_string(allStep), 7) + "|";
    } else {
      row += "   -   |   -   |";
    }
    out.writeLine(row);
  }
  out.writeLine(rule);
  out.writeLine("distortion.................." +
                realStr(static_cast<long double>(ctx.totals.distortion) / EventNbr, 0, 3));
  out.writeLine("total iterations number....." + std::to_string(ctx.twoMeans.totalIterNbr));
  if (cart(ctx))
    out.writeLine("Note: There are no iterations in the \"CART\" approach");
  out.flush();
}

void Table3ToReport(RunContext& ctx, std::uint32_t EventNbr) {
  TextWriter& out = report(ctx);
  const engine::CategoryRegistry& reg = ctx.registry;
  const NumLocale& loc = ctx.platform.locale();
  out.writeLine();
  out.writeLine("Table 3.");
  out.writeLine(
      "Recognition errors and information radius (IR) values for histograms in leaves sets of the final "
      "tree for " +
      DelSpace(reg.YName(1)) + "'s," + DelSpace(reg.YName(2)) + "'s, " + DelSpace(reg.YName(3)) +
      "'s, and the " + DelSpace(reg.YName(4)) + "'s cathegories.");
  out.writeLine(table3Rule);
  // The Excel heading breaks the group titles at additional bars, while the text heading spans
  // each group of categories with a single cell.
  out.writeLine(ctx.form1.RadioGroup17.ItemIndex() == 1 ? table3HeadExcel : table3HeadText);
  std::string head = "|de nbr |de addr |count   |  ";
  // Two blanks, the name in 8 and one more blank fill the 11 characters of a category cell. The
  // two leading blanks are written along with the bar of the cell before, which is why the last
  // category ends differently.
  for (int group = 0; group < 3; ++group)
    for (int k = 1; k <= cathVariables; ++k)
      head += padLeft(reg.YName(k), 8) +
              (group == 2 && k == cathVariables ? " | Distance   | CART feature|" : " |  ");
  out.writeLine(head);
  out.writeLine(table3Rule);

  // The categories' sums over the leaves, for the totals row.
  std::array<long double, cathVariables> IRsums{};
  std::array<std::uint64_t, cathVariables> errorSums{};
  std::uint64_t counts = 0;
  long double distances = 0;
  const auto row = [](std::string text, const std::array<CathCells, cathVariables>& cells) {
    // Goes through the parts first and the categories second, so all radii stand together, then
    // all error counts, then all majority values, as the heading groups them.
    for (auto part : {&CathCells::IR, &CathCells::errors, &CathCells::majority})
      for (const CathCells& c : cells)
        text += padLeft(c.*part, 10) + " |";
    return text;
  };
  const std::uint16_t n = ctx.totals.leafNodeNbr;
  for (std::uint32_t i = 1; i <= n; ++i) {
    // i is the leaf's position in the sorted list, leaf its node number in the tree; the row shows
    // both.
    const std::uint32_t leaf = at(ctx.totals.leafNodes, i);
    const engine::TnodeProps& p = ctx.tree.props(leaf);
    std::array<CathCells, cathVariables> cells;
    for (int k = 1; k <= cathVariables; ++k) {
      CathCells& c = cells[engine::cathIndex(k)];
      if (!on(ctx, k)) {
        // A category that is switched off gets three dashes here and, through the continue, adds
        // nothing to the sums.
        c = {std::string(placeholder), std::string(placeholder), std::string(placeholder)};
        continue;
      }
      IRsums[engine::cathIndex(k)] += p.cathIr(k);
      errorSums[engine::cathIndex(k)] += p.cathRecErr(k);
      c = {floatToStrF(p.cathIr(k), FloatFormat::Fixed, 10, 3, loc), std::to_string(p.cathRecErr(k)),
           codeChar(ctx, k, p.maxCath(k))};
    }
    counts += p.cardinal;
    // Weighted by the leaf's event count, so that the totals row can divide by the events: 30
    // events at 2.0 and 10 at 4.0 give 100, and 100 / 40 is 2.5.
    distances += static_cast<long double>(p.cardinal) * p.meanDistance;
    const std::string cartCell = cart(ctx) ? std::to_string(p.OptComponentNbr) : "     -      ";
    out.writeLine(
        row("|" + uintStr(i, 6) + " |" + uintStr(leaf, 7) + " |" + uintStr(p.cardinal, 7) + " |", cells) +
        realStr(p.meanDistance, 11, 3) + " |" + padLeft(cartCell, 12) + " |");
  }
  out.writeLine(table3Rule);
  std::array<CathCells, cathVariables> totals;
  for (int k = 1; k <= cathVariables; ++k) {
    const std::size_t c = engine::cathIndex(k);
    // Unlike the distance, the radius is a plain mean over the leaves whatever their size: 0.2 and
    // 0.4 give 0.300. The errors are a sum, and the majority value is that of the root, node 0,
    // which stands for the whole set.
    totals[c] = on(ctx, k)
                    ? CathCells{floatToStrF(IRsums[c] / n, FloatFormat::Fixed, 10, 3, loc),
                                std::to_string(errorSums[c]), codeChar(ctx, k, ctx.tree.props(0).maxCath(k))}
                    : CathCells{std::string(placeholder), std::string(placeholder), std::string(placeholder)};
  }
  out.writeLine(
      row("|" + padLeft("Totals", 6) + " |" + padLeft(" - ", 7) + " |" + uintStr(counts, 7) + " |", totals) +
      realStr(distances / EventNbr, 11, 3) + " |" + padLeft("     -      ", 12) + " |");
  out.writeLine(table3Rule);
  out.writeLine("Notes");
  out.writeLine();
  // Taken once, so that both notes quote the same text.
  const std::string criterion = criterionText(ctx);
  out.writeLine(errors::literal(ctx,
                                "1.\tNumer liścia wynika z kolejności obróbki jego zbioru, co z kolei jest "
                                "determinowane kryterium wyboru ") +
                criterion);
  out.writeLine("2.\tThe column \"leaf node nr\" shows rows nr in the tree.");
  out.writeLine(
      "\tIt is a tree node number resulted from order of processing (not from a tree path sequence), "
      "determined by the set choice (for spliting) criterion, i.e. " +
      criterion);
  out.flush();
}

void LeavesSetsCountsToReport(RunContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "LeavesSetsCountsToReport");
  // Declared outside the try block so that the handler can tell the row. 65535 means the failure
  // came before the first row; after the last row i is one above the number of leaves.
  std::int32_t i = 65535;
  try {
    TextWriter& out = report(ctx);
    const LeafSummary& s = ctx.leafSummary;
    out.writeLine();
    out.writeLine("Table 9. Groups (i.e. leafs) sets cardinals sorted according to their manyness.");
    out.writeLine("The beneath list can help to denote rare events treshold");
    out.writeLine();
    out.writeLine(table9Rule);
    out.writeLine("|group |nodeAddr.|set manyness|");
    out.writeLine(table9Rule);
    std::uint32_t sum = 0;
    for (i = 1; i <= ctx.totals.leafNodeNbr; ++i) {
      // The count and the node number at position i belong together only because the sort moved
      // both arrays alike; refilling one of them alone would mix up the rows.
      const std::uint32_t count = at(s.leafCardArr, i);
      out.writeLine("|" + intStr(i, 5) + " |" + uintStr(at(ctx.totals.leafNodes, i), 9) + "|" +
                    uintStr(count, 11) + " |");
      // Goes through checkedAdd because a plain 32-bit addition would wrap without notice.
      sum = checkedAdd(sum, count);
    }
    out.writeLine(table9Rule);
    // The label fills the 18 characters that the first two cells take with their bars (1 + 5 + 2 +
    // 9 + 1), which puts the sum under the counts.
    out.writeLine("| Total           " + uintStr(sum, 11) + " |");
    out.writeLine(table9Rule);
    out.flush();
  } catch (const std::exception&) {
    errors::error64(ctx, i, chain);
  }
}

} // namespace tesmar::run
