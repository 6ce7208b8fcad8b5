/*
 * Reacts to clicks on the method, the two criteria, their classifiers and the rare-event boxes,
 * and brings the rest of the option form into line. Everything passes through the form in
 * ctx.form1: a handler reads the item just chosen, enables or clears the groups that depend on it,
 * and where an engine variable hangs on the choice calls a bind function. The radio-group handlers
 * for method, criteria and classifiers also call radioSynchro, which overwrites the copies on
 * other pages from their master groups, so the masters must be right by then. The degressive boxes
 * copy their state among themselves directly.
 */
#include "method_handlers.hpp"

#include <string>

#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"
#include "option_bindings.hpp"
#include "option_checks.hpp"
#include "option_pages.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "twin_controls.hpp"

namespace tesmar::mainwin {
namespace {

// The same page numbers as page::classifications and page::rareEvents in option_pages.hpp; they
// must change together.
constexpr int classificationsPage = 2;
constexpr int rareEventsPage = 6;
// Stands in Edit3 under CART and in Edit7 while the threshold is degressive. It does not convert
// to a number, so a field that holds it is kept disabled.
constexpr std::string_view placeholder = "XXXXXX";

// With no item chosen (-1) neither this nor isCentroids holds, so code that branches on the method
// leaves the controls alone in that case.
bool isCart(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 0;
}
bool isCentroids(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 1;
}
bool usesClassifier(int criterion) {
  return criterion == 1 || criterion == 2;
}

// "Training": unsupervised under Distortion, supervised under the two criteria that need a classifier.
void setTraining(RadioGroup& training, int criterion) {
  // Item -1 matches neither branch and leaves the training as it was.
  if (criterion == 0)
    training.setItemIndex(0);
  else if (usesClassifier(criterion))
    training.setItemIndex(1);
}

// The isolation threshold is typed only while it is not degressive.
void isolationFieldFollows(Tform1& f) {
  f.Edit7.setEnabled(!f.CheckBox19.Checked());
}

} // namespace

void RadioGroup22Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const int criterion = f.RadioGroup22.ItemIndex();
  if (criterion > 0) {
    // A disabled classifier group holds no usable item, so it starts at the first one; an enabled
    // group keeps the user's choice.
    if (!f.RadioGroup24.Enabled())
      f.RadioGroup24.setItemIndex(0);
  } else {
    f.RadioGroup24.setItemIndex(-1);
    f.RadioGroup24.setEnabled(false);
  }
  // Enabled state is derived from the item, so the item must be settled first: criterion 1 on a
  // disabled group gives item 0 and enables it, criterion 0 gives -1 and keeps it disabled.
  f.RadioGroup24.setEnabled(f.RadioGroup24.ItemIndex() >= 0);
  if (isCentroids(f) && criterion <= 0) {
    f.RadioGroup24.setItemIndex(-1);
    f.RadioGroup23.setEnabled(false);
    f.RadioGroup24.setEnabled(false);
  }
  setTraining(f.RadioGroup26, criterion);
  bindSetChoiceCriterion(ctx);
  // A classifier for feature choice has a meaning only under CART with a feature criterion above
  // item 0; otherwise the group is disabled and its item cleared.
  f.RadioGroup25.setEnabled(f.RadioGroup23.ItemIndex() > 0 && isCart(f));
  if (!f.RadioGroup25.Enabled())
    f.RadioGroup25.setItemIndex(-1);
  // Criteria 1 and 2 need categories, and CheckBox1 switches all of them off, so the choice falls
  // back to item 0 and the training to unsupervised.
  if (f.CheckBox1.Checked() && usesClassifier(criterion)) {
    const auto& items = f.RadioGroup22.Items();
    ctx.platform.dialogs().message(errors::delAmpers(
        errors::Q(items.at(1)) + " and \" " + items.at(2) + "\"\r\nare not available, when\r\n" +
        errors::Q(errors::joinPath({errors::optionsMenuCaption(f),
                                    errors::pageCaption(f, classificationsPage), f.CheckBox1.Caption()})) +
        "\r\nwas chosen!, it will be set to\r\n" + errors::Q(items.at(0)) + "\r\ninstead"));
    f.RadioGroup22.setItemIndex(0);
    f.RadioGroup26.setItemIndex(0);
  }
  // Runs last so that the copies also take the items after a fallback above.
  radioSynchro(ctx);
}

