#pragma once
// Showing and hiding the option pages, and the small layout steps that many handlers of the main window
// share: the settings title (Label26) and the degressive warning (Label158) stand above the pages and follow
// their visibility; the companion pages (PageControl2) stand to their right.
#include "forms/form1.hpp"
#include "platform/platform.hpp"

namespace tesmar::mainwin {

// The pages of PageControl1.
namespace page {
constexpr int parameters = 0;
constexpr int directories = 1;
constexpr int classifications = 2;
constexpr int methods = 3;
constexpr int printouts = 4;
constexpr int eventsFeatures = 5;
constexpr int rareEvents = 6;
} // namespace page

// PageControl1 shown at page `page`, Label26 and Label158 following it.
void showOptionPages(Tform1& f, int page);
void hideOptionPages(Tform1& f);
void labelsFollowPages(Tform1& f);
// PageControl2 right of PageControl1, gap pixels apart, at the same Top.
void placePageControl2(Tform1& f, int gap = 0);
// Gives control the focus when it can take it.
void focusIfPossible(Control& control);
// Hides the three progress plot frames.
void panelsHide(Tform1& f, Platform& platform);

} // namespace tesmar::mainwin
