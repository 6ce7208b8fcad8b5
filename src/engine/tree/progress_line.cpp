/*
 * Builds a fixed-width text line from a division's figures and puts it into the main window's
 * memos. Fields gathers the columns through chained calls, and replaceThirdLine swaps the result
 * into one memo while leaving its other lines alone. ShowIterationProgress reads the father and,
 * for a stored division, its children from the heap, so the links must be in place before such a
 * call.
 */
#include "progress_line.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/measures/distances.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "tree_context.hpp"

namespace tesmar::engine {
namespace {

// The line's fields are the columns of the memo's header: each right-aligned to its width, never cut.
class Fields {
public:
  explicit Fields(const NumLocale& loc) : loc_(loc) {}
  // An integer in fixed notation with no decimals and at most digits significant digits (exponent form when
  // it has more).
  Fields& integer(long double v, int digits, int width) {
    return text(floatToStrF(v, FloatFormat::Fixed, digits, 0, loc_), width);
  }
  Fields& real(double v, int width) { return text(floatToStrF(v, FloatFormat::Fixed, 15, 3, loc_), width); }
  Fields& text(std::string_view s, int width) {
    line_ += errors::equStr(s, std::uint16_t(width));
    return *this;
  }
  // Moves the text out, so it is called once, after the last column.
  std::string take() { return std::move(line_); }

private:
  const NumLocale& loc_;
  std::string line_;
};

// A memo with fewer than three lines is padded with empty ones first, so that index 2 exists.
void replaceThirdLine(Memo& memo, const std::string& line) {
  std::vector<std::string> lines = memo.Lines();
  if (lines.size() < 3)
    lines.resize(3);
  lines[2] = line;
  memo.setLines(std::move(lines));
}

} // namespace

void ShowIterationProgress(TreeContext& ctx, std::uint32_t k1, std::uint32_t k2, std::uint32_t iterNbr0,
                           std::uint32_t fatherID, const TmeanVector& v1, const TmeanVector& v2,
                           double distance1, double distance2, std::uint16_t optComponentNbr0,
                           std::string_view fix) {
  Tform1& f = ctx.form1;
  if (!f.CheckBox9.Checked())
    return;
  TreeStore& tree = ctx.tree;
  TnodeProps& father = tree.props(fatherID);
  father.fissionDistance = static_cast<double>(callDist(ctx, v1, v2));

  // The test for empty comes first because back() needs a character. "trialFD" counts as in
  // progress, "trialTC" does not.
  const bool inProgress = !fix.empty() && fix.back() == 'D';
  Fields line(ctx.platform.locale());
  line.integer(tree.step, 5, 4).integer(iterNbr0, 5, 7).integer(fatherID, 6, 10);
  line.real(father.meanDistance, 12).real(father.fissionDistance, 12);
  // A trial division's link is negative: son -8 and son 8 both lead to child 8.
  const std::uint32_t firstChild = std::uint32_t(std::abs(int(tree.node(fatherID).son)));
  if (inProgress)
    line.text("-", 6);
  else
    line.integer(firstChild, 5, 6);
  line.integer(k1, 20, 9).real(distance1, 12);
  if (inProgress)
    line.text("-", 6);
  else
    line.integer(tree.node(firstChild).brother, 5, 6);
  line.integer(k2, 7, 10).real(distance2, 12).text(fix, 9);
  line.text(f.RadioGroup12.ItemIndex() == 1 ? "-" : std::to_string(optComponentNbr0), 6);

  const std::string text = line.take();
  replaceThirdLine(f.Memo2, text);
  if (f.CheckBox11.Checked())
    f.Memo1.addLine(text);
  ctx.platform.pump();
}

} // namespace tesmar::engine
