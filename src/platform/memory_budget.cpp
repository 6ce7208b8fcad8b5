#include "memory_budget.hpp"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace tesmar {
namespace {

constexpr std::uint64_t reserve = std::uint64_t(1) << 30;

std::uint64_t rlimitOf(int resource) {
  rlimit r{};
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
    return 0;
  return r.rlim_cur;
}

// cgroup v2 "memory.max", else cgroup v1 "memory.limit_in_bytes"; "max" or an absurd value means none.
std::uint64_t cgroupLimit() {
  for (const char* file : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
    std::ifstream in(file);
    std::string text;
    if (in >> text) {
      if (text == "max")
        return 0;
      try {
        std::uint64_t v = std::stoull(text);
        return v >= (std::uint64_t(1) << 60) ? 0 : v;
      } catch (const std::exception&) {
        return 0;
      }
    }
  }
  return 0;
}

} // namespace

std::uint64_t memoryBudgetOf(std::uint64_t physical, std::uint64_t rlimitAs, std::uint64_t rlimitData,
                             std::uint64_t cgroup) {
  std::uint64_t budget = physical / 4 * 3;
  for (std::uint64_t limit : {rlimitAs, rlimitData, cgroup})
    if (limit != 0)
      budget = std::min(budget, limit);
  return budget > reserve ? budget - reserve : 0;
}

std::uint64_t systemMemoryBudget() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  std::uint64_t physical = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
  return memoryBudgetOf(physical, rlimitOf(RLIMIT_AS), rlimitOf(RLIMIT_DATA), cgroupLimit());
}

} // namespace tesmar
