/*
 * Checks how the caption path of an option is built from the main window. The fixture gives each
 * test its own UiContext on the headless platform; optionPath joins captions with backslashes and
 * keeps their ampersands, which delAmpers then removes, and controls or page numbers outside the
 * option pages must raise RangeError.
 */
#include "errors/option_paths.hpp"

#include "errors/text_utils.hpp"
#include "forms/ui_context.hpp"
#include "support/headless_test.hpp"

namespace tesmar::errors {
namespace {

class OptionPaths : public testing::HeadlessTest {
protected:
  UiContext ui{platform};
};

TEST_F(OptionPaths, MenuPageAndControlCaptionsWithTheirMarks) {
  EXPECT_EQ(optionPath(ui.form1, ui.form1.Label5), "&Options\\&Parameters\\Number of groups");
  EXPECT_EQ(delAmpers(optionPath(ui.form1, ui.form1.Label5)), "Options\\Parameters\\Number of groups");
  // A control inside a group box lies on the page of the group box.
  EXPECT_EQ(optionPath(ui.form1, ui.form1.Label109), "&Options\\&Parameters\\Include set");
  EXPECT_EQ(
      optionPath(ui.form1, ui.form1.RadioGroup3, 1),
      "&Options\\&Rare events\\Events exclude set treating\\Read from an earlier obtained quantization tree");
  EXPECT_EQ(pageCaption(ui.form1, 3), "&Set-picking && processing methods");
}

TEST_F(OptionPaths, CaptionsAreReadWhenThePathIsBuilt) {
  ui.form1.TabSheet1.setCaption("&Main");
  ui.form1.Label5.setCaption("Groups");
  EXPECT_EQ(delAmpers(optionPath(ui.form1, ui.form1.Label5)), "Options\\Main\\Groups");
}

TEST_F(OptionPaths, AControlOnNoOptionPageHasNoPath) {
  EXPECT_THROW(optionPath(ui.form1, ui.form1.Button16), RangeError);
  // Pages count from 0 and there are seven of them, so 6 is the last valid number and 7 the first
  // to be refused.
  EXPECT_THROW(pageCaption(ui.form1, 7), RangeError);
}

TEST_F(OptionPaths, TheInitFileLivesInTheProgramsDirectory) {
  EXPECT_EQ(TesmarinitDir(platform), platform.programDir() / "TesmarInit.txt");
}

} // namespace
} // namespace tesmar::errors
