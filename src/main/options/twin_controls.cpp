/*
 * Keeps controls that show the same option on several pages equal. radioSynchro copies one way,
 * from a master group to its twins, so a handler must settle the master before calling it. The
 * check-box handlers copy their own state, move or hide what depends on it, and speak to the user
 * only once the options have been restored at start. CheckBox1Click goes further and resets the
 * criteria when all categories are switched off.
 */
#include "twin_controls.hpp"

#include "category_options.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"
#include "option_pages.hpp"

namespace tesmar::mainwin {
namespace {

constexpr int methodsPage = 3;

void copyItem(const RadioGroup& from, std::initializer_list<RadioGroup*> copies) {
  for (RadioGroup* copy : copies)
    copy->setItemIndex(from.ItemIndex());
}

// "Iterations" beside the plots, shown while the progress is shown and events have been read.
void placeIterationsBox(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // The position matters only while the box can be seen, so it is left alone when the progress is
  // off.
  if (f.CheckBox9.Checked()) {
    f.GroupBox2.setTop(f.Label56.Top());
    f.GroupBox2.setLeft(f.Panel2.Left() + f.Panel2.Width() + 80);
  }
  f.GroupBox2.setVisible(f.CheckBox9.Checked() && ctx.input.dataread);
}

void showProgressHint(ProgramContext& ctx) {
  ctx.platform.dialogs().message(ctx.form1.CheckBox9.Hint());
}

} // namespace

// radioIt counts from 0, unlike the category numbers.
void classNameRadioSet(const std::array<RadioGroup*, 6>& radios, std::uint8_t radioIt,
                       std::string_view yName) {
  for (RadioGroup* radio : radios)
    radio->setItem(radioIt, yName);
}

// Whatever a copy held before is overwritten, so a choice made in a copy has to reach its master
// before this runs.
void radioSynchro(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  copyItem(f.RadioGroup12, {&f.RadioGroup13, &f.RadioGroup14});
  copyItem(f.RadioGroup22, {&f.RadioGroup7, &f.RadioGroup16});
  copyItem(f.RadioGroup27, {&f.RadioGroup9});
  copyItem(f.RadioGroup26, {&f.RadioGroup15});
  copyItem(f.RadioGroup23, {&f.RadioGroup21, &f.RadioGroup30});
  f.RadioGroup21.setCaption(f.RadioGroup23.Caption());
  f.RadioGroup30.setCaption(f.RadioGroup23.Caption());
  copyItem(f.RadioGroup24, {&f.RadioGroup1, &f.RadioGroup29});
  copyItem(f.RadioGroup25, {&f.RadioGroup28, &f.RadioGroup31});
  // Renames the items as well, so that a changed category name reaches all six classifier groups:
  // category 1 goes to item 0.
  for (int k = 1; k <= engine::cathVariables; ++k)
    classNameRadioSet(classifierRadios(f), std::uint8_t(k - 1), ctx.registry.YName(k));
  ctx.platform.pump();
}

void overlayOffForScaling(ProgramContext& ctx) {
  CheckBox& overlay = ctx.form1.CheckBox10;
  if (!overlay.Checked())
    return;
  overlay.setChecked(false);
  ctx.platform.dialogs().message("The " + errors::Q(overlay.Caption()) +
                                 " was turned off to check the drawings scaling.");
}

void CheckBox1Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool none = f.CheckBox1.Checked();
  const bool cart = f.RadioGroup12.ItemIndex() == 0;
  for (int k = 1; k <= engine::cathVariables; ++k) {
    CathControls c = cathControls(f, k);
    // Switching back turns on all categories; which of them were on before is not remembered.
    if (none) {
      c.box.setChecked(false);
      c.box.setEnabled(false);
    } else {
      c.box.setEnabled(true);
      c.box.setChecked(true);
    }
    // Read back from the box, so the summary matches it in both cases.
    c.summary.setChecked(c.box.Checked());
  }
  if (none) {
    f.RadioGroup26.setItemIndex(0);
    // Copied by hand, since radioSynchro is not called in this handler.
    f.RadioGroup15.setItemIndex(f.RadioGroup26.ItemIndex());
    f.RadioGroup22.setEnabled(false);
    f.RadioGroup23.setEnabled(false);
    // The message comes only when a criterion really changes. Under Centroids the feature
    // criterion is not in use and does not count.
    if (f.RadioGroup22.ItemIndex() != 0 || (cart && f.RadioGroup23.ItemIndex() != 0)) {
      f.RadioGroup22.setItemIndex(0);
      if (cart)
        f.RadioGroup23.setItemIndex(0);
      const auto firstItem = [&f](const RadioGroup& radio) {
        return errors::optionPath(f, radio) + "\\" + radio.Items().at(0);
      };
      ctx.platform.dialogs().message(
          errors::delAmpers("\"" + firstItem(f.RadioGroup22) + " and \r\n" + firstItem(f.RadioGroup23) +
                            "\"\r\nwere turned on because all classifications were turned off."));
      f.PageControl1.setActivePageIndex(methodsPage);
    }
  } else {
    f.RadioGroup22.setEnabled(true);
    // Under Centroids RadioGroup23 stays disabled, as RadioGroup12Click left it.
    if (cart)
      f.RadioGroup23.setEnabled(true);
    // The tree-file reader sets the tag while it restores the box, which keeps this advice silent.
    if (f.CheckBox1.Tag() == 0 && ctx.mainWindow.initFileRead) {
      ctx.platform.dialogs().message(errors::delAmpers(
          "check the tab sheet " +
          errors::Q(errors::joinPath({errors::optionsMenuCaption(f), errors::pageCaption(f, methodsPage)})) +
          " of this page control!"));
      f.PageControl1.setActivePageIndex(methodsPage);
    }
  }
  copyItem(f.RadioGroup22, {&f.RadioGroup7, &f.RadioGroup16});
  overlayOffForScaling(ctx);
  ctx.mainWindow.ovrGraphs = true;
  // The tag silences the advice for one call only; the next click by the user speaks again.
  f.CheckBox1.setTag(0);
  f.CheckBox48.setChecked(f.CheckBox1.Checked());
}

void CheckBox9Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  placeIterationsBox(ctx);
  f.CheckBox23.setChecked(f.CheckBox9.Checked());
  // Silent while the options are restored at start, as its copy is.
  if (f.CheckBox9.Checked() && ctx.mainWindow.initFileRead)
    showProgressHint(ctx);
}

void CheckBox23Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // CheckBox9 is set first, because placeIterationsBox and the hint below read it and not the box
  // that was clicked.
  f.CheckBox9.setChecked(f.CheckBox23.Checked());
  f.CheckBox11.setChecked(f.CheckBox23.Checked());
  placeIterationsBox(ctx);
  if (ctx.mainWindow.initFileRead && f.CheckBox9.Checked())
    showProgressHint(ctx);
}

} // namespace tesmar::mainwin
