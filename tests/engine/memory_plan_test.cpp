#include "engine/memory/memory_plan.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <string_view>
#include <utility>

#include "platform/failures.hpp"

namespace tesmar::engine {
namespace {

// A ledger of the arrays sized one after the other, each by a plan of its own, as the modules size them.
MemoryLedger ledgerAfter(std::initializer_list<std::pair<std::string_view, std::uint64_t>> sizings) {
  MemoryLedger ledger;
  for (auto [name, bytes] : sizings) {
    MemoryPlan plan;
    plan.add(name, bytes);
    plan.apply(ledger);
  }
  return ledger;
}

TEST(MemoryPlan, ThePlanReplacesTheArraysItNamesAndCountsTheOthers) {
  const MemoryLedger ledger = ledgerAfter({{"a", 100}, {"b", 50}});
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
  // Sized out of the order of names, as several modules size them.
  const MemoryLedger ledger = ledgerAfter({{"d", 10000}, {"a", 1000}, {"f", 1}, {"b", 100}});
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
  MemoryLedger ledger = ledgerAfter({{"a", 100}});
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

// The ledger after a plan is applied holds every array it planned at the size planned last, in the order of
// names, beside the arrays it did not plan; when an allocation fails, the arrays sized before it hold their
// new sizes and the others what they held. The ledger's arrays stand before, between and after the names
// planned, which come out of the order of names, one twice, and some new to the ledger.
TEST(MemoryPlan, TheLedgerHoldsWhatTheArraysSizedHold) {
  using Held = std::vector<std::pair<std::string_view, std::uint64_t>>;
  struct Case {
    std::size_t failingItem; // none: past the plan's items
    Held ledger;
    Held after;
    bool refused = true; // the failing item's allocation is refused, else it fails otherwise
  };
  const Held withEvery{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"f", 6}, {"g", 7}};
  const Held withSome{{"a", 1}, {"f", 6}, {"g", 7}};
  const Case cases[] = {
      {9, withEvery, {{"a", 1}, {"b", 20}, {"c", 30}, {"d", 41}, {"f", 6}, {"g", 70}}},
      {9, withSome, {{"a", 1}, {"b", 20}, {"c", 30}, {"d", 41}, {"f", 6}, {"g", 70}}},
      {9, {}, {{"b", 20}, {"c", 30}, {"d", 41}, {"g", 70}}},
      {0, withSome, withSome},
      {2, withSome, {{"a", 1}, {"d", 40}, {"f", 6}, {"g", 70}}},
      {4, withEvery, {{"a", 1}, {"b", 20}, {"c", 30}, {"d", 40}, {"f", 6}, {"g", 70}}},
      {3, withSome, {{"a", 1}, {"c", 30}, {"d", 40}, {"f", 6}, {"g", 70}}},
      {2, withSome, {{"a", 1}, {"d", 40}, {"f", 6}, {"g", 70}}, false},
  };
  for (const Case& c : cases) {
    MemoryLedger ledger{c.ledger};
    MemoryPlan plan;
    std::size_t item = 0;
    for (auto [name, bytes] : Held{{"g", 70}, {"d", 40}, {"c", 30}, {"b", 20}, {"d", 41}}) {
      plan.add(name, bytes, [fails = item == c.failingItem, refused = c.refused] {
        if (fails && refused)
          throw std::bad_alloc();
        if (fails)
          throw RangeError();
      });
      ++item;
    }
    if (c.failingItem < item && c.refused)
      EXPECT_THROW(plan.apply(ledger), OutOfMemory) << c.failingItem;
    else if (c.failingItem < item)
      EXPECT_THROW(plan.apply(ledger), RangeError) << c.failingItem;
    else
      plan.apply(ledger);
    EXPECT_EQ(ledger.held, c.after) << c.failingItem << " " << c.ledger.size();
  }
}

TEST(MemoryPlan, AFailedAllocationIsOutOfMemory) {
  MemoryLedger ledger;
  MemoryPlan plan;
  plan.add("huge", 1, [] { throw std::bad_alloc(); });
  EXPECT_THROW(plan.apply(ledger), OutOfMemory);
}

} // namespace
} // namespace tesmar::engine
