#include "memory_plan.hpp"

#include <algorithm>
#include <functional>
#include <new>
#include <span>
#include <stdexcept>

#include "engine/events/byte_counts.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {

std::uint64_t MemoryLedger::total() const {
  std::uint64_t sum = 0;
  for (const auto& [name, bytes] : held)
    sum = sizeAdd(sum, bytes);
  return sum;
}

namespace {

template <class Held> auto placeOf(Held& held, std::string_view name) {
  return std::ranges::lower_bound(held, name, {}, [](const auto& entry) { return entry.first; });
}

} // namespace

std::uint64_t MemoryLedger::of(std::string_view name) const {
  const auto it = placeOf(held, name);
  return it != held.end() && it->first == name ? it->second : 0;
}

void MemoryLedger::record(std::string_view name, std::uint64_t bytes) {
  const auto it = placeOf(held, name);
  if (it != held.end() && it->first == name)
    it->second = bytes;
  else
    held.emplace(it, name, bytes);
}

void MemoryPlan::add(int group, std::string_view name, std::uint64_t bytes, std::function<void()> resize) {
  items_.push_back({group, name, bytes, std::move(resize)});
}

namespace {

using ByName = std::vector<const MemoryPlan::Item*>;

// The plan's items in the ledger's order of names, those of one name in the order they were planned (their
// places in the plan, which holds them in that order).
ByName byName(const std::vector<MemoryPlan::Item>& items) {
  ByName sorted;
  sorted.reserve(items.size());
  for (const MemoryPlan::Item& item : items)
    sorted.push_back(&item);
  std::ranges::sort(sorted, [](const MemoryPlan::Item* a, const MemoryPlan::Item* b) {
    const int order = a->name.compare(b->name);
    return order != 0 ? order < 0 : a < b;
  });
  return sorted;
}

// The ledger and the items walked side by side, both in the order of names, once for all the groups asked
// for: within the groups up to g an array planned counts once, at its last planned size, any other at what
// the ledger holds for it.
std::vector<std::uint64_t> totalsWith(const MemoryLedger& ledger, const ByName& items,
                                      std::span<const int> lastGroups) {
  std::vector<std::uint64_t> sums(lastGroups.size(), 0);
  const auto addToAll = [&sums](std::uint64_t bytes) {
    for (std::uint64_t& sum : sums)
      sum = sizeAdd(sum, bytes);
  };
  auto held = ledger.held.begin();
  for (std::size_t i = 0; i < items.size();) {
    const std::string_view name = items[i]->name;
    std::size_t end = i;
    while (end < items.size() && items[end]->name == name)
      ++end;
    for (; held != ledger.held.end() && held->first < name; ++held)
      addToAll(held->second);
    const bool heldToo = held != ledger.held.end() && held->first == name;
    for (std::size_t g = 0; g < lastGroups.size(); ++g) {
      const MemoryPlan::Item* last = nullptr;
      for (std::size_t j = i; j < end; ++j)
        if (items[j]->group <= lastGroups[g])
          last = items[j];
      sums[g] = sizeAdd(sums[g], last ? last->bytes : heldToo ? held->second : 0);
    }
    if (heldToo)
      ++held;
    i = end;
  }
  for (; held != ledger.held.end(); ++held)
    addToAll(held->second);
  return sums;
}

} // namespace

std::uint64_t MemoryPlan::totalAfter(const MemoryLedger& ledger, int lastGroup) const {
  const int groups[] = {lastGroup};
  return totalsWith(ledger, byName(items_), groups)[0];
}

// Sorted and walked once for every group: the options' handlers plan the run arrays, some forty of them, at
// every change of a size, and a start or a tree file's restore changes many.
int MemoryPlan::firstGroupOver(const MemoryLedger& ledger, const MemoryBudget& budget) const {
  std::vector<int> groups;
  groups.reserve(items_.size());
  for (const Item& item : items_)
    groups.push_back(item.group);
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  const std::vector<std::uint64_t> totals = totalsWith(ledger, byName(items_), groups);
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (!budget.fits(totals[g]))
      return groups[g];
  return 0;
}

void MemoryPlan::apply(MemoryLedger& ledger) const {
  for (const Item& item : items_) {
    try {
      if (item.resize)
        item.resize();
    } catch (const std::bad_alloc&) {
      throw PlannedAllocationFailed(item.group, item.name);
    } catch (const std::length_error&) {
      throw PlannedAllocationFailed(item.group, item.name);
    }
    ledger.record(item.name, item.bytes);
  }
}

void MemoryPlan::check(const MemoryLedger& ledger, const MemoryBudget& budget) const {
  int over = firstGroupOver(ledger, budget);
  if (over != 0)
    throw OutOfMemory("Out of memory: " + std::to_string(totalAfter(ledger, over)) +
                      " bytes would exceed the memory budget of " + std::to_string(budget.limit()) +
                      " bytes");
}

void MemoryPlan::commit(MemoryLedger& ledger, const MemoryBudget& budget) const {
  check(ledger, budget);
  apply(ledger);
}

} // namespace tesmar::engine
