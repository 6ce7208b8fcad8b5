/*
 * Fixes the edges of the checked number helpers, mostly by testing the last value that passes
 * beside the first that raises. A value outside its type, container or range gives RangeError;
 * arithmetic that leaves its type gives OverflowError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/checked.hpp"

namespace tesmar {
namespace {

TEST(Checked, NarrowingOutsideTheTargetRaisesRangeError) {
  EXPECT_EQ(narrow<std::int16_t>(32767), 32767);
  EXPECT_EQ(narrow<std::uint8_t>(255), 255);
  EXPECT_THROW(narrow<std::int16_t>(32768), RangeError);
  EXPECT_THROW(narrow<std::uint32_t>(-1), RangeError);
  EXPECT_THROW(narrow<std::uint8_t>(256u), RangeError);
}

TEST(Checked, ArithmeticThatOverflowsRaisesOverflowError) {
  EXPECT_EQ(checkedAdd<std::int32_t>(2147483646, 1), 2147483647);
  EXPECT_THROW(checkedAdd<std::int32_t>(2147483647, 1), OverflowError);
  EXPECT_THROW(checkedSub<std::uint32_t>(0u, 1u), OverflowError);
  // 2^62 * 2 is 2^63, one more than a signed 64-bit integer holds.
  EXPECT_THROW(checkedMul<std::int64_t>(std::int64_t(1) << 62, 2), OverflowError);
  std::uint16_t passes = 65535;
  EXPECT_THROW(checkedInc(passes), OverflowError);
}

TEST(Checked, IndexesAreCheckedAgainstTheContainer) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(at(v, 2), 3);
  EXPECT_THROW(at(v, 3), RangeError);
  EXPECT_THROW(at(v, -1), RangeError);
  // The upper bound belongs to the range, unlike an index equal to the container's size.
  EXPECT_NO_THROW(checkRange(5, 0, 5));
  EXPECT_THROW(checkRange(6, 0, 5), RangeError);
}

TEST(Checked, RoundTakesHalvesToTheEvenNeighbour) {
  struct Case {
    long double x;
    std::int64_t expected;
  } cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0}, {1.5L, 2},
               {2.4999L, 2}, {-0.4L, 0}, {1e18L, 1000000000000000000}};
  for (auto c : cases)
    EXPECT_EQ(roundHalfEven(c.x), c.expected) << double(c.x);
}

TEST(Checked, RoundOfWhatNoIntegerHoldsRaisesRangeError) {
  // 1e19 is finite but lies above 2^63 - 1, which is about 9.22e18.
  for (long double x : {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
                        std::numeric_limits<long double>::quiet_NaN(), 1e19L, -1e19L})
    EXPECT_THROW(roundHalfEven(x), RangeError) << double(x);
  EXPECT_THROW(roundTo<std::int16_t>(40000.0L), RangeError);
  // Rounding comes before the range check: -32768.4 becomes -32768, which still fits.
  EXPECT_EQ(roundTo<std::int16_t>(-32768.4L), -32768);
}

} // namespace
} // namespace tesmar
