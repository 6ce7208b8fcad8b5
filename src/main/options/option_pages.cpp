/*
 * Moves, shows and focuses the option pages for the other handlers. The labels copy the current
 * visibility of PageControl1, so labelsFollowPages must come after a change to it.
 */
#include "option_pages.hpp"

namespace tesmar::mainwin {

void labelsFollowPages(Tform1& f) {
  f.Label26.setVisible(f.PageControl1.Visible());
  f.Label158.setVisible(f.PageControl1.Visible());
}

void showOptionPages(Tform1& f, int page) {
  f.PageControl1.setActivePageIndex(page);
  f.PageControl1.Show();
  labelsFollowPages(f);
}

void hideOptionPages(Tform1& f) {
  f.PageControl1.Hide();
  labelsFollowPages(f);
}

// Left 10, width 500 and gap 5 put PageControl2 at 515.
void placePageControl2(Tform1& f, int gap) {
  f.PageControl2.setLeft(f.PageControl1.Left() + f.PageControl1.Width() + gap);
  f.PageControl2.setTop(f.PageControl1.Top());
}

void focusIfPossible(Control& control) {
  if (control.CanFocus())
    control.SetFocus();
}

void panelsHide(Tform1& f, Platform& platform) {
  for (Panel* panel : {&f.Panel2, &f.Panel3, &f.Panel4})
    panel->Hide();
  platform.pump();
}

} // namespace tesmar::mainwin
