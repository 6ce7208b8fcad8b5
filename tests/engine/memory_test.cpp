// The sizing of the event lists before a reading and of the run arrays before a run.
#include <gtest/gtest.h>

#include "engine/memory/ram_resources.hpp"
#include "txt_reader_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TxtReaderTest;

class MemoryTest : public TxtReaderTest {
public:
  MemoryTest() {
    open(gen::simpleFile(3, 3, {"abcd", "efgh", "ijkl"}));
    ctx.store.nc = 2;
    header();
  }
};

TEST_F(MemoryTest, ReservationGrowsTheListsAndKeepsWhatWasRead) {
  read();
  MemoryReservation(ctx, 10, ">test");
  EXPECT_EQ(ctx.store.vectList0.rows(), 11u);
  EXPECT_EQ(ctx.store.vectList0.cols(), 4u);
  EXPECT_EQ(ctx.store.eventcath(2).size(), 11u);
  EXPECT_EQ(ctx.prep.MinMax.size(), 4u);
  EXPECT_EQ(stored(ctx.store.vectList0, 2), (std::vector<float>{3.1f, 3.2f, 3.3f}));
  EXPECT_EQ(cats(1), "efgh");
  // vectList0 and vectList 11 x 4 floats, four category lists of 11, wbl and sbl of 10, MinMax of 4.
  EXPECT_EQ(ctx.memory.total(), 2u * 11 * 4 * 4 + 4 * 11 + 2 * 10 * 4 + 4 * 8);
}

TEST_F(MemoryTest, AReservationThatDoesNotFitChangesNothing) {
  read();
  std::uint64_t held = ctx.memory.total();
  platform.memory().setLimit(held + 1000);
  EXPECT_THROW(MemoryReservation(ctx, 100, ">test"), OutOfMemory);
  EXPECT_EQ(ctx.store.vectList0.rows(), 4u);
  EXPECT_EQ(ctx.memory.total(), held);
  // A count no file could hold is refused, not wrapped round.
  platform.memory().setLimit(std::uint64_t(16) << 30);
  EXPECT_THROW(MemoryReservation(ctx, 4294967295u, ">test"), OutOfMemory);
}

TEST_F(MemoryTest, ListsThatDoNotFitFailBeforeAnyPreprocessingValueIsAskedFor) {
  read();
  ctx.form1.CheckBox30.setChecked(true);
  ctx.prep.NbrOfFrames = 0; // would be asked for with an input box
  platform.memory().setLimit(ctx.memory.total() + 1000);
  EXPECT_THROW(MemoryReservation(ctx, 100, ">test"), OutOfMemory);
  EXPECT_TRUE(platform.dialogs().inputPrompts().empty());
  EXPECT_TRUE(hooks.calls.empty() || hooks.calls.back() != "initWrite");
}

TEST_F(MemoryTest, TheRunningMeanJoinsTheReservation) {
  ctx.form1.CheckBox30.setChecked(true);
  ctx.prep.NbrOfFrames = 5;
  MemoryReservation(ctx, 3, ">test");
  EXPECT_EQ(ctx.prep.History.size(), 5u);
  EXPECT_EQ(ctx.prep.History[4].size(), 4u);
  EXPECT_EQ(ctx.prep.meanVector.size(), 4u);
  EXPECT_EQ(ctx.memory.of("History"), 5u * 4 * sizeof(long double));
  EXPECT_EQ(hooks.calls.back(), "initWrite");
}

TEST_F(MemoryTest, AFeatureFileHasItsListsSizedByTheDataReader) {
  ctx.input.spc_txt = true;
  ctx.store.FFTwindowsWidth = 512;
  ctx.input.chosenStream = 3;
  MemoryReservation(ctx, 7, ">test");
  EXPECT_TRUE(ctx.store.vectList0.empty());
  EXPECT_EQ(ctx.store.dataRecord.vect.size(), 257u);
  EXPECT_EQ(ctx.memory.of("sbl and wbl"), 56u);
  EXPECT_EQ(ctx.tree.sbl.size(), 7u);
  ctx.input.chosenStream = 0; // the signal stream
  MemoryReservation(ctx, 7, ">test");
  EXPECT_EQ(ctx.store.dataRecord.vect.size(), 512u);
}

class RunArraysTest : public TxtReaderTest {};

TEST_F(RunArraysTest, TheNodeHeapFollowsTheDividingMethod) {
  struct Case {
    int method;
    bool cartLike;
    std::uint16_t K;
    std::uint32_t heap;
    std::uint64_t leafNodeSetBytes;
  };
  const Case cases[] = {
      {0, false, 255, 1021, 128}, {1, true, 255, 1021, 0}, {1, false, 255, 511, 0},
      {0, false, 2, 9, 2},        {-1, false, 7, 9, 0}, // no method chosen: the heap stays as it was
      {0, false, 0, 3, 1},        {1, false, 0, 3, 0},  // no groups: still the root and the nodes 1 and 2
  };
  for (const Case& c : cases) {
    ctx.form1.RadioGroup12.setItemIndex(c.method);
    ctx.form1.CheckBox42.setChecked(c.cartLike);
    RAMresources(ctx, c.K, ">test");
    EXPECT_EQ(ctx.runSizes.nodeHeapTop, c.heap) << c.method << " " << c.K;
    EXPECT_EQ(ctx.form1.Edit16.Text(), std::to_string(c.heap));
    EXPECT_EQ(ctx.memory.of("leafNodeSet"), c.leafNodeSetBytes);
    EXPECT_EQ(ctx.memory.of("leafNodes"), 4u * (c.K + 2));
    EXPECT_EQ(ctx.tree.nodeHeap.size(), c.heap);
    EXPECT_EQ(ctx.totals.leafNodes.size(), c.K + 2u);
  }
}

