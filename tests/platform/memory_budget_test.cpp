#include <gtest/gtest.h>

#include <fstream>
#include <random>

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

// Holds on any machine, also one with less than the reserve: the budget is the rule over what it reads.
TEST(MemoryBudget, ThisMachinesIsTheRuleOverItsOwnFigures) {
  MemoryFigures f = systemMemoryFigures();
  EXPECT_GT(f.physical, 0u);
  EXPECT_EQ(systemMemoryBudget(), memoryBudgetOf(f.physical, f.rlimitAs, f.rlimitData, f.cgroup));
  EXPECT_LE(systemMemoryBudget(), f.physical / 4 * 3);
}

class ControlGroups : public ::testing::Test {
protected:
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tesmar-cgroup-" + std::to_string(std::random_device{}()));
  void TearDown() override { std::filesystem::remove_all(root); }
  void limit(const std::string& folder, const char* file, const char* value) {
    std::filesystem::create_directories(root / folder);
    std::ofstream(root / folder / file) << value << "\n";
  }
};

TEST_F(ControlGroups, TheProcesssOwnGroupAndThoseAboveItLimitIt) {
  limit("", "memory.max", "max");
  limit("user.slice", "memory.max", "8589934592");
  limit("user.slice/session-1.scope", "memory.max", "max");
  limit("memory", "memory.limit_in_bytes", "9223372036854771712"); // "no limit" of the first hierarchy
  limit("memory/process_api/a6af", "memory.limit_in_bytes", "1073741824");
  limit("memory/process_api", "memory.limit_in_bytes", "2147483648");
  struct Case {
    const char* procCgroup;
    std::uint64_t expected;
  } cases[] = {
      {"0::/user.slice/session-1.scope\n", 8 * GiB},         // the unified hierarchy, a limit above the group
      {"0::/\n", 0},                                         // the group is the root: no limit
      {"0::/system.slice/gone.service\n", 0},                // folders that do not exist limit nothing
      {"4:memory:/process_api/a6af\n0::/user.slice\n", GiB}, // the memory controller's hierarchy comes first
      {"9:name=systemd:/\n4:memory:/process_api\n", 2 * GiB},
      {"4:cpu,memory:/process_api/a6af/../..\n", 0}, // back at the root
      {"4:memory:/../../..\n", 0},                   // never above it
      {"", 0},
      {"garbage", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cgroupMemoryLimit(c.procCgroup, root), c.expected) << c.procCgroup;
}

} // namespace
} // namespace tesmar
