#pragma once
// Every sizing of the big arrays is planned before anything is allocated: the plan lists each array with the
// bytes it will hold, the ledger knows what every array holds now, and the plan goes ahead only when the
// total with the new sizes fits the platform's memory budget. A refusal leaves every array as it was.
//
// An array is known to the ledger by name from its first sizing on. Arrays of a later stage may be planned
// before their module sizes them (no resize action): the budget then counts them as held.
//
// A plan names its arrays with texts that outlive it and the ledger, the literals of the modules that plan
// them: the run arrays are planned at every change of a size, a start many times, and a name copied into each
// item was an allocation for most of the items.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failures.hpp"
#include "platform/memory_budget.hpp"

namespace tesmar::engine {

// The bytes each array holds, in the order of the arrays' names. A name is the text a plan gave it, a literal
// that outlives the ledger: the ledger of a start is made anew and filled with the run arrays at its first
// sizing, and a key copied for each array, in a node of its own, was two allocations an array.
struct MemoryLedger {
  std::vector<std::pair<std::string_view, std::uint64_t>> held;
  std::uint64_t total() const;
  std::uint64_t of(std::string_view name) const;
};

// The system refused an allocation of a planned array; group is the array's allocation group.
struct PlannedAllocationFailed : OutOfMemory {
  PlannedAllocationFailed(int g, std::string_view name)
      : OutOfMemory("Out of memory: " + std::string(name)), group(g) {}
  int group;
};

class MemoryPlan {
public:
  struct Item {
    int group;
    std::string_view name; // a text that outlives the plan and the ledger (a literal)
    std::uint64_t bytes;
    std::function<void()> resize;
  };

  // Plans array name to hold bytes, in allocation group group (1, 2, ...); resize gives it that size.
  void add(int group, std::string_view name, std::uint64_t bytes, std::function<void()> resize = {});
  void add(std::string_view name, std::uint64_t bytes, std::function<void()> resize = {}) {
    add(1, name, bytes, std::move(resize));
  }

  // The ledger's total with the arrays of groups up to lastGroup at their planned sizes (saturating).
  std::uint64_t totalAfter(const MemoryLedger& ledger, int lastGroup) const;
  // The first group with which the total no longer fits the budget, or 0 when the whole plan fits.
  int firstGroupOver(const MemoryLedger& ledger, const MemoryBudget& budget) const;
  bool fits(const MemoryLedger& ledger, const MemoryBudget& budget) const {
    return firstGroupOver(ledger, budget) == 0;
  }

  // Resizes every planned array and records its size; the caller has checked the budget. A failure of the
  // system's allocation is raised as PlannedAllocationFailed.
  void apply(MemoryLedger& ledger) const;
  // OutOfMemory, with the total and the budget, when the plan does not fit.
  void check(const MemoryLedger& ledger, const MemoryBudget& budget) const;
  // Checks the budget (nothing changed on a refusal), then applies the plan.
  void commit(MemoryLedger& ledger, const MemoryBudget& budget) const;

  // Room for this many items before the first is planned.
  void reserve(std::size_t items) {
    items_.reserve(items);
    byName_.reserve(items);
  }

  const std::vector<Item>& items() const { return items_; }

private:
  std::vector<Item> items_;
  // The items' places in the ledger's order of names, those of one name in the order they were planned: kept
  // as the items are added, so that the budget's check and the ledger's update each walk the plan beside the
  // ledger once. The run arrays are planned, checked and applied at every change of a size, a start many
  // times, and sorting the plan for the check and finding each array's place in the ledger for the update
  // took over a third of the time of a start's sizings.
  std::vector<std::uint32_t> byName_;
};

} // namespace tesmar::engine
