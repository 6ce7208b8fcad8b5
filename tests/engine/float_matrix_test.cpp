#include "engine/events/float_matrix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <malloc.h>
#include <string>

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

// New entries are 0 whatever the memory held before: blocks taken again just after blocks of the same size
// were filled and let go, below and above the size of a huge page, fresh and grown from a kept part.
TEST(FloatMatrix, NewEntriesAreZeroWhateverTheMemoryHeldBefore) {
  struct Case {
    std::size_t rows, cols;
  };
  for (Case c : {Case{40, 25}, Case{1000, 300}, Case{1000, 600}}) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    // A block above the allocator's threshold for mapping it would come from the system zeroed, and hide a
    // fill left out: the allocator keeps it and gives it again, as it does smaller ones (a setting that the
    // address sanitizer's allocator ignores).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const auto fillAndLetGo = [c] {
      FloatMatrix filled;
      filled.resize(c.rows, c.cols);
      std::fill_n(filled.data(), c.rows * c.cols, -7.0f);
    };
    for (int pass = 0; pass < 3; ++pass) {
      fillAndLetGo();
      FloatMatrix m;
      m.resize(c.rows, c.cols);
      ASSERT_EQ(std::count(m.data(), m.data() + c.rows * c.cols, 0.0f), std::ptrdiff_t(c.rows * c.cols));
      FloatMatrix grown = numbered(3, 2);
      fillAndLetGo();
      grown.resize(c.rows, c.cols);
      for (std::size_t r = 0; r < c.rows; ++r)
        for (std::size_t col = 0; col < c.cols; ++col)
          ASSERT_EQ(grown.at(r, col), r < 3 && col < 2 ? float(10 * r + col) : 0.0f) << r << ", " << col;
    }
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
