/*
 * Tests how byte values of a category variable get codes 1, 2, 3 and so on, and how the resulting
 * counts reach the form. Values are registered through the fixture, which also records the texts
 * the first variable's count field takes; the tests then read codes, lists and sets back from the
 * registry. The counting functions run after registration, since they publish the counts it built
 * up, and each serves one input kind, chosen by spc_txt.
 */
#include "engine/events/category_registry.hpp"

#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {
namespace {

using testing::EngineTest;

class CategoryRegistryTest : public EngineTest {
public:
  CategoryRegistryTest() {
    ctx.form1.Edit9.OnChange = [this] { fieldTexts.push_back(ctx.form1.Edit9.Text()); };
  }
  // The cast brings a char that is negative, where char is signed, back to its byte value 128 to
  // 255.
  void reg(int k, char c) { cathSetAndListCreate(ctx, k, std::uint8_t(c), ctx.registry.cathCount(k)); }
  std::vector<std::string> fieldTexts;
};

TEST_F(CategoryRegistryTest, CodesFollowFirstAppearanceAndTheListGrowsByAFifth) {
  struct Step {
    char value;
    std::uint8_t code;
    std::size_t listLength;
  };
  // A code indexes the list directly, so code k needs k + 1 slots. A list too short grows to k + k
  // div 5 + 1: code 5 gives 5 + 1 + 1 = 7, code 6 still fits, and code 7 gives 9.
  const Step steps[] = {{'a', 1, 2}, {'b', 2, 3}, {'a', 1, 3}, {'c', 3, 4},
                        {'d', 4, 5}, {'e', 5, 7}, {'f', 6, 7}, {'g', 7, 9}};
  for (const Step& s : steps) {
    reg(1, s.value);
    SCOPED_TRACE(s.value);
    EXPECT_EQ(ctx.registry.cathCode(1, std::uint8_t(s.value)), s.code);
    EXPECT_EQ(ctx.registry.cathCodeList(1).size(), s.listLength);
    EXPECT_EQ(ctx.registry.cathCodeList(1)[s.code], std::uint8_t(s.value));
  }
  EXPECT_EQ(ctx.registry.cathCount(1), 7);
  EXPECT_EQ(ctx.registry.cathSet(1).count(), 7u);
  // The count field follows only when the list grows.
  EXPECT_EQ(fieldTexts, (std::vector<std::string>{"1", "2", "3", "4", "5", "7"}));
}

TEST_F(CategoryRegistryTest, AnUncheckedVariableIsRegisteredWithoutShowingItsCount) {
  ctx.form1.CheckBox2.setChecked(false);
  reg(1, 'x');
  EXPECT_EQ(ctx.registry.cathCode(1, 'x'), 1);
  EXPECT_TRUE(fieldTexts.empty());
}

TEST_F(CategoryRegistryTest, ANewInputNumbersFromOneAgainAndOldEntriesStay) {
  reg(2, 'x');
  reg(2, 'y');
  // Set and count are cleared together: the set decides whether a value is new, the count which
  // code comes next.
  ctx.registry.cathSet(2).reset();
  ctx.registry.cathCount(2) = 0;
  reg(2, 'y');
  EXPECT_EQ(ctx.registry.cathCode(2, 'y'), 1);
  EXPECT_EQ(ctx.registry.cathCode(2, 'x'), 1); // stale, never looked up
  ctx.input.spc_txt = false;
  setTXTclassifiersNumbers(ctx, 0, 0, 0, 0);
  EXPECT_EQ(ctx.registry.cathNbr(2), 1);
  EXPECT_EQ(ctx.form1.Edit10.Text(), "1");
}

TEST_F(CategoryRegistryTest, The256thValueOverflowsBeforeAnythingChanges) {
  for (int c = 1; c <= 255; ++c)
    reg(3, char(c));
  CathRegistry before = ctx.registry.cath(3);
  // Codes 1 to 255 are taken, so byte 0 would need 256, more than a byte holds.
  EXPECT_THROW(reg(3, char(0)), OverflowError);
  EXPECT_EQ(ctx.registry.cath(3).Set, before.Set);
  EXPECT_EQ(ctx.registry.cath(3).CodeList, before.CodeList);
  EXPECT_EQ(ctx.registry.cath(3).Hash, before.Hash);
  EXPECT_EQ(ctx.registry.cathCount(3), 255);
}

TEST_F(CategoryRegistryTest, FeatureFileCountsAreComparedWithTheHeader) {
  for (int c = 0; c < 38; ++c)
    reg(1, char('A' + c));
  ctx.registry.YName(1) = "phon";
  ctx.input.inpFileDir = "/data/x.spc";
  platform.dialogs().expect(DlgType::Plain, "It should be 40, but it turned out that its set contains 38");
  // The header's 40 only triggers the message; the 38 values found are what is kept and shown.
  setSPCclassifiersNumbers(ctx, 40, 0, 0, 0);
  EXPECT_EQ(ctx.registry.cathNbr(1), 38);
  EXPECT_EQ(ctx.form1.Edit9.Text(), "38");

  ctx.input.stopReading = true; // silent while a stop is pending
  setSPCclassifiersNumbers(ctx, 40, 0, 0, 0);
}

TEST_F(CategoryRegistryTest, CountingForTheOtherInputKindEndsTheProgram) {
  struct Case {
    bool spc;
    void (*count)(EventsContext&, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t);
    const char* name;
  };
  for (const Case& c : {Case{true, setTXTclassifiersNumbers, "\"setTXTclassifiersNumbers\""},
                        Case{false, setSPCclassifiersNumbers, "\"setSpcClassifiersNumbers\""}}) {
    ctx.input.spc_txt = c.spc;
    platform.dialogs().expect(DlgType::Plain, c.name);
    EXPECT_THROW(c.count(ctx, 0, 0, 0, 0), ProgramHalt);
  }
}

TEST(CathIndex, OnlyOneToFourNameAVariable) {
  EXPECT_THROW(cathIndex(0), RangeError);
  EXPECT_THROW(cathIndex(5), RangeError);
  // Variables count from 1, their indices from 0.
  EXPECT_EQ(cathIndex(4), 3u);
}

} // namespace
} // namespace tesmar::engine
