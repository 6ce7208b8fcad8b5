#include "memory_plan.hpp"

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

std::uint64_t MemoryPlan::totalAfter(const MemoryLedger& ledger, int lastGroup) const {
  // An array planned twice counts once, at its last planned size.
  std::map<std::string_view, std::uint64_t> planned;
  for (const Item& item : items_)
    if (item.group <= lastGroup)
      planned[item.name] = item.bytes;
  std::uint64_t sum = 0;
  for (const auto& [name, bytes] : ledger.held)
    if (!planned.contains(name))
      sum = sizeAdd(sum, bytes);
  for (const auto& [name, bytes] : planned)
    sum = sizeAdd(sum, bytes);
  return sum;
}

int MemoryPlan::firstGroupOver(const MemoryLedger& ledger, const MemoryBudget& budget) const {
  std::set<int> groups;
  for (const Item& item : items_)
    groups.insert(item.group);
  for (int g : groups)
    if (!budget.fits(totalAfter(ledger, g)))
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
