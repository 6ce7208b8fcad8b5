/*
 * Handles the printouts page: set fields, dependent boxes and copies of choices. A set typed into
 * an edit is parsed into ctx.sets when the edit is left, shown in a label and written back in
 * shortened form. The box that governs such an edit swaps its text for a placeholder while
 * unchecked, and the set itself stays in ctx.sets.
 */
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "main/options/option_edits.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view notKnown = "XXXXXX";

std::string setText(const sets::TarrSet& set) {
  return sets::MegaSetConstructorReconstruction(set);
}

// The advice against a large printout: the box's place on its page, its "&" marks kept.
void adviseAgainst(ProgramContext& ctx, const CheckBox& box, std::string_view what) {
  Tform1& f = ctx.form1;
  if (!box.Checked())
    return;
  // The path reads page\group\box, built from the captions on screen. The box stays checked, as
  // the message only advises.
  const std::string path =
      errors::pageCaption(f, page::printouts) + "\\" + f.GroupBox3.Caption() + "\\" + box.Caption();
  ctx.platform.dialogs().message("Rather do not print " + std::string(what) +
                                 " unless you need it for control purposes.\r\nUncheck the " +
                                 errors::Q(path) + " to avoid this output.");
}

} // namespace

// Replaces set with what the edit's text parses to and shows the result in label. The edit is not
// changed here: the shortened text goes to out, and Edit19Exit and Edit34Exit put it back
// themselves.
void MegaSetEditChange(ProgramContext& ctx, Edit& edit, Label& label, sets::TarrSet& set, std::string& out) {
  std::string text = edit.Text();
  set = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  label.setCaption(setText(set));
  ctx.platform.pump();
  out = errors::shortText(text);
}

void CheckBox26Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool tree = f.CheckBox26.Checked();
  // Without the tree both boxes are cleared and then disabled; clearing gives no advice, because
  // adviseAgainst returns for an unchecked box. Turning the tree on enables them but does not
  // check them again.
  for (CheckBox* box : {&f.CheckBox7, &f.CheckBox8}) {
    if (!tree)
      box->setChecked(false);
    box->setEnabled(tree);
  }
}

void CheckBox7Click(ProgramContext& ctx) {
  adviseAgainst(ctx, ctx.form1.CheckBox7,
                "subsets represented by nodes, if the divided event's set is large");
}

void CheckBox8Click(ProgramContext& ctx) {
  adviseAgainst(ctx, ctx.form1.CheckBox8, "centroids represented by nodes, if the component's number is big");
}

void CheckBox29Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool inserts = f.CheckBox29.Checked();
  f.Edit19.setEnabled(inserts);
  // Unchecking hides the set behind the placeholder and leaves InsertMegaSet alone, so checking
  // the box again brings the same set back.
  if (inserts) {
    f.Edit19.setText(setText(ctx.sets.InsertMegaSet));
    f.Label130.setCaption(f.Edit19.Text());
    ctx.leafSummary.onceShowed = false;
  } else {
    f.Edit19.setText(notKnown);
    f.Label130.setCaption(notKnown);
  }
  f.Label133.setCaption(f.Label130.Caption());
  f.Label131.setVisible(inserts);
}

void Edit19Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // While the box is unchecked the edit holds the placeholder, and parsing that would overwrite
  // InsertMegaSet.
  if (!f.CheckBox29.Checked())
    return;
  std::string cleaned;
  MegaSetEditChange(ctx, f.Edit19, f.Label130, ctx.sets.InsertMegaSet, cleaned);
  f.Edit19.setText(cleaned);
  f.Label133.setCaption(f.Label130.Caption());
}

void CheckBox5Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool fissions = f.CheckBox5.Checked();
  f.Edit34.setEnabled(fissions);
  f.Edit34.setText(fissions ? setText(ctx.sets.fissionMegaSet) : std::string(notKnown));
  // Label136 shows the set in both states; the placeholder goes to the edit alone.
  f.Label136.setCaption(setText(ctx.sets.fissionMegaSet));
}

void Edit34Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // Keeps the placeholder from being parsed into fissionMegaSet.
  if (!f.CheckBox5.Checked())
    return;
  std::string cleaned;
  MegaSetEditChange(ctx, f.Edit34, f.Label136, ctx.sets.fissionMegaSet, cleaned);
  f.Edit34.setText(cleaned);
}

void RadioGroup17Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (RadioGroup* copy : {&f.RadioGroup32, &f.RadioGroup20})
    copy->setItemIndex(f.RadioGroup17.ItemIndex());
}

void RadioGroup18Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (RadioGroup* copy : {&f.RadioGroup19, &f.RadioGroup34})
    copy->setItemIndex(f.RadioGroup18.ItemIndex());
  // Reserved after both copies have taken the new item, so the controls agree by then.
  reserveRunArrays(ctx, f.RadioGroup18.Caption());
}

void CheckBox12Click(ProgramContext& ctx) {
  ctx.form1.CheckBox11.setChecked(ctx.form1.CheckBox12.Checked());
}

void CheckBox14Click(ProgramContext& ctx) {
  ctx.form1.CheckBox13.setChecked(ctx.form1.CheckBox14.Checked());
}

// The work that depends on the graphics choice is done here, whichever box was clicked. Clearing
// CheckBox14 clears CheckBox13 through its own handler, and this one then clears and disables
// CheckBox15, disables CheckBox32 and hides Button15. Setting CheckBox14 back to the value it has
// ends the round.
void CheckBox13Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.CheckBox14.setChecked(f.CheckBox13.Checked());
  f.CheckBox15.setChecked(f.CheckBox14.Checked());
  f.CheckBox15.setEnabled(f.CheckBox14.Checked());
  f.CheckBox32.setEnabled(f.CheckBox15.Enabled());
  f.Button15.setVisible(f.CheckBox13.Checked());
}

void CheckBox18Click(ProgramContext& ctx) {
  ctx.form1.CheckBox41.setChecked(ctx.form1.CheckBox18.Checked());
}

void CheckBox41Click(ProgramContext& ctx) {
  ctx.form1.CheckBox18.setChecked(ctx.form1.CheckBox41.Checked());
}

} // namespace tesmar::mainwin
