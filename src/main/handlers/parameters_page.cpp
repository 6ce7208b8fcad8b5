/*
 * Keeps the parameters page in step with its copies elsewhere. The two hibernation boxes share one
 * click routine that gives the advice and sets the other box, a changed vector size is passed on
 * to the averaging fields, and one feature-set text is shown in four labels.
 */
#include "errors/text_utils.hpp"
#include "main/options/option_checks.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"

namespace tesmar::mainwin {
namespace {

// Either hibernation box: checked, the advice; then its twin follows, whose handler gives the advice once
// more.
void hibernateBoxClick(ProgramContext& ctx, CheckBox& clicked, CheckBox& twin) {
  if (clicked.Checked())
    checkBox_33_35_reaction(ctx);
  // Unchecking comes through here too, without the advice. The exchange ends when the twin's
  // handler sets this box to the value it already has.
  twin.setChecked(clicked.Checked());
}

} // namespace

void checkBox_33_35_reaction(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.CheckBox17.setChecked(true);
  f.PageControl1.setActivePageIndex(page::directories);
  ctx.platform.dialogs().message(errors::delAmpers(
      "The check box \r\n\r\n" + errors::Q(f.CheckBox33.Caption()) +
      "\r\n\r\nshould be left turned on if you wanted to hibernate after finishig computings.\r\n"
      "Otherwise the program will show message about it and wait for your answer!"));
  f.PageControl1.setActivePageIndex(page::parameters);
}

void CheckBox33Click(ProgramContext& ctx) {
  hibernateBoxClick(ctx, ctx.form1.CheckBox33, ctx.form1.CheckBox35);
}

void CheckBox35Click(ProgramContext& ctx) {
  hibernateBoxClick(ctx, ctx.form1.CheckBox35, ctx.form1.CheckBox33);
}

void Edit35Change(ProgramContext& ctx) {
  // With CheckBox30 unchecked, a new vector size leaves the averaging fields as they are.
  if (ctx.form1.CheckBox30.Checked())
    certifAverFill(ctx);
}

void Label112Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Label112.setCaption(featureSetTextUpToNc(ctx));
  for (Label* copy : {&f.Label172, &f.Label117, &f.Label165})
    copy->setCaption(f.Label112.Caption());
}

} // namespace tesmar::mainwin
