/*
 * Writes a table of the report: a caption in text or spreadsheet form, then one row per step,
 * which also goes to labels and, if switched on, to curves. Both forms share one assembly routine
 * and differ in their tables of text pieces and their opening lines. A row's figures are gathered
 * first from the tree, the totals and the frame scales, then serve file, labels and plots in that
 * order. Caption and rows each read the CART choice and the category check boxes afresh from the
 * form, so these must not change between them, or the columns stop matching.
 */
#include "report_table1.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/events/category_registry.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "report_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using engine::cathVariables;

// One line of the caption's column heads, assembled from pieces: the CART piece only with CART, then for
// every category that is on its piece, with its name in front when the line names the categories.
struct CaptionLine {
  std::string_view base;
  std::string_view cart;
  // Written even when no category is on: in the text form its four dashes then complete the time
  // column, 4 + 7 = 11 characters.
  std::string_view beforeCategories;
  int nameWidth; // -1: no name; 0: the name unpadded; else right-aligned in that width
  std::array<std::string_view, cathVariables> category;
  std::string_view end;
};

// The underline, header line 1 and header line 2 of each form.
using CaptionForm = std::array<CaptionLine, 3>;

// One category takes 16 characters in a text row: two numbers of width 7, each followed by a bar.
constexpr std::string_view textUnderline16 = "================";
constexpr CaptionForm textCaption{{
    {"=================================================================================================+",
     "==================",
     "",
     -1,
     {textUnderline16, textUnderline16, textUnderline16, textUnderline16},
     "==========|"},
    {"|      |isolat. |-------node adresses------|-------set counts---------|iter|fission   |distortion|",
     "Optimal component|",
     "----",
     8,
     {"---|----", "---|----", "---|----", "---|----"},
     "-Time-|"},
    {"| step |treshold|  father|    son | brother|  father|    son | brother|nbr |distance  |          |",
     "number|mean value|",
     "",
     -1,
     {"  IR   |error %|", "  IR   |error %|", "  IR   |error %|", "  IR   |error %|"},
     "  [sec]   |"},
}};

// Here the bars count, not the widths: a group title is followed by one bar per column it covers,
// so the empty cells keep later titles in place. "node addresses" ends in three bars for father,
// son and brother, a category name in two for IR and error.
constexpr CaptionForm excelCaption{{
    {"=======|========|========|========|========|========|========|=======|=======|=========|=======|======="
     "|",
     "=======|========|",
     "",
     -1,
     {"========|=========|", "=======|=========|", "==========|=========|", "==========|=========|"},
     "======|"},
    {"|      |isolat. |node addresses---------|||set  "
     "counts------------------|||iterations|fission|distortion|",
     "Optimal component---------||",
     "",
     0,
     {"------||", "------||", "------||", "------||"},
     "Time|"},
    {"| step |treshold|  father|    son | brother| father |    son | brother|number|distance  |          |",
     "number|mean value|",
     "",
     -1,
     {"IR|error[%]|", "IR|error[%]|", "IR|error[%]|", "IR|error[%]|"},
     "   [sec]  |"},
}};

constexpr std::array<std::string_view, 10> legend{
    "Results of histograms comparing with the information radius function",
    "Global totals (sum of IR values over leaves of the quantization tree).",
    "",
    "       IR = Information Radius",
    "     card = count of elements in a given set",
    "    error = error in a selftest.",
    "    count = total count of elements in a given cathegory group",
    "Note: errors for cathegories values are counts of classifications different from classifications "
    "dominating in a given clusters group",
    "",
    "Table 1.",
};

// Decides both the caption's CART piece and the two extra cells of each row, so the two stay in
// step.
bool cart(const RunContext& ctx) {
  return ctx.form1.RadioGroup12.ItemIndex() == 0;
}

// With CART and two categories on, the text underline becomes base + 18 + 2 * 16 + 11 characters;
// a category that is off leaves no gap.
std::string assemble(RunContext& ctx, const CaptionLine& line) {
  std::string s(line.base);
  if (cart(ctx))
    s += line.cart;
  s += line.beforeCategories;
  for (int k = 1; k <= cathVariables; ++k) {
    if (!engine::cathCheckBox(ctx.form1, k).Checked())
      continue;
    if (line.nameWidth >= 0)
      s += padLeft(ctx.registry.YName(k), line.nameWidth);
    s += line.category[engine::cathIndex(k)];
  }
  s += line.end;
  return s;
}

