/*
 * Takes over the texts of the option fields: each is converted, stored or limited, and echoed in
 * its label. A changed nc or include or exclude set leads to a new resulting feature set, a
 * changed number of groups to a new threshold proposal and newly sized run arrays. A text that
 * does not convert brings a message, and in Edit13 a question repeated until the answer is a
 * number.
 */
#include "option_edits.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/memory/ram_resources.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "main/state/program_context.hpp"
#include "option_checks.hpp"
#include "option_pages.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin {
namespace {

// Both feature-set fields: the set their text describes, its echo, and the resulting set.
void featureSetFieldExit(ProgramContext& ctx, const Edit& edit, sets::TarrSet& set, Label& echo) {
  // The order matters: the set must be stored before the resulting set is computed from it, and
  // that must be ready for the check. The check only reports here; an empty result is kept and
  // shown.
  std::string text = edit.Text();
  set = sets::MegaSetConstructor(ctx.platform.dialogs(), text);
  echo.setCaption(sets::MegaSetConstructorReconstruction(set));
  recomputeFeatureSet(ctx);
  FeatureSetCheck(ctx);
  showFeatureSet(ctx);
}

// The proposals of the thresholds divide the events by the number of groups, which may still be 0 when an
// option was stored so; they are proposed for one group then.
long double groupsForProposal(std::int32_t K) {
  return std::max<std::int32_t>(K, 1);
}

} // namespace

void reserveRunArrays(ProgramContext& ctx, std::string_view callChain) {
  if (ctx.runArraysHold.held) {
    ctx.runArraysHold.asked = true;
    return;
  }
  // The number of groups is passed as 16 bits, so it must lie in 0..65535.
  engine::RAMresources(ctx, narrow<std::uint16_t>(ctx.session.CentroidsNb_glob), callChain);
}

void Edit1Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (auto nc = tryStrToInt(trimBlanks(f.Edit1.Text()))) {
    ctx.store.nc = *nc;
    f.Edit35.setText(std::to_string(ctx.store.vectorsSize));
    f.Label144.setCaption(std::to_string(ctx.store.nc));
    f.Label86.setCaption(std::to_string(ctx.store.nc));
  } else {
    ctx.platform.dialogs().message(f.Edit1.Text() + " is not an integer number!");
    focusIfPossible(f.Edit1);
  }
  // Also runs after a text that did not convert, with the nc stored before.
  recomputeFeatureSet(ctx);
  showFeatureSet(ctx);
  reserveRunArrays(ctx, ">Edit1Exit: " + f.Label1.Caption());
}

void Edit2Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (f.Edit2.Text().empty())
    f.Edit2.setText("1");
  // A text that is not a count changes nothing: the field keeps it for the user to correct.
  auto value = tryStrToInt(f.Edit2.Text());
  if (!value || *value < 0) {
    ctx.platform.dialogs().message(errors::Q(f.Edit2.Text()) + " is not an integer number!");
    focusIfPossible(f.Edit2);
    return;
  }
  std::int32_t& K = ctx.session.CentroidsNb_glob;
  // Compared before K is overwritten: only a smaller number of groups disables Button3.
  if (*value < K)
    f.Button3.setEnabled(false);
  K = *value;
  // K divides the events below, so 0 goes to error42 first.
  if (K < 1)
    errors::error42(ctx, K, f.Edit2, f.Label5, f.Label5.Caption() + " change");
  // The added half makes a fraction round up: 8010 events in 5 groups give 200.25 + 0.5, which
  // becomes 201.
  f.Edit7.setText(
      std::to_string(roundHalfEven(static_cast<long double>(ctx.store.trueEventNbr) / (8.0L * K) + 0.5L)));
  f.Label160.setCaption(f.Edit7.Text());
  // CART needs at least two groups. Raised before the arrays are reserved, so that they are sized
  // for the final number.
  if (f.RadioGroup12.ItemIndex() == 0 && K < 2) {
    K = 2;
    f.Edit2.setText("2");
  }
  reserveRunArrays(ctx, ">Edit2Exit:" + f.Label5.Caption());
  if (f.CheckBox10.Checked()) {
    f.CheckBox10.setChecked(false);
    ctx.platform.dialogs().message("Graps can not be overlayed due to change of the abscissa scale");
  }
}

void Edit2KeyPress(ProgramContext& ctx) {
  Edit2Exit(ctx);
  // Asks once more under its own call chain, even when Edit2Exit rejected the text; K is then
  // still the earlier count.
  reserveRunArrays(ctx, ">Edit2KeyPres: " + ctx.form1.Label5.Caption());
}

void Edit4Exit(ProgramContext& ctx) {
  featureSetFieldExit(ctx, ctx.form1.Edit4, ctx.sets.featMegaSetInclude, ctx.form1.Label114);
}

void Edit28Exit(ProgramContext& ctx) {
  featureSetFieldExit(ctx, ctx.form1.Edit28, ctx.sets.featMegaSetExclude, ctx.form1.Label116);
}

void Edit7Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (auto value = tryStrToInt(f.Edit7.Text())) {
    // Limits the text to 0..wholeEventNbr: with 1000 events, 1500 becomes 1000. Negative values
    // are handled first, because cast to unsigned they would look huge.
    if (*value < 0)
      f.Edit7.setText("0");
    else if (std::uint32_t(*value) > ctx.store.wholeEventNbr)
      f.Edit7.setText(std::to_string(ctx.store.wholeEventNbr));
  } else {
    ctx.platform.dialogs().message("The " + errors::Q(f.Edit7.Text()) + " is not a proper integer number");
    focusIfPossible(f.Edit7);
  }
  f.Label160.setCaption(f.Edit7.Text());
}

void Edit13Change(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  std::int32_t& rareEventNbr2 = ctx.exclude.rareEventNbr2;
  if (auto value = tryStrToInt(trimBlanks(f.Edit13.Text()))) {
    rareEventNbr2 = *value;
    return;
  }
  // Half the share proposed in Edit2Exit, rounded the same way: 8010 events in 5 groups give
  // 100.125 + 0.5, so 101.
  const std::string proposal =
      std::to_string(roundHalfEven(static_cast<long double>(ctx.store.readEventNbr) /
                                       (16.0L * groupsForProposal(ctx.session.CentroidsNb_glob)) +
                                   0.5L));
  const std::string caption = "Correct edit box, i.e. of the " + errors::Q(f.Label37.Caption()) + " text";
  std::optional<std::int32_t> answer;
  // Repeats until the answer converts, so there is a value to take below.
  while (!answer)
    answer = tryStrToInt(trimBlanks(ctx.platform.dialogs().inputBox(
        caption, f.Edit13.Text() + " is not correct integer number! Write eg.:", proposal)));
  rareEventNbr2 = *answer;
  f.Edit13.setText(std::to_string(rareEventNbr2));
  f.Label162.setCaption(f.Edit13.Text());
}

} // namespace tesmar::mainwin
