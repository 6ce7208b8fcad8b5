#include "memory_plan.hpp"

#include <algorithm>
#include <functional>
#include <new>
#include <set>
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

std::uint64_t MemoryLedger::of(std::string_view name) const {
  auto it = held.find(name);
  return it == held.end() ? 0 : it->second;
}

void MemoryPlan::add(int group, std::string name, std::uint64_t bytes, std::function<void()> resize) {
  items_.push_back({group, std::move(name), bytes, std::move(resize)});
}

namespace {

using ByName = std::vector<const MemoryPlan::Item*>;

// The plan's items in the ledger's order of names, those of one name in the order they were planned.
ByName byName(const std::vector<MemoryPlan::Item>& items) {
  ByName sorted;
  sorted.reserve(items.size());
  for (const MemoryPlan::Item& item : items)
    sorted.push_back(&item);
  std::ranges::stable_sort(sorted, std::less<std::string_view>{},
                           [](const MemoryPlan::Item* item) { return std::string_view(item->name); });
  return sorted;
}

// The ledger and the items walked side by side, both in the order of names: an array planned in groups up to
// lastGroup counts once, at its last planned size, any other at what the ledger holds for it.
std::uint64_t totalWith(const MemoryLedger& ledger, const ByName& items, int lastGroup) {
  std::uint64_t sum = 0;
  auto held = ledger.held.begin();
  for (std::size_t i = 0; i < items.size();) {
    const std::string_view name = items[i]->name;
    const MemoryPlan::Item* last = nullptr;
    for (; i < items.size() && items[i]->name == name; ++i)
      if (items[i]->group <= lastGroup)
        last = items[i];
    for (; held != ledger.held.end() && held->first < name; ++held)
      sum = sizeAdd(sum, held->second);
    const bool heldToo = held != ledger.held.end() && held->first == name;
    sum = sizeAdd(sum, last ? last->bytes : heldToo ? held->second : 0);
    if (heldToo)
      ++held;
  }
  for (; held != ledger.held.end(); ++held)
    sum = sizeAdd(sum, held->second);
  return sum;
}

} // namespace

std::uint64_t MemoryPlan::totalAfter(const MemoryLedger& ledger, int lastGroup) const {
  return totalWith(ledger, byName(items_), lastGroup);
}

// Sorted once for every group: the options' handlers plan the run arrays, some forty of them, at every
// change of a size, and a start or a tree file's restore changes many.
int MemoryPlan::firstGroupOver(const MemoryLedger& ledger, const MemoryBudget& budget) const {
  const ByName items = byName(items_);
  std::set<int> groups;
  for (const Item& item : items_)
    groups.insert(item.group);
  for (int g : groups)
    if (!budget.fits(totalWith(ledger, items, g)))
      return g;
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
    ledger.held[item.name] = item.bytes;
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
