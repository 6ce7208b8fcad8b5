// The layout of both windows: every control inside its parent, visible neighbours apart, and the window's own
// design.
#include <gtest/gtest.h>

#include <set>

#include "forms/form1.hpp"
#include "forms/form2.hpp"
#include "table_checks.hpp"

namespace tesmar {
namespace {

bool hasPlace(const Control& c) {
  return c.kind() != ControlKind::MenuItem;
}

void expectInsideParents(const Form& form) {
  for (const auto& c : form.controls()) {
    if (!hasPlace(*c))
      continue;
    const int width = c->parent() ? c->parent()->Width() : form.ClientWidth();
    const int height = c->parent() ? c->parent()->Height() : form.ClientHeight();
    EXPECT_TRUE(c->Left() >= 0 && c->Top() >= 0 && c->Width() > 0 && c->Height() > 0 &&
                c->Left() + c->Width() <= width && c->Top() + c->Height() <= height)
        << form.name() << "." << c->name() << " (" << c->Left() << ", " << c->Top() << ", " << c->Width()
        << " x " << c->Height() << ") leaves its parent of " << width << " x " << height;
  }
}

bool overlap(const Control& a, const Control& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// Siblings visible in the design must not cover each other, except pairs that take turns by design.
void expectApart(const Form& form, const std::set<std::pair<std::string, std::string>>& takingTurns) {
  std::vector<const Control*> all;
  for (const auto& c : form.controls())
    if (hasPlace(*c) && c->Visible() && c->kind() != ControlKind::TabSheet)
      all.push_back(c.get());
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (all[i]->parent() == all[j]->parent() && overlap(*all[i], *all[j]) &&
          !takingTurns.count({all[i]->name(), all[j]->name()}) &&
          !takingTurns.count({all[j]->name(), all[i]->name()}))
        ADD_FAILURE() << form.name() << ": " << all[i]->name() << " and " << all[j]->name() << " overlap";
}

TEST(WindowLayout, MainWindowIsTidy) {
  Tform1 form1;
  expectInsideParents(form1);
  // the caption of the information-radius plot and the first category's legend share a row until a run
  // moves the legend down beside the others
  expectApart(form1, {{"Label64", "Label57"}});
}

TEST(WindowLayout, DataReaderIsTidy) {
  TForm2 form2;
  expectInsideParents(form2);
  // the title stands alone over the hidden frames before a file is opened; the marker runs inside the T0
  // strip
  expectApart(form2, {{"Label1", "Panel3"}, {"Panel9", "Panel1"}});
}

TEST(WindowLayout, WindowsHaveTheirDesign) {
  Tform1 form1;
  EXPECT_EQ(form1.name(), "form1");
  EXPECT_EQ(form1.ClientWidth(), 1858);
  EXPECT_EQ(form1.ClientHeight(), 984);
  EXPECT_EQ(form1.Color(), colors::clBtnFace);
  EXPECT_GT(form1.Width(), form1.ClientWidth());
  EXPECT_GT(form1.Height(), form1.ClientHeight());
  EXPECT_FALSE(form1.Visible());

  TForm2 form2;
  EXPECT_EQ(form2.name(), "Form2");
  EXPECT_EQ(form2.Caption(), "Data Reader");
  EXPECT_EQ(form2.ClientWidth(), 1892);
  EXPECT_EQ(form2.ClientHeight(), 866);
  EXPECT_EQ(form2.Color(), colors::clBtnShadow);
  EXPECT_EQ(form2.Font().name, "Tahoma");
  EXPECT_EQ(form2.Font().height, -11);
  EXPECT_FALSE(form2.Visible());
}

// Text controls have the window colour of their own; the others take their parent's.
TEST(WindowLayout, TextControlsHaveTheWindowColour) {
  Tform1 form1;
  TForm2 form2;
  for (const Form* form : {static_cast<const Form*>(&form1), static_cast<const Form*>(&form2)})
    for (const auto& c : form->controls())
      if (c->kind() == ControlKind::Edit || c->kind() == ControlKind::Memo ||
          c->kind() == ControlKind::ComboBox) {
        EXPECT_EQ(c->Color(), colors::clWindow) << form->name() << "." << c->name();
      }
  EXPECT_EQ(form1.Label1.Color(), colors::clBtnFace);
  EXPECT_EQ(form2.Label24.Color(), colors::clBtnShadow);
}

} // namespace
} // namespace tesmar
