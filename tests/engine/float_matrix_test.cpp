#include "engine/events/float_matrix.hpp"

#include <gtest/gtest.h>

namespace tesmar::engine {
namespace {

FloatMatrix numbered(std::size_t rows, std::size_t cols) {
  FloatMatrix m;
  m.resize(rows, cols);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < cols; ++c)
      m.at(r, c) = float(10 * r + c);
  return m;
}

TEST(FloatMatrix, ResizingKeepsWhatFitsAndZeroesTheRest) {
  struct Case {
    std::size_t rows, cols;
  };
  for (Case to : {Case{5, 3}, Case{2, 3}, Case{4, 2}, Case{4, 5}, Case{1, 1}}) {
    FloatMatrix m = numbered(3, 3);
    m.resize(to.rows, to.cols);
    SCOPED_TRACE(std::to_string(to.rows) + "x" + std::to_string(to.cols));
    ASSERT_EQ(m.rows(), to.rows);
    ASSERT_EQ(m.cols(), to.cols);
    for (std::size_t r = 0; r < to.rows; ++r)
      for (std::size_t c = 0; c < to.cols; ++c)
        EXPECT_EQ(m.at(r, c), r < 3 && c < 3 ? float(10 * r + c) : 0.0f);
  }
}

TEST(FloatMatrix, IndexesOutsideRaiseRangeErrors) {
  FloatMatrix m = numbered(2, 3);
  EXPECT_THROW(m.row(2), RangeError);
  EXPECT_THROW(m.at(0, 3), RangeError);
  EXPECT_EQ(m.row(1)[2], 12.0f);
  m.resize(0, 3);
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.bytes(), 0u);
}

TEST(FloatMatrix, RowsOfNoColumnsStayRows) {
  FloatMatrix m = numbered(3, 3);
  m.resize(300, 0);
  EXPECT_FALSE(m.empty());
  EXPECT_EQ(m.rows(), 300u);
  EXPECT_EQ(m.cols(), 0u);
  EXPECT_EQ(m.bytes(), 0u);
  EXPECT_TRUE(m.row(299).empty());
  EXPECT_THROW(m.row(300), RangeError);
  EXPECT_THROW(m.at(0, 0), RangeError);
  m.resize(2, 2);
  EXPECT_EQ(m.at(1, 1), 0.0f);
}

TEST(FloatMatrix, ByteCountsSaturate) {
  EXPECT_EQ(FloatMatrix::bytesFor(1000, 21), 84000u);
  EXPECT_EQ(FloatMatrix::bytesFor(std::uint64_t(1) << 40, std::uint64_t(1) << 30), UINT64_MAX);
}

} // namespace
} // namespace tesmar::engine
