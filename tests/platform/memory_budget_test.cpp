#include <gtest/gtest.h>

#include "platform/memory_budget.hpp"

namespace tesmar {
namespace {

constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

TEST(MemoryBudget, TheSmallestLimitLessOneGiB) {
  struct Case {
    std::uint64_t physical, as, data, cgroup, expected;
  } cases[] = {
      {16 * GiB, 0, 0, 0, 11 * GiB},          // three quarters of the memory
      {16 * GiB, 4 * GiB, 0, 0, 3 * GiB},     // address space limit
      {16 * GiB, 0, 6 * GiB, 0, 5 * GiB},     // data limit
      {16 * GiB, 0, 0, 2 * GiB, 1 * GiB},     // control group
      {16 * GiB, 8 * GiB, 7 * GiB, 9 * GiB, 6 * GiB},
      {GiB, 0, 0, 0, 0},                      // nothing left after the reserve
  };
  for (auto c : cases)
    EXPECT_EQ(memoryBudgetOf(c.physical, c.as, c.data, c.cgroup), c.expected);
}

TEST(MemoryBudget, ThisMachineHasOne) { EXPECT_GT(systemMemoryBudget(), 0u); }

} // namespace
} // namespace tesmar
