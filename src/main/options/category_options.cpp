/*
 * Keeps the names and value counts of the four categorical variables in step between the registry
 * and the controls. cathControls turns a variable's number into its controls, and the functions
 * that take such a number go through it. Names travel both ways: editAppr takes one from its
 * field, cleans it and hands it on, while showName and Label122Click start from the registry or
 * the defaults and fill the controls.
 */
#include "category_options.hpp"

#include <string>

#include "main/state/program_context.hpp"
#include "twin_controls.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view placeholder = "XXXXXX";

// The struct holds references, so passing it by value still writes to the window's own controls.
void setNameFieldTexts(CathControls c, const engine::nameStr& name) {
  c.nameField.setText(name);
  c.countLabel.setCaption(name);
  c.readingLabel.setCaption(name);
}

} // namespace

// The initialisers follow the member order of CathControls. Five of the members are labels, so two
// swapped ones would still compile and show texts in the wrong places.
CathControls cathControls(Tform1& f, int k) {
  switch (k) {
  case 1:
    return {f.Edit30,  f.CheckBox2, f.Edit9,   f.Label13,   f.Label30,
            f.Label71, f.Label138,  f.Label57, f.CheckBox50};
  case 2:
    return {f.Edit31,  f.CheckBox3, f.Edit10,  f.Label14,   f.Label35,
            f.Label72, f.Label139,  f.Label58, f.CheckBox51};
  case 3:
    return {f.Edit32,  f.CheckBox4, f.Edit11,  f.Label24,   f.Label34,
            f.Label73, f.Label140,  f.Label59, f.CheckBox52};
  case 4:
    return {f.Edit37,   f.CheckBox28, f.Edit38,   f.Label146,  f.Label147,
            f.Label149, f.Label152,   f.Label153, f.CheckBox53};
  }
  // The struct cannot be made without real controls, so a k outside 1..4 ends in an exception.
  throw RangeError();
}

std::array<RadioGroup*, 6> classifierRadios(Tform1& f) {
  return {&f.RadioGroup24, &f.RadioGroup25, &f.RadioGroup1,
          &f.RadioGroup28, &f.RadioGroup29, &f.RadioGroup31};
}

void editAppr(Tform1& f, CheckBox& checkBox, Edit& edit, engine::nameStr& yName, Label& labelCapt,
              const std::array<RadioGroup*, 6>& radios, std::uint8_t radioIt) {
  yName.clear();
  // Runs at most twice when the field keeps what is written to it: a field of blanks gives an
  // empty name, "Y1" is written for radioIt 0, and the second pass reads that.
  while (yName.empty()) {
    std::string name = edit.Text().substr(0, engine::nameStrMax);
    // The cut to the maximum length comes first, so a blank left at the cut goes too: "Gender xyz"
    // becomes "Gender " and then "Gender". Without the cast, letters above 127 could count as
    // negative and be dropped as blanks.
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ')
      name.pop_back();
    yName = name;
    if (yName.empty())
      edit.setText("Y" + std::to_string(radioIt + 1));
  }
  edit.setText(yName);
  checkBox.setCaption(edit.Text());
  classNameRadioSet(radios, radioIt, yName);
  labelCapt.setCaption(yName);
  f.Label122.setCaption("Name:");
}

void nameFieldExit(ProgramContext& ctx, int k) {
  Tform1& f = ctx.form1;
  CathControls c = cathControls(f, k);
  engine::nameStr& name = ctx.registry.YName(k);
  // name refers to the registry's entry, so the captions below show the cleaned name. Radio items
  // count from 0, hence k - 1.
  editAppr(f, c.box, c.nameField, name, c.classLabel, classifierRadios(f), std::uint8_t(k - 1));
  c.countLabel.setCaption(name);
  c.readingLabel.setCaption(name);
  if (ctx.input.dataread)
    c.legend.setCaption(name);
  if (k == engine::cathVariables)
    ctx.platform.pump();
}

void YnameActualize(ProgramContext& ctx) {
  for (int k = 1; k <= engine::cathVariables; ++k)
    nameFieldExit(ctx, k);
  ctx.platform.pump();
}

void Label122Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Label122.setCaption("Default names:");
  // The second name ends in a blank, as it always has.
  constexpr std::array<std::string_view, engine::cathVariables> defaults{"cath1", "cath2 ", "cath3", "cath4"};
  // The defaults bypass editAppr, which would strip the blank from "cath2 ". A later
  // YnameActualize does strip it.
  for (int k = 1; k <= engine::cathVariables; ++k) {
    engine::nameStr& name = ctx.registry.YName(k);
    name = defaults[std::size_t(k - 1)];
    CathControls c = cathControls(f, k);
    setNameFieldTexts(c, name);
    c.box.setCaption(name);
    c.summary.setCaption(c.box.Caption());
    c.classLabel.setCaption(name);
  }
  // Called once, when all four names are in the registry.
  radioSynchro(ctx);
  if (ctx.input.dataread)
    for (int k = 1; k <= engine::cathVariables; ++k)
      cathControls(f, k).legend.setCaption(ctx.registry.YName(k));
  ctx.platform.pump();
}

void pageSetCheck(ProgramContext& ctx, CheckBox& box) {
  constexpr int classificationsPage = 2;
  // The page is switched first, so that CanFocus answers for the page now shown.
  ctx.form1.PageControl1.setActivePageIndex(classificationsPage);
  if (box.CanFocus()) {
    box.SetFocus();
    return;
  }
  ctx.platform.dialogs().message("Could not set focus on the box \"" + box.name() +
                                 "\" called from the procedure \"pageSetCheck\"");
}

void editTextSet(bool checked, Edit& edit, std::uint8_t nbr) {
  edit.setText(checked ? std::to_string(nbr) : std::string(placeholder));
}

void cathBoxClick(ProgramContext& ctx, int k) {
  Tform1& f = ctx.form1;
  CathControls c = cathControls(f, k);
  // The count is read from the registry, not from the field, which may hold the placeholder from
  // the time the box was off.
  editTextSet(c.box.Checked(), c.countField, ctx.registry.cathNbr(k));
  bool anyOn = false;
  for (int j = 1; j <= engine::cathVariables; ++j)
    anyOn = anyOn || cathControls(f, j).box.Checked();
  // Switching off the last of the four boxes checks CheckBox1, and CheckBox48 takes over its
  // state.
  if (!anyOn) {
    f.CheckBox1.setChecked(true);
    f.CheckBox48.setChecked(f.CheckBox1.Checked());
  }
  overlayOffForScaling(ctx);
  // Switching off any variable resets its step label. Switching on empties only the label of the
  // fourth, and the other three keep their text.
  if (!c.box.Checked())
    c.stepLabel.setCaption(placeholder);
  else if (k == engine::cathVariables)
    c.stepLabel.setCaption("");
  c.summary.setChecked(c.box.Checked());
  ctx.mainWindow.ovrGraphs = true;
}

// The name appears as the registry holds it, without the trimming of editAppr. The radio items,
// the class label, the summary box and the legend are not updated here.
void showName(ProgramContext& ctx, int k) {
  CathControls c = cathControls(ctx.form1, k);
  const engine::nameStr& name = ctx.registry.YName(k);
  setNameFieldTexts(c, name);
  c.box.setCaption(name);
}

} // namespace tesmar::mainwin
