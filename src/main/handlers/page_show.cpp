/*
 * Brings the option pages into view. Parameters1Click marks the options as selected and hands over
 * to controlPageShow, which lays out both page controls and focuses the button; the settings check
 * and the clearing of Label66 follow once the pages stand.
 */
#include "main/options/option_bindings.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"

namespace tesmar::mainwin {

void controlPageShow(ProgramContext& ctx, std::uint8_t page1Index, Control& button) {
  Tform1& f = ctx.form1;
  f.PageControl2.setActivePageIndex(0);
  panelsHide(f, ctx.platform);
  placePageControl2(f);
  f.PageControl1.Show();
  f.PageControl2.Show();
  f.Button12.Hide();
  f.GroupBox2.Hide();
  labelsFollowPages(f);
  if (ctx.input.dataread) {
    f.Label26.setColor(colors::clGradientActiveCaption);
    f.Label26.setCaption("Current session settings");
  }
  f.Label26.setLeft(f.PageControl1.Left());
  // The label sits just above the pages with a gap of 2: pages at Top 100 and a label 20 high give
  // 78.
  f.Label26.setTop(f.PageControl1.Top() - f.Label26.Height() - 2);
  f.PageControl1.setActivePageIndex(page1Index);
  focusIfPossible(button);
  placePageControl2(f);
  ctx.platform.pump();
}

void Parameters1Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  placePageControl2(f, 4);
  ctx.mainWindow.optionsSelected = true;
  controlPageShow(ctx, 0, f.Button1);
  ResponseCheckerSettings(ctx);
  f.Label66.setCaption("");
  ctx.platform.pump();
}

} // namespace tesmar::mainwin
