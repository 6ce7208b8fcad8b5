#pragma once
// What fits in memory. On Linux an allocation that does not fit is not reliably refused (the kernel
// overcommits and later kills the process), so the program decides itself: every sizing of the big arrays
// totals what they will hold and asks the budget before it allocates.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tesmar {

class MemoryBudget {
public:
  explicit MemoryBudget(std::uint64_t limitBytes) : limit_(limitBytes) {}
  std::uint64_t limit() const { return limit_; }
  void setLimit(std::uint64_t bytes) { limit_ = bytes; }
  bool fits(std::uint64_t bytes) const { return bytes <= limit_; }

private:
  std::uint64_t limit_;
};

// The figures that limit the memory of this process, in bytes; 0 where there is no such limit.
struct MemoryFigures {
  std::uint64_t physical = 0;
  std::uint64_t rlimitAs = 0;
  std::uint64_t rlimitData = 0;
  std::uint64_t cgroup = 0;
};

MemoryFigures systemMemoryFigures();

// The budget of this machine: the smallest of three quarters of the physical memory, the process's address
// space and data limits and its control group's memory limit, less 1 GiB for everything else.
std::uint64_t systemMemoryBudget();

// The same rule over given figures (0 = no such limit), so that it can be tested.
std::uint64_t memoryBudgetOf(std::uint64_t physical, std::uint64_t rlimitAs, std::uint64_t rlimitData,
                             std::uint64_t cgroupLimit);

// The memory limit of the control group a process belongs to: `procCgroup` is its /proc/<pid>/cgroup, `root`
// where the control groups are mounted. The group's own limit and those of the groups above it all apply:
// the smallest is taken. The memory controller of the first hierarchy (memory.limit_in_bytes under
// root/memory) is read when the process has one, else the unified hierarchy's memory.max. 0: no limit.
std::uint64_t cgroupMemoryLimit(std::string_view procCgroup, const std::filesystem::path& root);

} // namespace tesmar
