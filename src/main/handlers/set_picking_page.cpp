/*
 * Copies the choices of the set-picking page to their twins and reads the standard-deviation
 * multiplier when its field is left.
 */
#include "main/options/option_checks.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::mainwin {

// RadioGroup12 holds the real choice: with it at item 0, picking item 1 in RadioGroup13 puts that
// group back to 0.
void RadioGroup13Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (RadioGroup* copy : {&f.RadioGroup13, &f.RadioGroup14})
    copy->setItemIndex(f.RadioGroup12.ItemIndex());
}

void RadioGroup26Click(ProgramContext& ctx) {
  ctx.form1.RadioGroup15.setItemIndex(ctx.form1.RadioGroup26.ItemIndex());
}

void RadioGroup27Click(ProgramContext& ctx) {
  ctx.form1.RadioGroup9.setItemIndex(ctx.form1.RadioGroup27.ItemIndex());
}

void CheckBox42Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  for (CheckBox* copy : {&f.CheckBox43, &f.CheckBox44})
    copy->setChecked(f.CheckBox42.Checked());
}

void Edit3Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  // The multiplier is read only for item 1 of RadioGroup12; for another item the text is not
  // parsed.
  if (f.RadioGroup12.ItemIndex() != 1)
    return;
  if (auto value = tryStrToFloat(trimBlanks(f.Edit3.Text()), ctx.platform.locale())) {
    ctx.initial.multStdDev = static_cast<float>(*value);
    return;
  }
  // multStdDev keeps its former value when the text does not convert.
  bool failed = false;
  FloatErrShow(ctx, f.Edit3, page::methods, failed);
}

} // namespace tesmar::mainwin