// The form's three lines give four lines of output, as the underline is built once and written
// above and below the headers.
void caption(RunContext& ctx, const CaptionForm& form, const std::string& opening,
             std::initializer_list<std::string_view> note) {
  TextWriter& out = report(ctx);
  for (std::string_view line : legend)
    out.writeLine(line);
  out.writeLine(opening);
  out.writeLine();
  for (std::string_view line : note)
    out.writeLine(line);
  const std::string underline = assemble(ctx, form[0]);
  out.writeLine(underline);
  out.writeLine(assemble(ctx, form[1]));
  out.writeLine(assemble(ctx, form[2]));
  out.writeLine(underline);
  out.flush();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Division truncates toward zero; taking 399 off a negative year first makes it round down, so
  // the year within the era stays in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives (153 * 0 + 2) / 5 + 1 - 1 = 0, 1 January
  // gives 1532 / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and the day in it 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + std::int64_t(doe) - 719468;
}

std::int64_t wholeSeconds(const DateTime& t) {
  return daysFromCivil(t.year, unsigned(t.month), unsigned(t.day)) * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

// The category's two values of the row: the mean information radius over the step + 1 leaves and the
// recognition error in per cent of the events of the run.
struct CathCells {
  bool on = false;
  double IR = 0;
  double E = 0;
};

// One segment of a step curve through the main window's curve routine.
void segment(RunContext& ctx, Panel& panel, int plot, double& prevY, double currY, TColor colour) {
  // The plot's scale must already be set by its frame. prevY refers to the value stored in the
  // curves, and currX must hold this plot's position before the call.
  const engine::PlotScale& scale = ctx.plots.scale(plot);
  engine::window(ctx.hooks).IRdrawings(panel, ctx.form1.canvas(), ctx.session.CentroidsNb_glob,
                                       ctx.curves.prevX, ctx.curves.currX, prevY, currY, scale.wspy,
                                       scale.topHeight, colour);
}

// With wspx 2.5 and a panel at 10, step 4 lies at 4 * 2.5 + 10 = 20.
double stepX(RunContext& ctx, const Panel& panel, int plot, std::uint16_t step) {
  return step * ctx.plots.scale(plot).wspx + panel.Left();
}

} // namespace

void RowsToReportTableCaptionTXT(RunContext& ctx) {
  std::string opening =
      "IR means over all leaves at a given stage of the tree building and, if recquiread, over "
      "the dependant variables, i.e.: ";
  const engine::CategoryRegistry& reg = ctx.registry;
  // All four names appear here, whether or not their check boxes are on.
  opening += errors::Q(reg.YName(1)) + ", " + errors::Q(reg.YName(2)) + ", " + errors::Q(reg.YName(3)) +
             " and " + errors::Q(reg.YName(4)) + " values clusters groups";
  caption(ctx, textCaption, opening, {});
}

void RowsToReportTableCaptionEXCEL(RunContext& ctx) {
  const engine::CategoryRegistry& reg = ctx.registry;
  const std::string opening =
      "IR means over all leaves at a given stage of the tree building and, if recquiread, over " +
      reg.YName(1) + ", " + reg.YName(2) + ", " + reg.YName(3) + " and " + reg.YName(4) +
      " variable values clusters groups";
  caption(
      ctx, excelCaption, opening,
      {"NOTE: This report version should be opened with the MS Excel using the \"|\" as the separator sign.",
       ""});
}

// From 23:59:50 to 00:00:10 the next day gives 20; the result is negative when now lies before
// start.
std::int64_t elapsedSeconds(const DateTime& start, const DateTime& now) {
  return wholeSeconds(now) - wholeSeconds(start);
}

