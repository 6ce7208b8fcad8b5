// The exclude set made at the end of a run, on a tree built by hand: which leaves join it for each
// elimination threshold, the events a run already left out, a leaf whose range disagrees with its cardinal,
// and the threshold asked for until it is an integer.
#include <gtest/gtest.h>

#include "hand_tree.hpp"
#include "run/tree_file/exclude_set.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using ExcludeSetTest = testing::RunTest;

std::vector<std::uint32_t> members(const sets::TarrSet& s) {
  std::vector<std::uint32_t> m;
  for (std::uint32_t e = 0; e < s.capacity(); ++e)
    if (sets::inMegaSet(e, s))
      m.push_back(e);
  return m;
}

TEST_F(ExcludeSetTest, TheLeavesOfTheTreeUpToTheThresholdJoin) {
  // The leaves hold 15 (node 1, with a trial division), 26 (node 5) and 5 (node 6) events; the children of
  // the trial division (7 and 8 events) are no leaves of the tree.
  const std::vector<std::uint32_t> node6{11, 18, 25, 32, 39};
  std::vector<std::uint32_t> node1and6{0,  3,  6,  7,  10, 11, 14, 17, 18, 21,
                                       24, 25, 28, 31, 32, 35, 38, 39, 42, 45};
  struct Case {
    const char* threshold;
    std::vector<std::uint32_t> members;
  } cases[] = {
      {"-1", {}}, {"0", {}}, {" 5 ", node6}, {"7", node6}, {"15", node1and6}, {"26", {}},
  };
  for (std::uint32_t e = 0; e < 46; ++e)
    cases[5].members.push_back(e);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    testing::buildHandTree(ctx);
    ctx.form1.Edit13.setText(c.threshold);
    ToRemoveSet(ctx, 46, ">test");
    EXPECT_EQ(members(ctx.exclude.excludeEventsMegaSet), c.members);
    EXPECT_EQ(ctx.exclude.excludeSetCard, c.members.size());
    EXPECT_EQ(ctx.form1.Label49.Caption(), std::to_string(c.members.size()));
    EXPECT_EQ(ctx.form1.Label6.Caption(), "Now created");
  }
}

TEST_F(ExcludeSetTest, TheEventsThisRunLeftOutStayAndCount) {
  testing::buildHandTree(ctx);
  ctx.store.readEventNbr = 48;
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet(7);
  sets::includeRange(ctx.exclude.excludeEventsMegaSet, 46, 47);
  ctx.exclude.excludeSetCard = 1000; // as a tree file recorded it: counted anew
  ctx.form1.Edit13.setText("5");
  ToRemoveSet(ctx, 46, ">test");
  EXPECT_EQ(members(ctx.exclude.excludeEventsMegaSet),
            (std::vector<std::uint32_t>{11, 18, 25, 32, 39, 46, 47}));
  EXPECT_EQ(ctx.exclude.excludeSetCard, 7u);
}

TEST_F(ExcludeSetTest, ALeafWhoseRangeDisagreesIsReportedAndStillJoins) {
  testing::buildHandTree(ctx);
  ctx.tree.props(6).cardinal = 4;
  ctx.form1.Edit13.setText("5");
  std::string chain = ">test>ToRemoveSet";
  for (int depth = 0; depth < 5; ++depth) // the root, node 1, node 2, node 5, node 6
    chain += ">excludeSetMaker";
  platform.dialogs().expect(
      DlgType::Plain, "Error 54; " + chain +
                          "\r\n Error in making leaf sets. Leaf set nbr 4 contains 5 members, but should "
                          "contain 4 members\r\nProgram error, turn to the author\r\nOccuread in the "
                          "procedure excludeSetMaker");
  ToRemoveSet(ctx, 46, ">test");
  EXPECT_EQ(members(ctx.exclude.excludeEventsMegaSet), (std::vector<std::uint32_t>{11, 18, 25, 32, 39}));
  EXPECT_EQ(ctx.exclude.excludeSetCard, 4u);
}

TEST_F(ExcludeSetTest, TheThresholdIsAskedForUntilItIsAnInteger) {
  struct Case {
    std::uint32_t events;
    std::uint16_t K;
    const char* proposal; // what the box proposes, taken when it is cancelled
  } cases[] = {
      {64, 1, "4"}, // 64 / 16 + 0.5 = 4.5: halves go to the even number
      {80, 1, "6"}, // 5.5
      {80, 0, "6"}, // no groups: divided by one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    testing::buildHandTree(ctx);
    ctx.session.CentroidsNb_glob = c.K;
    ctx.form1.Edit13.setText("abc");
    platform.dialogs()
        .expectInput("abc is not correct integer number! Write eg.:", "1x")
        .expectInput("1x is not correct integer number! Write eg.:", std::nullopt);
    ToRemoveSet(ctx, c.events, ">test");
    EXPECT_EQ(ctx.form1.Edit13.Text(), c.proposal);
    EXPECT_EQ(ctx.form1.Label162.Caption(), c.proposal);
    EXPECT_EQ(ctx.exclude.rareEventNbr2, std::stoi(c.proposal));
  }
}

} // namespace
} // namespace tesmar::run