void RadioGroup23Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const int criterion = f.RadioGroup23.ItemIndex();
  if (!f.RadioGroup24.Enabled())
    f.RadioGroup24.setItemIndex(-1);
  else if (f.RadioGroup24.ItemIndex() == -1)
    f.RadioGroup24.setItemIndex(0);
  f.RadioGroup25.setItemIndex(f.RadioGroup24.ItemIndex());
  bindFeaturesChoiceCriterion(ctx);
  setTraining(f.RadioGroup27, criterion);
  f.RadioGroup25.setEnabled(isCart(f) && criterion > 0);
  // Enabling starts at the first classifier even if another was chosen before: CART with criterion
  // 2 gives item 0, criterion 0 gives -1.
  f.RadioGroup25.setItemIndex(f.RadioGroup25.Enabled() ? 0 : -1);
  radioSynchro(ctx);
}

void RadioGroup24Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (isCentroids(f))
    inspectTreeSettings(ctx, f.RadioGroup24);
  // While CheckBox1 is checked the categories are left alone here; RadioGroup25Click has no such
  // test, so there classProofer may switch CheckBox1 off.
  if (usesClassifier(f.RadioGroup22.ItemIndex()) && !f.CheckBox1.Checked())
    classProofer(ctx, f.RadioGroup24);
  radioSynchro(ctx);
}

void RadioGroup25Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  radioSynchro(ctx);
  if (usesClassifier(f.RadioGroup23.ItemIndex()))
    classProofer(ctx, f.RadioGroup25);
}

void RadioGroup12Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // The -1 in RadioGroup7 and RadioGroup16 is passing: radioSynchro at the end gives them the item
  // of RadioGroup22 again.
  if (!f.RadioGroup23.Enabled())
    for (RadioGroup* radio : {&f.RadioGroup23, &f.RadioGroup7, &f.RadioGroup16})
      radio->setItemIndex(-1);
  f.RadioGroup13.setItemIndex(f.RadioGroup12.ItemIndex());
  f.RadioGroup14.setItemIndex(f.RadioGroup12.ItemIndex());
  if (isCart(f)) {
    // CART starts feature choice with the same criterion and classifier as set choice.
    f.RadioGroup23.setItemIndex(f.RadioGroup22.ItemIndex());
    f.RadioGroup25.setItemIndex(f.RadioGroup24.ItemIndex());
    f.CheckBox42.Hide();
    f.Edit3.setText(placeholder);
    f.Edit3.setEnabled(false);
    f.RadioGroup5.setItemIndex(-1);
    f.RadioGroup5.setEnabled(false);
  } else if (isCentroids(f)) {
    f.RadioGroup23.setItemIndex(-1);
    f.RadioGroup27.setItemIndex(-1);
    f.RadioGroup23.setEnabled(false);
    f.CheckBox42.Show();
    f.Edit3.setText(floatToStrF(ctx.initial.multStdDev, FloatFormat::General, 5, 0, ctx.platform.locale()));
    f.Edit3.setEnabled(true);
    // While the options are restored at start, the restored item stands.
    if (ctx.mainWindow.initFileRead)
      f.RadioGroup5.setItemIndex(1);
    f.RadioGroup5.setEnabled(true);
  }
  // Both boxes belong to the Centroids options and follow CheckBox42, which the branches above
  // have just shown or hidden.
  f.CheckBox43.setVisible(f.CheckBox42.Visible());
  f.CheckBox44.setVisible(f.CheckBox42.Visible());
  if (isCart(f)) {
    f.RadioGroup23.setEnabled(true);
    f.CheckBox16.setChecked(false);
    f.CheckBox16.setEnabled(false);
  } else if (isCentroids(f)) {
    f.RadioGroup25.setEnabled(false);
    f.RadioGroup25.setItemIndex(-1);
    f.RadioGroup27.setItemIndex(-1);
    f.CheckBox16.setEnabled(true);
  }
  if (!f.RadioGroup23.Enabled())
    f.RadioGroup23.setItemIndex(-1);
  // The same rule as in RadioGroup22Click: a set-choice classifier can be picked only for a
  // criterion above item 0.
  f.RadioGroup24.setEnabled(f.RadioGroup22.ItemIndex() > 0);
  setTraining(f.RadioGroup26, f.RadioGroup22.ItemIndex());
  radioSynchro(ctx);
}

