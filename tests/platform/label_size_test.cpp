// Labels sized to their captions by the platform's text measure, so that code placing a label by its Width
// or Height sees the size shown. The headless measure: a character is 6 pixels wide and a line 13 high in the
// default font (height -11).
#include "support/headless_test.hpp"

namespace tesmar {
namespace {

const ControlDecl table[] = {
    {.kind = ControlKind::Label,
     .name = "Note",
     .caption = "Previous session settings",
     .left = 40,
     .top = 30,
     .width = 300,
     .height = 20},
    {.kind = ControlKind::Edit, .name = "Field", .left = 40, .top = 60, .width = 100, .height = 22},
};

class LabelSize : public testing::HeadlessTest {
protected:
  Form form{"F"};
  Label& note = build(form).get<Label>("Note");

  static Form& build(Form& f) {
    f.build(table);
    return f;
  }
};

TEST_F(LabelSize, TheDeclaredSizeHoldsUntilTheWindowIsShownThenTheCaptionsSize) {
  EXPECT_EQ(note.Width(), 300);
  platform.attach(form);
  EXPECT_EQ(note.Width(), 25 * 6);
  EXPECT_EQ(note.Height(), 13);
  EXPECT_EQ(note.Left(), 40);
  EXPECT_EQ(note.Top(), 30);
}

TEST_F(LabelSize, EveryNewCaptionOrFontGivesTheSizeShown) {
  platform.attach(form);
  struct Case {
    const char* caption;
    int fontHeight;
    int width, height;
  } cases[] = {
      {"Name", -11, 24, 13},
      {"&Name && more", -11, 66, 13},               // the accelerator marks are not shown
      {"Classification\r\nError [%]", -11, 84, 26}, // two lines, as wide as the wider
      {"", -11, 6, 13},                             // measured as one blank
      {"ab", -20, 22, 24},
  };
  for (const auto& c : cases) {
    note.setFontHeight(c.fontHeight);
    note.setCaption(c.caption);
    EXPECT_EQ(note.Width(), c.width) << c.caption;
    EXPECT_EQ(note.Height(), c.height) << c.caption;
  }
}

TEST_F(LabelSize, CodeThatRightAlignsALabelByItsWidthEndsItWhereItMeans) {
  platform.attach(form);
  auto& field = form.get<Edit>("Field");
  note.setCaption("CheckBox22 is switched off");
  note.setLeft(field.Left() + field.Width() - note.Width());
  note.setTop(field.Top() - note.Height() - 2);
  EXPECT_EQ(note.Left() + note.Width(), field.Left() + field.Width());
  EXPECT_EQ(note.Top() + note.Height(), field.Top() - 2);
}

TEST(LabelText, AcceleratorsAndLineBreaksAsShown) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Options", "Options"},    {"a && b", "a & b"}, {"end&", "end&"},
      {"one\r\ntwo", "one\ntwo"}, {"&&&x", "&x"},
  };
  for (const auto& [caption, shown] : cases)
    EXPECT_EQ(labelText(caption), shown) << caption;
}

} // namespace
} // namespace tesmar
