/*
 * Works out how many bytes the program may plan to use on this machine. The physical memory, the
 * process limits and the control group's limit are gathered as plain figures, then reduced to one
 * number. For the control group, the process's group path is parsed and a limit file is read at
 * each level from the hierarchy's root to the group.
 */
#include "memory_budget.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace tesmar {
namespace {

constexpr std::uint64_t reserve = std::uint64_t(1) << 30;

std::uint64_t rlimitOf(int resource) {
  rlimit r{};
  // A failed query counts as no limit, like an infinite one. The soft limit is taken, as it is the
  // one the kernel enforces.
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
    return 0;
  return r.rlim_cur;
}

// A limit file's value: "max", an absurd value (the first hierarchy writes "no limit" as nearly 2^63), a
// missing or unreadable file all mean no limit.
std::uint64_t limitIn(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text) || text == "max")
    return 0;
  try {
    std::size_t used = 0;
    std::uint64_t v = std::stoull(text, &used);
    // The number must fill the whole word: "4096k" stops after 4 of 5 characters and counts as no
    // limit.
    return used == text.size() && v < (std::uint64_t(1) << 60) ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// The smallest limit from the group's folder up to the hierarchy's root.
std::uint64_t smallestOnTheWayUp(const std::filesystem::path& hierarchy, std::string_view group,
                                 const char* file) {
  // For the group "/a/b" the levels become the root, root/a and root/a/b; the empty part before
  // the first slash is skipped.
  std::vector<std::filesystem::path> levels{hierarchy};
  std::stringstream parts{std::string(group)};
  for (std::string part; std::getline(parts, part, '/');) {
    if (part == "..") {
      // a step up, never out of the hierarchy
      if (levels.size() > 1)
        levels.pop_back();
    } else if (!part.empty() && part != ".") {
      levels.push_back(levels.back() / part);
    }
  }
  std::uint64_t smallest = 0;
  // 0 stands for no limit, so it must not enter the minimum, where it would win.
  for (const auto& level : levels)
    if (std::uint64_t v = limitIn(level / file); v != 0)
      smallest = smallest == 0 ? v : std::min(smallest, v);
  return smallest;
}

std::string readAll(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace

std::uint64_t cgroupMemoryLimit(std::string_view procCgroup, const std::filesystem::path& root) {
  std::string_view unified;
  bool hasUnified = false;
  while (!procCgroup.empty()) {
    std::string_view line = procCgroup.substr(0, procCgroup.find('\n'));
    // The last line may have no newline; the minimum keeps the prefix within the text.
    procCgroup.remove_prefix(std::min(procCgroup.size(), line.size() + 1));
    // "hierarchy-id:controllers:path"
    auto first = line.find(':');
    // Without the check, npos + 1 would wrap to 0 and the search would start over.
    auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos)
      continue;
    // From "4:cpu,memory:/jobs" this takes "cpu,memory", and the group is "/jobs".
    std::string_view controllers = line.substr(first + 1, second - first - 1);
    std::string_view group = line.substr(second + 1);
    std::stringstream names{std::string(controllers)};
    for (std::string name; std::getline(names, name, ',');)
      if (name == "memory")
        return smallestOnTheWayUp(root / "memory", group, "memory.limit_in_bytes");
    // Only remembered, because a later line may still name the memory controller, which takes
    // precedence.
    if (line.substr(0, first) == "0" && controllers.empty()) {
      unified = group;
      hasUnified = true;
    }
  }
  return hasUnified ? smallestOnTheWayUp(root, unified, "memory.max") : 0;
}

MemoryFigures systemMemoryFigures() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  MemoryFigures f;
  // sysconf returns -1 on failure, which would turn into a huge unsigned number.
  f.physical = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
  f.rlimitAs = rlimitOf(RLIMIT_AS);
  f.rlimitData = rlimitOf(RLIMIT_DATA);
  f.cgroup = cgroupMemoryLimit(readAll("/proc/self/cgroup"), "/sys/fs/cgroup");
  return f;
}

std::uint64_t memoryBudgetOf(std::uint64_t physical, std::uint64_t rlimitAs, std::uint64_t rlimitData,
                             std::uint64_t cgroup) {
  // Dividing first keeps the product from overflowing. With 16 GiB physical this is 12 GiB; a
  // group limit of 8 GiB lowers it to 8, and the reserve leaves 7.
  std::uint64_t budget = physical / 4 * 3;
  for (std::uint64_t limit : {rlimitAs, rlimitData, cgroup})
    if (limit != 0)
      budget = std::min(budget, limit);
  // The comparison keeps the unsigned subtraction from wrapping: 512 MiB gives 0.
  return budget > reserve ? budget - reserve : 0;
}

std::uint64_t systemMemoryBudget() {
  MemoryFigures f = systemMemoryFigures();
  return memoryBudgetOf(f.physical, f.rlimitAs, f.rlimitData, f.cgroup);
}

} // namespace tesmar