TEST_F(RunArraysTest, SizesFollowTheEventsTheComponentsAndTheClassification) {
  ctx.store.readEventNbr = 1000;
  ctx.store.vectorsSize = 20;
  ctx.store.nc = 9;
  ctx.registry.cathNbr(1) = 40;
  ctx.form1.CheckBox3.setChecked(false);
  ctx.form1.RadioGroup18.setItemIndex(1);
  RunArraySizes s = runArraySizes(ctx, 4);
  EXPECT_EQ(s.excludeSetBytes, 126u);
  EXPECT_EQ(s.components, 21u);
  EXPECT_EQ(s.featureUseHist, 50u);
  EXPECT_EQ(s.cathEntries, (std::array<std::uint64_t, 4>{41, 0, 1, 1}));
  EXPECT_TRUE(s.distributions);
  RAMresources(ctx, 4, ">test");
  // 17 nodes: the per-node distance sums and the four result tables of 41 values, the five step arrays
  EXPECT_EQ(ctx.memory.of("cath1Distributions"), 17u * 41 * 32 + 41 * 40);
  // without "For all cathegories" the per-node distance sums are kept all the same
  ctx.form1.RadioGroup18.setItemIndex(0);
  RAMresources(ctx, 4, ">test");
  EXPECT_EQ(ctx.memory.of("cath1Distributions"), 17u * 41 * 16);

  ctx.form1.CheckBox1.setChecked(true); // "&No": no histogram, prior or distribution array
  s = runArraySizes(ctx, 4);
  EXPECT_EQ(s.cathEntries, (std::array<std::uint64_t, 4>{}));
  EXPECT_FALSE(s.distributions);
  RAMresources(ctx, 4, ">test");
  EXPECT_EQ(ctx.memory.of("cath1Histograms"), 0u);
  EXPECT_TRUE(ctx.stats.cath(1).H0.empty());
  EXPECT_EQ(ctx.memory.of("cath1Distributions"), 0u);
}

// The arrays themselves, not only the ledger, take the largest sizes the options allow: vectors of 65,536
// components and a variable of 256 values.
TEST_F(RunArraysTest, TheArraysTakeTheLargestSizesTheOptionsAllow) {
  ctx.store.vectorsSize = 65535;
  ctx.registry.cathNbr(1) = 255;
  ctx.form1.RadioGroup12.setItemIndex(0);
  RAMresources(ctx, 1, ">test");
  const std::uint32_t heap = ctx.runSizes.nodeHeapTop;
  ASSERT_EQ(heap, 5u);
  ASSERT_EQ(ctx.tree.nodeProps.size(), heap);
  for (const TnodeProps& node : ctx.tree.nodeProps) {
    EXPECT_EQ(node.centroid.size(), 65536u);
    EXPECT_EQ(node.nodeStDev.size(), 65536u);
  }
  EXPECT_EQ(ctx.division.v1.size(), 65536u);
  EXPECT_EQ(ctx.twoMeans.centr2.size(), 65536u);
  const CathStatistics& cath = ctx.stats.cath(1);
  EXPECT_EQ(cath.H0.size(), 256u);
  EXPECT_EQ(cath.IRnodeDistrRows, heap);
  EXPECT_EQ(cath.IRnodeDistrCols, 256u);
  EXPECT_EQ(cath.IRnodeDistr.size(), 256u * heap);
}

TEST_F(RunArraysTest, TheFirstGroupThatDoesNotFitEndsTheProgram) {
  struct Case {
    std::uint64_t limit;
    const char* text;
  };
  // K = 100 with CART: leaves 102 x 4 bytes, node heap 401 x 4, exclude set 1 byte, the rest far more.
  const Case cases[] = {
      {100, "The RAM resources assigning for IR leaves histograms, procedure \"RAMresources\" failed."},
      {1000, "The RAM resources assigning for the output tree nodes, procedure \"RAMresources\" failed."},
      {408 + 1604, "The RAM resources assigning for exclude set, procedure \"RAMresources\" failed."},
      {408 + 1604 + 1,
       "The RAM resources assigning for a lot of miscelaneous small arrays could not be created, procedure "
       "\"RAMresources\" failed."},
  };
  for (const Case& c : cases) {
    platform.memory().setLimit(c.limit);
    platform.dialogs().expect(DlgType::Plain, c.text);
    EXPECT_THROW(RAMresources(ctx, 100, ">test"), ProgramHalt) << c.limit;
    EXPECT_EQ(ctx.memory.total(), 0u); // nothing was sized
  }
}

} // namespace
} // namespace tesmar::engine
