/*
 * Reports option values that cannot stand and, where it can, corrects them. The parse errors lead
 * the user back to the field, classProofer switches on the category that a classifier needs, and
 * FeatureSetCheck looks for a member in the resulting feature set. That set lives in
 * ctx.sets.featureMegaSet: recomputeFeatureSet must run before the check or the display functions,
 * which only read it.
 */
#include "option_checks.hpp"

#include <algorithm>
#include <string>

#include "category_options.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"
#include "option_pages.hpp"
#include "sets/feature_set.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

constexpr int classificationsPage = 2;
constexpr int methodsPage = 3;

// The field is enabled and shown before the focus is asked for, since focusIfPossible acts only on
// a control that can take it. failed is set but not cleared, so one flag can collect several
// fields.
void showParseError(ProgramContext& ctx, Edit& edit, int page, bool& failed, std::string_view what) {
  ctx.form1.PageControl1.setActivePageIndex(page);
  ctx.platform.dialogs().message(errors::Q(edit.Text()) + std::string(what));
  edit.setEnabled(true);
  edit.Show();
  focusIfPossible(edit);
  failed = true;
}

std::string pagePath(const Tform1& f, int page) {
  return errors::joinPath({errors::optionsMenuCaption(f), errors::pageCaption(f, page)});
}

} // namespace

void IntErrShow(ProgramContext& ctx, Edit& edit, int page, bool& failed) {
  showParseError(ctx, edit, page, failed, " is not an integer number!");
}

void FloatErrShow(ProgramContext& ctx, Edit& edit, int page, bool& failed) {
  showParseError(ctx, edit, page, failed,
                 " is not a float number!\r\n(may be comma instead of dot is recquiread)");
}

void checkSetter(ProgramContext& ctx, CheckBox& box) {
  // A box that is already on needs no message.
  if (box.Checked())
    return;
  box.setChecked(true);
  const Tform1& f = ctx.form1;
  ctx.platform.dialogs().message(errors::delAmpers(
      errors::Q(errors::joinPath(
          {errors::optionsMenuCaption(f), errors::pageCaption(f, classificationsPage), box.Caption()})) +
      " was turned on due to your choices in the " + errors::Q(pagePath(f, methodsPage)) + "."));
}

void classProofer(ProgramContext& ctx, const RadioGroup& radio) {
  Tform1& f = ctx.form1;
  // CheckBox1 excludes all categories, so it is cleared first; this call then ends without looking
  // at the single category.
  if (f.CheckBox1.Checked()) {
    f.CheckBox1.setChecked(false);
    // The second caption has no closing quote in this message.
    ctx.platform.dialogs().message(errors::delAmpers(
        "\"" + pagePath(f, classificationsPage) + "\\\"" + f.CheckBox2.Caption() + "\", \"" +
        f.CheckBox3.Caption() + ", \"" + f.CheckBox4.Caption() + "\" and \"" + f.CheckBox28.Caption() +
        "\" were turned on due to your choices in\r\n\"" + pagePath(f, methodsPage) + "\"."));
    return;
  }
  const int item = radio.ItemIndex();
  // An item of -1 or one beyond the categories names no box.
  if (item < 0 || item >= engine::cathVariables)
    return;
  // Items count from 0 and categories from 1: item 2 is category 3, the order in which
  // radioSynchro fills in the names.
  CathControls c = cathControls(f, item + 1);
  checkSetter(ctx, c.box);
  c.summary.setChecked(c.box.Checked());
}

bool FeatureSetCheck(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::int32_t nc = ctx.store.nc;
  // Members lie below the set's capacity: a larger nc looks no further.
  const std::int64_t last = std::min<std::int64_t>(nc, std::int64_t(ctx.sets.featureMegaSet.capacity()) - 1);
  bool member = false;
  for (std::int64_t i = 0; i <= last && !member; ++i)
    member = sets::inMegaSet(std::uint32_t(i), ctx.sets.featureMegaSet);
  if (member)
    return false;
  const std::string n = std::to_string(nc);
  ctx.platform.dialogs().message(
      "The features set can not be empty!! Correct the definition of the " + errors::Q(f.Label109.Caption()) +
      " or the " + errors::Q(f.Label110.Caption()) + ".\r\nYou must also take into account the " +
      errors::Q(f.Label1.Caption()) + " parameter (=" + n +
      " now).\r\n The last one determines a set, which is a multiplicator to the \"(" + f.Label109.Caption() +
      "-" + f.Label110.Caption() + ")\".\r\nRemember: Only features numbers from the range 0.." + n +
      " are taken into account now.");
  showOptionPages(f, 0);
  f.Button12.Hide();
  return true;
}

// Neither checks nor displays the result; callers do that afterwards.
void recomputeFeatureSet(ProgramContext& ctx) {
  sets::SetsState& s = ctx.sets;
  s.featureMegaSet =
      sets::featuresMegaSetTotal(s.featMegaSetInclude, s.featMegaSetExclude, ctx.store.vectorsSize,
                                 ctx.store.nc, ctx.form1.Edit1, ctx.form1.Label86);
}

// Shows the whole set, without the cut at nc that featureSetTextUpToNc makes.
void showFeatureSet(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string text = sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet);
  for (Label* label : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    label->setCaption(text);
}

std::string featureSetTextUpToNc(const ProgramContext& ctx) {
  const std::int32_t nc = ctx.store.nc;
  // Room for 0..nc at eight members a unit: nc 15 needs 2, nc 16 needs 3. A negative nc gets one
  // unit and no member.
  sets::TarrSet upToNc(nc >= 0 ? std::size_t(nc) / 8 + 1 : 1);
  if (nc >= 0)
    sets::includeRange(upToNc, 0, std::uint32_t(nc));
  sets::TarrSet within;
  sets::MegaSetInterSection(ctx.sets.featureMegaSet, upToNc, within);
  return sets::MegaSetConstructorReconstruction(within);
}

} // namespace tesmar::mainwin
