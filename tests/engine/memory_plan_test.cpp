#include "engine/memory/memory_plan.hpp"

#include <gtest/gtest.h>

#include "platform/failures.hpp"

namespace tesmar::engine {
namespace {

TEST(MemoryPlan, ThePlanReplacesTheArraysItNamesAndCountsTheOthers) {
  MemoryLedger ledger;
  ledger.held = {{"a", 100}, {"b", 50}};
  MemoryPlan plan;
  plan.add(1, "a", 30);
  plan.add(2, "c", 40);
  EXPECT_EQ(plan.totalAfter(ledger, 1), 80u);
  EXPECT_EQ(plan.totalAfter(ledger, 2), 120u);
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
  ledger.held = {{"a", 100}};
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
