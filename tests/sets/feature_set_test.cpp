#include "sets/feature_set.hpp"

#include <string>

#include "platform/form.hpp"
#include "sets/set_text.hpp"
#include "support/headless_test.hpp"

namespace tesmar::sets {
namespace {

class FeatureSet : public testing::HeadlessTest {
protected:
  static constexpr ControlDecl table[] = {
      {.kind = ControlKind::Edit, .name = "Edit1", .caption = "20"},
      {.kind = ControlKind::Label, .name = "Label86", .caption = "20"},
  };
  static Form& built(Form& f) {
    f.build(table);
    return f;
  }
  FeatureSet() {
    edit1.OnChange = [this] { ++changes; };
  }
  TarrSet parse(std::string text) { return MegaSetConstructor(platform.dialogs(), text); }

  Form window{"form1"};
  Edit& edit1 = built(window).get<Edit>("Edit1");
  Label& label86 = window.get<Label>("Label86");
  int changes = 0;
};

TEST_F(FeatureSet, ThresholdAboveTheVectorSizeIsLoweredAndShown) {
  std::int32_t nc = 20;
  TarrSet r = featuresMegaSetTotal(parse("0..20"), parse("3"), 15, nc, edit1, label86);
  EXPECT_EQ(nc, 15);
  EXPECT_EQ(edit1.Text(), "15");
  EXPECT_EQ(label86.Caption(), "15");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(MegaSetConstructorReconstruction(r), "[0..2,4..15]");
  EXPECT_EQ(r.length(), 3u);
}

TEST_F(FeatureSet, IncludedLessExcludedUpToTheThreshold) {
  std::int32_t nc = 10;
  // The include set is longer than the result's bytes: it is cut without a message.
  TarrSet r = featuresMegaSetTotal(parse("0..255"), parse("2..4,9"), 7, nc, edit1, label86);
  EXPECT_EQ(nc, 7);
  EXPECT_EQ(MegaSetConstructorReconstruction(r), "[0..1,5..7]");
  EXPECT_EQ(r.length(), 2u);

  nc = 5;
  r = featuresMegaSetTotal(parse("1,3..40"), parse(""), 40, nc, edit1, label86);
  EXPECT_EQ(MegaSetConstructorReconstruction(r), "[1,3..5]");
  EXPECT_EQ(r.length(), 6u);
  EXPECT_EQ(changes, 1); // a threshold within the vector size is not written back
}

TEST_F(FeatureSet, ANegativeThresholdGivesTheEmptySet) {
  std::int32_t nc = -1;
  TarrSet r = featuresMegaSetTotal(parse("0..20"), parse(""), 15, nc, edit1, label86);
  EXPECT_EQ(MegaSetConstructorReconstruction(r), "[]");
  EXPECT_EQ(r.length(), 3u);
  EXPECT_EQ(nc, -1);
}

// Byte by byte as member by member: a component is in the result when it is at most nc, included and not
// excluded; sets far longer or shorter than the result's bytes, and a largest member near 2^31.
TEST_F(FeatureSet, ByteFormEqualsTheMemberByMemberOne) {
  struct Case {
    const char* include;
    const char* exclude;
    std::uint16_t vectorsSize;
    std::int32_t nc;
  } cases[] = {
      {"0..255", "2..4,9", 7, 7},
      {"1,3..40", "", 40, 5},
      {"0..20", "3", 15, 15},
      {"", "0..3", 15, 15},
      {"0..7,2147483647", "5", 20, 20},
      {"0..30", "2147483647", 30, 29},
      {"2147483640..2147483647", "", 65535, 65535},
      {"8..16", "16", 16, 16},
      {"0", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.include) + " less " + c.exclude);
    const TarrSet include = parse(c.include), exclude = parse(c.exclude);
    std::int32_t nc = c.nc;
    const TarrSet r = featuresMegaSetTotal(include, exclude, c.vectorsSize, nc, edit1, label86);
    ASSERT_EQ(r.length(), (std::size_t(c.vectorsSize) + 1) / 8 + 1);
    for (std::uint32_t i = 0; i < r.capacity(); ++i)
      ASSERT_EQ(inMegaSet(i, r), std::int64_t(i) <= nc && inMegaSet(i, include) && !inMegaSet(i, exclude))
          << i;
  }
}

} // namespace
} // namespace tesmar::sets