void RadioGroup3Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.RadioGroup10.setItemIndex(f.RadioGroup3.ItemIndex());
  if (f.RadioGroup3.ItemIndex() == 0)
    f.Label167.setCaption("No!");
}

void CheckBox22Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool on = f.CheckBox22.Checked();
  for (CheckBox* twin : {&f.CheckBox19, &f.CheckBox20, &f.CheckBox49, &f.CheckBox34})
    twin->setChecked(on);
  // Must follow the copying, because it reads CheckBox19 and not the box that was clicked.
  isolationFieldFollows(f);
  f.PageControl1.setActivePageIndex(rareEventsPage);
  f.Label158.setCaption(on ? std::string() : f.CheckBox22.Caption() + " is switched off");
}

void CheckBox20Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (CheckBox* twin : {&f.CheckBox19, &f.CheckBox22, &f.CheckBox34})
    twin->setChecked(f.CheckBox20.Checked());
  isolationFieldFollows(f);
  f.PageControl1.setActivePageIndex(rareEventsPage);
}

void CheckBox19Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // Both page controls are shown for the page switch and the placement, then get back the
  // visibility noted here.
  const bool pages1 = f.PageControl1.Visible();
  const bool pages2 = f.PageControl2.Visible();
  f.PageControl1.Show();
  f.PageControl2.Show();
  f.Button12.Hide();
  f.PageControl1.setActivePageIndex(rareEventsPage);
  placePageControl2(f);
  for (CheckBox* twin : {&f.CheckBox20, &f.CheckBox22, &f.CheckBox34})
    twin->setChecked(f.CheckBox19.Checked());
  f.PageControl1.setVisible(pages1);
  f.PageControl2.setVisible(pages2);
  // Reads the visibility of PageControl1, so it comes after that has been restored.
  labelsFollowPages(f);
  isolationFieldFollows(f);
  // K is the divisor below, so a count under 1 goes to error42 first; as a reference, it lets a
  // change made there take effect in the division.
  std::int32_t& K = ctx.session.CentroidsNb_glob;
  if (K < 1)
    errors::error42(ctx, K, f.Edit2, f.Label5, errors::delAmpers(f.CheckBox19.Caption()));
  if (f.CheckBox19.Checked()) {
    f.Edit7.setText(placeholder);
  } else {
    // Proposes one sixteenth of the mean group size: 8000 events in 5 groups give 8000 / 80 = 100.
    // Number and field are set together here.
    ctx.search.rareEventNbr1 =
        roundTo<std::int32_t>(static_cast<long double>(ctx.store.trueEventNbr) / (16.0L * K));
    f.Edit7.setText(std::to_string(ctx.search.rareEventNbr1));
  }
  f.Label160.setCaption(f.Edit7.Text());
}

void Button14Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (CheckBox* box : {&f.CheckBox19, &f.CheckBox20, &f.CheckBox22, &f.CheckBox34})
    box->setChecked(false);
  // Written after the boxes, so that 0 is what both fields and their labels show in the end.
  f.Edit7.setText("0");
  f.Edit13.setText("0");
  f.Label160.setCaption(f.Edit7.Text());
  f.Label162.setCaption(f.Edit13.Text());
  f.PageControl1.setActivePageIndex(rareEventsPage);
}

void Label36Click(ProgramContext& ctx) {
  ctx.form1.Memo8.setVisible(!ctx.form1.Memo8.Visible());
}

void Label37Click(ProgramContext& ctx) {
  ctx.form1.Memo9.setVisible(!ctx.form1.Memo9.Visible());
}

} // namespace tesmar::mainwin