// The division must already be entered in the tree and the totals, since the row reads the
// children and the sums as they stand.
void RowsToReport(RunContext& ctx, std::uint16_t step, std::uint32_t EventNbr,
                  std::uint32_t distMaxNodeAddr) {
  Tform1& f = ctx.form1;
  const engine::TreeStore& tree = ctx.tree;
  const std::int64_t j = elapsedSeconds(ctx.session.startTime, ctx.platform.now());
  const std::uint32_t d = distMaxNodeAddr;
  // The divided node names only its first child; the second is reached as that child's brother.
  const std::int16_t son = tree.node(d).son;
  const std::int16_t brother = tree.node(narrow<std::uint32_t>(son)).brother;
  const std::uint32_t k1 = tree.props(narrow<std::uint32_t>(son)).cardinal;
  const std::uint32_t k2 = tree.props(narrow<std::uint32_t>(brother)).cardinal;
  std::array<CathCells, cathVariables> cells{};
  for (int k = 1; k <= cathVariables; ++k) {
    CathCells& c = cells[engine::cathIndex(k)];
    c.on = engine::cathCheckBox(f, k).Checked();
    if (!c.on)
      continue;
    // Step s leaves s + 1 leaves, so a sum of 1.2 at step 2 gives 0.4. The addition is done in int
    // and cannot wrap at step 65535.
    c.IR = static_cast<double>(static_cast<long double>(ctx.totals.cathIrGlob(k)) / (step + 1));
    // percNorm_glob is 100 / events: with 1000 events it is 0.1, and 25 errors give 2.5 per cent.
    c.E = static_cast<double>(ctx.totals.cathRecErrSum(k) * ctx.frames.percNorm_glob);
  }
  const double D = static_cast<double>(static_cast<long double>(ctx.totals.distortion) / EventNbr);

  TextWriter& out = report(ctx);
  const engine::TnodeProps& node = tree.props(d);
  out.write("| " + intStr(step, 4) + " |" + intStr(ctx.search.rareEventNbr1, 7) + " |" + uintStr(d, 7) +
            " |" + intStr(son, 7) + " |" + intStr(brother, 7) + " |" + uintStr(node.cardinal, 7) + " |" +
            uintStr(k1, 7) + " |" + uintStr(k2, 7) + " |" + uintStr(node.iterNbr, 4) + "|" +
            realStr(node.fissionDistance, 10, 3) + "|" + realStr(D, 10, 3) + "|");
  // Flushing after each piece keeps the finished part of the row in the file if a later piece
  // fails.
  out.flush();
  if (cart(ctx)) {
    out.write(uintStr(node.OptComponentNbr, 6) + "|" +
              realStr(at(node.centroid, node.OptComponentNbr), 10, 3) + "|");
    out.flush();
  }
  // Same order and same condition as in the caption, so each pair of cells falls under its own
  // heading.
  for (const CathCells& c : cells) {
    if (!c.on)
      continue;
    out.write(realStr(c.IR, 7, 3) + "|" + realStr(c.E, 7, 3) + "|");
    out.flush();
  }
  out.write(intStr(j, 10) + "|");
  out.flush();
  out.writeLine();

  const NumLocale& loc = ctx.platform.locale();
  f.Label129.setCaption(intStr(j));
  f.Label82.setCaption("Nbr of leaves\r\n" + std::to_string(ctx.totals.leafNodeNbr));
  for (int k = 1; k <= cathVariables; ++k) {
    const CathCells& c = cells[engine::cathIndex(k)];
    if (!c.on)
      continue;
    engine::cathControl(k, f.Label75, f.Label76, f.Label77, f.Label150)
        .setCaption(floatToStrF(c.IR, FloatFormat::Fixed, 7, 3, loc));
    engine::cathControl(k, f.Label45, f.Label46, f.Label108, f.Label151)
        .setCaption(errors::equStr(floatToStrF(c.E, FloatFormat::Fixed, 8, 3, loc), 8));
  }

  // The labels are updated either way; without plotting, the curves' previous points stay where
  // they were.
  if (!f.CheckBox25.Checked())
    return;
  StepCurves& curves = ctx.curves;
  // Each plot has its own scale and panel position, so currX is set anew before the segments of
  // each.
  curves.currX = stepX(ctx, f.Panel2, engine::distortionPlot, step);
  segment(ctx, f.Panel2, engine::distortionPlot, curves.prevDistortion, D, ctx.plots.cl(5));
  curves.currX = stepX(ctx, f.Panel3, engine::radiusPlot, step);
  for (int k = 1; k <= cathVariables; ++k)
    if (cells[engine::cathIndex(k)].on)
      segment(ctx, f.Panel3, engine::radiusPlot, curves.prevIRcath(k), cells[engine::cathIndex(k)].IR,
              ctx.plots.cl(k));
  curves.currX = stepX(ctx, f.Panel4, engine::errorPlot, step);
  for (int k = 1; k <= cathVariables; ++k)
    if (cells[engine::cathIndex(k)].on)
      segment(ctx, f.Panel4, engine::errorPlot, curves.prevErrCath(k), cells[engine::cathIndex(k)].E,
              ctx.plots.cl(k));
  // Moved on only after all three plots, because every segment of this step starts at the old
  // prevX.
  curves.prevX = curves.currX;
}

void RowsToReportStep0(RunContext& ctx, std::uint32_t EventNbr) {
  engine::TreeStore& tree = ctx.tree;
  tree.node(0).son = 1;
  tree.node(1).brother = 2;
  // The root is a leaf again whatever the row meets.
  struct Unlink {
    // The destructor also runs when the row throws. It resets the whole root node, not just its
    // son, while node 1 keeps its brother link.
    engine::TreeStore& tree;
    ~Unlink() { tree.nodeHeap[0] = {}; }
  } unlink{tree};
  RowsToReport(ctx, 0, EventNbr, 0);
}

} // namespace tesmar::run
