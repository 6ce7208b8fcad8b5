/*
 * Moves stored option values from the program context into the fields, captions and radio groups
 * of the main window. Numbers go straight from the context to a field, and the echoes mostly copy
 * that field, so the field has to be written first. The set restorers work the other way as well:
 * they parse a text into a set of the context, then build a caption from the parsed set.
 * radioGroupsAfterRestore relies on the restored criteria, so it runs once those groups hold their
 * values.
 */
#include "option_display.hpp"

#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view placeholder = "XXXXXX";

std::string setText(const sets::TarrSet& set) {
  return sets::MegaSetConstructorReconstruction(set);
}

// A classifier group stays enabled only while its criterion needs a classifier.
void classifierFollows(RadioGroup& classifier, bool needed) {
  // A needed classifier keeps its selection. Otherwise the index is cleared before the click
  // handler is called, so the handler meets -1, and a group without a handler is passed over.
  classifier.setEnabled(needed);
  if (!needed) {
    classifier.setItemIndex(-1);
    if (classifier.OnClick)
      classifier.OnClick();
  }
}

void copyRadio(const RadioGroup& from, RadioGroup& to) {
  to.setItemIndex(from.ItemIndex());
}

} // namespace

void showStoredCounts(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Edit1.setText(std::to_string(ctx.store.nc));
  // Writing the field may have lowered the threshold (its handler): the echoes show it as it is now.
  const std::string nc = std::to_string(ctx.store.nc);
  f.Label144.setCaption(nc);
  f.Label86.setCaption(nc);
  f.Edit2.setText(std::to_string(ctx.session.CentroidsNb_glob));
  // The number goes in whatever CheckBox19 shows. The reader restores the check boxes after this
  // call and then calls showThresholds, which puts in the placeholder if it is needed.
  f.Edit7.setText(std::to_string(ctx.search.rareEventNbr1));
  f.Label160.setCaption(f.Edit7.Text());
  f.Edit13.setText(std::to_string(ctx.exclude.rareEventNbr2));
  f.Label162.setCaption(f.Edit13.Text());
  // Entry k-1 belongs to variable k, in the order cathControls uses. The array has four entries,
  // so cathVariables must not exceed 4.
  Edit* counts[] = {&f.Edit9, &f.Edit10, &f.Edit11, &f.Edit38};
  for (int k = 1; k <= engine::cathVariables; ++k)
    counts[k - 1]->setText(std::to_string(ctx.registry.cathNbr(k)));
}

void showThresholds(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Edit7.setText(f.CheckBox19.Checked() ? std::string(placeholder)
                                         : std::to_string(ctx.search.rareEventNbr1));
  f.Label160.setCaption(f.Edit7.Text());
  f.Edit13.setText(std::to_string(ctx.exclude.rareEventNbr2));
  f.Label162.setCaption(f.Edit13.Text());
}

void showAveraging(ProgramContext& ctx, bool spcPath) {
  Tform1& f = ctx.form1;
  const NumLocale& locale = ctx.platform.locale();
  if (f.CheckBox30.Checked()) {
    // With the box checked there are three cases: another path puts placeholders in three fields,
    // a ".spc" path with the recorded extension ".spc" shows the numbers, and a ".spc" path with
    // another recorded extension leaves the three fields as they are.
    if (!spcPath) {
      for (Edit* e : {&f.Edit20, &f.Edit22, &f.Edit23})
        e->setText(placeholder);
    } else if (ctx.input.extension == ".spc") {
      f.Edit20.setText(floatToStr(ctx.prep.AveragingTime, locale));
      f.Edit22.setText(floatToStr(ctx.prep.FrameStep, locale));
      f.Edit23.setText(floatToStr(ctx.featureHeader.rate, locale));
    }
    f.Edit21.setText(std::to_string(ctx.prep.NbrOfFrames));
  } else {
    for (Edit* e : {&f.Edit20, &f.Edit21, &f.Edit22, &f.Edit23})
      e->setText(placeholder);
  }
  // The copies come after both branches, so they repeat whatever the fields ended up with, number
  // or placeholder.
  f.Edit25.setText(f.Edit20.Text());
  f.Edit24.setText(f.Edit21.Text());
  f.Edit26.setText(f.Edit22.Text());
  f.Edit27.setText(f.Edit23.Text());
  f.Edit3.setText(f.RadioGroup12.ItemIndex() == 1 ? floatToStr(ctx.initial.multStdDev, locale)
                                                  : std::string(placeholder));
  ctx.platform.pump();
}

void restoreInsertSet(ProgramContext& ctx, std::string text) {
  Tform1& f = ctx.form1;
  sets::TarrSet& steps = ctx.sets.InsertMegaSet;
  steps = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  f.Edit19.setText(text);
  // Step 0 leaves the set before the caption is built: from a text that gives steps 0 and 5, the
  // caption shows only 5.
  sets::excludeFromMegaSet(0, steps);
  if (f.CheckBox29.Checked()) {
    f.Label130.setCaption(setText(steps));
  } else {
    f.Edit19.setText(placeholder);
    f.Label130.setCaption(placeholder);
  }
  f.Label133.setCaption(f.Label130.Caption());
}

void restoreFissionSet(ProgramContext& ctx, std::string text) {
  Tform1& f = ctx.form1;
  sets::TarrSet& nodes = ctx.sets.fissionMegaSet;
  nodes = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  f.Edit34.setText(f.CheckBox5.Checked() ? text : std::string(placeholder));
  // The caption shows the parsed nodes even while CheckBox5 is off and the field shows the
  // placeholder.
  f.Label136.setCaption(setText(nodes));
}

void restoreIncludeSet(ProgramContext& ctx, std::string text) {
  // Only this half of the selection is stored here. The reader recomputes the resulting feature
  // set after both the include and the exclude set are in.
  ctx.sets.featMegaSetInclude = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  ctx.form1.Edit4.setText(text);
  ctx.form1.Label114.setCaption(setText(ctx.sets.featMegaSetInclude));
}

void restoreExcludeSet(ProgramContext& ctx, std::string text) {
  ctx.sets.featMegaSetExclude = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  ctx.form1.Edit28.setText(text);
  ctx.form1.Label116.setCaption(setText(ctx.sets.featMegaSetExclude));
}

void radioGroupsAfterRestore(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Edit2.setText(std::to_string(ctx.session.CentroidsNb_glob));
  // Both tests mean the same for whole numbers: an index of 0 or -1 needs no classifier.
  classifierFollows(f.RadioGroup24, f.RadioGroup22.ItemIndex() >= 1);
  classifierFollows(f.RadioGroup25, f.RadioGroup23.ItemIndex() > 0);
  copyRadio(f.RadioGroup17, f.RadioGroup20);
  copyRadio(f.RadioGroup18, f.RadioGroup19);
  copyRadio(f.RadioGroup18, f.RadioGroup34);
  copyRadio(f.RadioGroup23, f.RadioGroup7);
  copyRadio(f.RadioGroup23, f.RadioGroup16);
  // With RadioGroup12 at 1 and RadioGroup22 at 0, classifierFollows has just disabled
  // RadioGroup24, so this has to come after it to enable the group again.
  if (f.RadioGroup12.ItemIndex() == 1 || f.RadioGroup22.ItemIndex() > 0)
    f.RadioGroup24.setEnabled(true);
}

} // namespace tesmar::mainwin
