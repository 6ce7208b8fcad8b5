#pragma once
// What fits in memory. On Linux an allocation that does not fit is not reliably refused (the kernel
// overcommits and later kills the process), so the program decides itself: every sizing of the big arrays
// totals what they will hold and asks the budget before it allocates.
#include <cstdint>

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

// The budget of this machine: the smallest of three quarters of the physical memory, the process's address
// space and data limits and the control group's memory limit, less 1 GiB for everything else.
std::uint64_t systemMemoryBudget();

// The same rule over given figures (0 = no such limit), so that it can be tested.
std::uint64_t memoryBudgetOf(std::uint64_t physical, std::uint64_t rlimitAs, std::uint64_t rlimitData,
                             std::uint64_t cgroupLimit);

} // namespace tesmar
