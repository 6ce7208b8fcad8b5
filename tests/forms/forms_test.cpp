/*
 * Checks that the window members of a UI context are the controls its lookups and tables give.
 */
#include "support/headless_test.hpp"

#include "forms/ui_context.hpp"

namespace tesmar {
namespace {

class Windows : public testing::HeadlessTest {};

TEST_F(Windows, TypedMembersAreTheTablesControls) {
  UiContext ui(platform);
  // Addresses are compared, so an equal copy fails.
  EXPECT_EQ(&ui.form1.CheckBox36, &ui.form1.control("CheckBox36"));
  EXPECT_EQ(ui.form1.TabSheet1.parent(), &ui.form1.PageControl1);
  EXPECT_EQ(ui.form1.controls().size(), Tform1::table().size());
  EXPECT_EQ(ui.Form2.name(), "Form2");
}

} // namespace
} // namespace tesmar
