#include "engine/memory/memory_plan.hpp"

#include <gtest/gtest.h>

#include "platform/failures.hpp"

namespace tesmar::engine {
namespace {

TEST(MemoryPlan, ThePlanReplacesTheArraysItNamesAndCountsTheOthers) {
  MemoryLedger ledger;
  ledger.record("a", 100);
  ledger.record("b", 50);
  MemoryPlan plan;
  plan.add(1, "a", 30);
  plan.add(2, "c", 40);
  EXPECT_EQ(plan.totalAfter(ledger, 1), 80u);
  EXPECT_EQ(plan.totalAfter(ledger, 2), 120u);
}

// An array planned twice counts once, at the size planned last among the groups counted, whichever group
// planned it first; the ledger's other arrays count as they are held, before, between and after the names
// planned.
TEST(MemoryPlan, AnArrayPlannedTwiceCountsAtItsLastSizeWithinTheGroups) {
  MemoryLedger ledger;
  // Recorded out of the order of names, as sizings of several modules record them.
  ledger.record("d", 10000);
  ledger.record("a", 1000);
  ledger.record("f", 1);
  ledger.record("b", 100);
  MemoryPlan plan;
  plan.add(2, "b", 20);
  plan.add(1, "b", 30);
  plan.add(1, "c", 4);
  plan.add(3, "c", 5);
  plan.add(3, "e", 50000);
  struct Case {
    int lastGroup;
    std::uint64_t total;
  };
  for (Case c : {Case{0, 11101}, Case{1, 11035}, Case{2, 11035}, Case{3, 61036}})
    EXPECT_EQ(plan.totalAfter(ledger, c.lastGroup), c.total) << c.lastGroup;
  EXPECT_EQ(plan.firstGroupOver(ledger, MemoryBudget(11035)), 3);
  EXPECT_EQ(plan.firstGroupOver(ledger, MemoryBudget(11034)), 1);
}

TEST(MemoryPlan, TheFirstGroupThatDoesNotFitIsNamed) {
  MemoryLedger ledger;
  MemoryPlan plan;
  plan.add(1, "leaves", 10);
  plan.add(2, "nodes", 100);
  plan.add(4, "small", 1);
  struct Case {
    std::uint64_t limit;
    int over;
  };
  for (Case c : {Case{5, 1}, Case{10, 2}, Case{110, 4}, Case{111, 0}}) {
    MemoryBudget budget(c.limit);
    EXPECT_EQ(plan.firstGroupOver(ledger, budget), c.over) << c.limit;
  }
}

TEST(MemoryPlan, ARefusalChangesNothing) {
  MemoryLedger ledger;
  ledger.record("a", 100);
  int resized = 0;
  MemoryPlan plan;
  plan.add("a", 200, [&] { ++resized; });
  plan.add("b", 1, [&] { ++resized; });
  MemoryBudget budget(200);
  EXPECT_THROW(plan.commit(ledger, budget), OutOfMemory);
  EXPECT_EQ(resized, 0);
  EXPECT_EQ(ledger.total(), 100u);

  budget.setLimit(201);
  plan.commit(ledger, budget);
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(ledger.of("a"), 200u);
  EXPECT_EQ(ledger.total(), 201u);
}

TEST(MemoryPlan, AFailedAllocationIsOutOfMemory) {
  MemoryLedger ledger;
  MemoryPlan plan;
  plan.add("huge", 1, [] { throw std::bad_alloc(); });
  EXPECT_THROW(plan.apply(ledger), OutOfMemory);
}

} // namespace
} // namespace tesmar::engine
