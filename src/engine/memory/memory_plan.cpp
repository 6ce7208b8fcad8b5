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

std::uint64_t MemoryLedger::of(std::string_view name) const {
  const auto it = std::ranges::lower_bound(held, name, {}, [](const auto& entry) { return entry.first; });
  return it != held.end() && it->first == name ? it->second : 0;
}

void MemoryPlan::add(int group, std::string_view name, std::uint64_t bytes, std::function<void()> resize) {
  const auto place = std::ranges::upper_bound(byName_, name, {}, [this](std::uint32_t i) {
    return items_[i].name;
  });
  byName_.insert(place, std::uint32_t(items_.size()));
  items_.push_back({group, name, bytes, std::move(resize)});
}

namespace {

using Items = std::vector<MemoryPlan::Item>;

// Each array the plan names, in the order of names, with the places of its items in the order planned.
template <class Visit>
void forEachArray(const Items& items, std::span<const std::uint32_t> byName, Visit&& visit) {
  for (std::size_t i = 0, end = 0; i < byName.size(); i = end) {
    const std::string_view name = items[byName[i]].name;
    for (end = i + 1; end < byName.size() && items[byName[end]].name == name;)
      ++end;
    visit(name, byName.subspan(i, end - i));
  }
}

// The ledger and the items walked side by side, both in the order of names, once for all the groups asked
// for: within the groups up to g an array planned counts once, at its last planned size, any other at what
// the ledger holds for it.
std::vector<std::uint64_t> totalsWith(const MemoryLedger& ledger, const Items& items,
                                      std::span<const std::uint32_t> byName, std::span<const int> lastGroups) {
  std::vector<std::uint64_t> sums(lastGroups.size(), 0);
  const auto addToAll = [&sums](std::uint64_t bytes) {
    for (std::uint64_t& sum : sums)
      sum = sizeAdd(sum, bytes);
  };
  auto held = ledger.held.begin();
  forEachArray(items, byName, [&](std::string_view name, std::span<const std::uint32_t> planned) {
    for (; held != ledger.held.end() && held->first < name; ++held)
      addToAll(held->second);
    const bool heldToo = held != ledger.held.end() && held->first == name;
    for (std::size_t g = 0; g < lastGroups.size(); ++g) {
      const MemoryPlan::Item* last = nullptr;
      for (const std::uint32_t k : planned)
        if (items[k].group <= lastGroups[g])
          last = &items[k];
      sums[g] = sizeAdd(sums[g], last ? last->bytes : heldToo ? held->second : 0);
    }
    if (heldToo)
      ++held;
  });
  for (; held != ledger.held.end(); ++held)
    addToAll(held->second);
  return sums;
}

// The ledger after the first `applied` items of the plan: each array they name holds the size planned last
// among them; the ledger's other arrays are as they were. Its entries are updated where they stand when it
// holds every name already, as it does from a start's first sizing on.
void recordApplied(MemoryLedger& ledger, const Items& items, std::span<const std::uint32_t> byName,
                   std::size_t applied) {
  using Entries = std::vector<std::pair<std::string_view, std::uint64_t>>;
  Entries& held = ledger.held;
  Entries merged;
  bool merging = false;
  auto at = held.begin();
  auto copied = held.begin(); // the entries before it are in `merged` when merging
  forEachArray(items, byName, [&](std::string_view name, std::span<const std::uint32_t> planned) {
    const MemoryPlan::Item* last = nullptr;
    for (const std::uint32_t k : planned)
      if (k < applied)
        last = &items[k];
    if (!last)
      return;
    while (at != held.end() && at->first < name)
      ++at;
    const bool found = at != held.end() && at->first == name;
    if (found && !merging) {
      (at++)->second = last->bytes;
      return;
    }
    if (!merging)
      merged.reserve(held.size() + byName.size());
    merging = true;
    merged.insert(merged.end(), copied, at);
    merged.emplace_back(name, last->bytes);
    if (found)
      ++at;
    copied = at;
  });
  if (!merging)
    return;
  merged.insert(merged.end(), copied, held.end());
  held = std::move(merged);
}

// The exception under way, a refused allocation told as the planned array's.
[[noreturn]] void throwAsRefused(const MemoryPlan::Item& item) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    throw PlannedAllocationFailed(item.group, item.name);
  } catch (const std::length_error&) {
    throw PlannedAllocationFailed(item.group, item.name);
  }
}

} // namespace

std::uint64_t MemoryPlan::totalAfter(const MemoryLedger& ledger, int lastGroup) const {
  const int groups[] = {lastGroup};
  return totalsWith(ledger, items_, byName_, groups)[0];
}

// Walked once for every group: the options' handlers plan the run arrays, some forty of them, at every
// change of a size, and a start or a tree file's restore changes many.
int MemoryPlan::firstGroupOver(const MemoryLedger& ledger, const MemoryBudget& budget) const {
  std::vector<int> groups;
  groups.reserve(items_.size());
  for (const Item& item : items_)
    groups.push_back(item.group);
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  const std::vector<std::uint64_t> totals = totalsWith(ledger, items_, byName_, groups);
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (!budget.fits(totals[g]))
      return groups[g];
  return 0;
}

void MemoryPlan::apply(MemoryLedger& ledger) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    try {
      if (item.resize)
        item.resize();
    } catch (...) {
      // The arrays sized before this one hold their new sizes, whatever stopped the plan here.
      recordApplied(ledger, items_, byName_, i);
      throwAsRefused(item);
    }
  }
  recordApplied(ledger, items_, byName_, items_.size());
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
