/*
 * Places controls by arithmetic on the current bounds of the form and its pages, and prepares the
 * headings for a run. The titles hang on PageControl1, so the pages are centred before placeTitles
 * is called, as FormResize does. The iteration header is built from tables of cells, each a text
 * with its column width, which headerLine joins into one line. qGraphsCaptions sets the plot
 * labels first and shows the category legends last.
 */
#include "window_layout.hpp"

#include "errors/text_utils.hpp"
#include "main/options/category_options.hpp"
#include "main/state/program_context.hpp"
#include "platform/checked.hpp"

namespace tesmar::mainwin {
namespace {

struct Cell {
  const char* text;
  std::uint16_t width;
};

// The columns of the iteration history that the leaf totals write; the last column's heading spans two
// cells of the lines below it.
constexpr Cell headerLine0[] = {{"Step", 4},     {"Curr", 7},      {"Processed", 10}, {"Node mean", 12},
                                {"Fission", 12}, {"Sons", 6},      {"Son set", 9},    {"Son mean", 12},
                                {"Brot", 6},     {"Brot set", 10}, {"Brot mean", 12}, {"Optim", 17}};
// The last two widths, 9 and 8, add up to the 17 of the last heading above. The first eleven
// widths are equal in all three tables, so a column has to be widened in each of them.
constexpr Cell headerLine1[] = {{"nbr", 4},       {"iterat", 7}, {"leaf node", 10}, {"distance", 12},
                                {"distance", 12}, {"node", 6},   {"card", 9},       {"distance", 12},
                                {"node", 6},      {"card", 10},  {"distance", 12},  {"Fission", 9},
                                {"compon", 8}};
constexpr Cell headerLine2[] = {{"0", 4},  {"0", 7}, {"0", 10}, {"0", 12}, {"0", 12}, {"0", 6}, {"0", 9},
                                {"0", 12}, {"0", 6}, {"0", 10}, {"0", 12}, {"-", 9},  {"-", 7}};

// The length N is deduced from the array, so tables of 12 and 13 cells both work without a
// separate count.
template <std::size_t N> std::string headerLine(const Cell (&cells)[N]) {
  std::string line;
  for (const Cell& cell : cells)
    line += errors::equStr(cell.text, cell.width);
  return line;
}

} // namespace

// Label158 takes its top from Label26, which must be placed first. Its right edge meets that of
// the pages: pages at 100 with width 800 and a label 150 wide give a left edge of 750.
void placeTitles(Tform1& f) {
  f.Label26.setLeft(f.PageControl1.Left());
  f.Label26.setTop(f.PageControl1.Top() - f.Label26.Height() - 2);
  f.Label158.setLeft(f.PageControl1.Left() + f.PageControl1.Width() - f.Label158.Width());
  f.Label158.setTop(f.Label26.Top());
}

// Offsets are unsigned, so they move the control only right or down. For a form at top 0 with
// height 601 and a control 101 high, the top is 300 - 50 = 250.
void controlCenter(Control& c, const Form& f, std::uint16_t x, std::uint16_t y) {
  c.setTop(checkedSub(checkedAdd(checkedAdd(f.Top(), f.Height()) / 2, int(y)), c.Height() / 2));
  c.setLeft(checkedSub(checkedAdd(checkedAdd(f.Left(), f.Width()) / 2, int(x)), c.Width() / 2));
}

void FormResize(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  controlCenter(f.PageControl1, f, 0, 0);
  placeTitles(f);
}

std::array<std::string, 3> memo2HeaderLines() {
  return {headerLine(headerLine0), headerLine(headerLine1), headerLine(headerLine2)};
}

void memo2Header(ProgramContext& ctx) {
  auto lines = memo2HeaderLines();
  ctx.form1.Memo2.setLines({lines.begin(), lines.end()});
}

void qGraphsCaptions(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.canvas().TextOut(f.Left() + f.Width() - 35, f.Top() - 25, std::string(11, ' '));
  // Changes a copy of the label's font and sets it back, so the other font attributes stay as they
  // were.
  const auto boldBlack = [](Label& label) {
    TFont font = label.Font();
    font.color = colors::clBlack;
    font.bold = true;
    label.setFont(font);
  };
  f.Label56.setCaption("Mean distortion (average distances over tree leaves)");
  boldBlack(f.Label56);
  f.Label56.setColor(f.Label64.Color());
  f.Label56.Show();
  f.Label64.Show();
  f.Label57.setTop(f.Label58.Top());
  f.Label60.Show();
  f.Label60.setColor(f.Label64.Color());
  boldBlack(f.Label60);
  f.Label60.setCaption("Relative recognition error");
  f.Label157.Hide();
  for (Control* c : std::initializer_list<Control*>{&f.Button24, &f.CheckBox25, &f.CheckBox27, &f.CheckBox10,
                                                    &f.CheckBox21, &f.CheckBox38})
    c->Show();
  for (int k = 1; k <= engine::cathVariables; ++k)
    cathControls(f, k).legend.setCaption(ctx.registry.YName(k));
  ctx.platform.pump();
  ctx.platform.pump();
  // Every legend has its caption by now; only those of ticked categories are shown.
  for (int k = 1; k <= engine::cathVariables; ++k) {
    CathControls c = cathControls(f, k);
    c.legend.setVisible(c.box.Checked());
  }
}

} // namespace tesmar::mainwin
