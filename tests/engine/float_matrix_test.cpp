#include "engine/events/float_matrix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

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

// A matrix sized again and again within its block reads as the plain sizing (keep the first rows and columns,
// zeros elsewhere), whatever was written between the sizings and through which access: a row, an entry, the
// whole block. The sizings narrow and widen rows in place, shrink and grow their number, pass through no rows
// and rows of no columns.
TEST(FloatMatrix, ResizingWithinTheBlockReadsAsThePlainResizing) {
  using Model = std::vector<std::vector<float>>;
  const auto resized = [](const Model& m, std::size_t rows, std::size_t cols) {
    Model next(rows, std::vector<float>(cols, 0.0f));
    for (std::size_t r = 0; r < std::min(rows, m.size()); ++r)
      for (std::size_t c = 0; c < std::min(cols, m[r].size()); ++c)
        next[r][c] = m[r][c];
    return next;
  };
  std::mt19937 random(33);
  for (int trial = 0; trial < 200; ++trial) {
    FloatMatrix m;
    Model model;
    for (int step = 0; step < 12; ++step) {
      const std::size_t rows = random() % 5 == 0 ? 0 : random() % 40;
      const std::size_t cols = random() % 6 == 0 ? 0 : random() % 12;
      m.resize(rows, cols);
      model = resized(model, rows, cols);
      SCOPED_TRACE("trial " + std::to_string(trial) + ", step " + std::to_string(step) + ": " +
                   std::to_string(rows) + "x" + std::to_string(cols));
      ASSERT_EQ(m.rows(), rows);
      ASSERT_EQ(m.cols(), rows == 0 ? 0 : cols);
      ASSERT_LE(rows * cols, m.capacity());
      const FloatMatrix& read = m;
      for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
          ASSERT_EQ(read.at(r, c), model[r][c]) << r << ", " << c;
      if (rows == 0 || cols == 0)
        continue;
      const float value = float(step * 100 + trial + 1);
      switch (random() % 3) {
      case 0: {
        const std::size_t r = random() % rows;
        std::fill(m.row(r).begin(), m.row(r).end(), value);
        std::fill(model[r].begin(), model[r].end(), value);
        break;
      }
      case 1: {
        const std::size_t r = random() % rows, c = random() % cols;
        m.at(r, c) = model[r][c] = value;
        break;
      }
      default: {
        const std::size_t at = random() % (rows * cols);
        m.data()[at] = model[at / cols][at % cols] = value;
      }
      }
    }
  }
}

// The block is kept while the matrix needs at least half of it, or all but the slack; beyond it, or for a
// large block given up, a new one is made. A matrix moved from is empty and holds nothing.
TEST(FloatMatrix, TheBlockIsKeptWithinItsBound) {
  FloatMatrix m;
  m.resize(100, 1000);
  const float* block = std::as_const(m).data();
  m.resize(60, 900);
  EXPECT_EQ(std::as_const(m).data(), block);
  m.resize(1, 1);
  EXPECT_EQ(std::as_const(m).data(), block) << "the block is within the slack";
  m.resize(0, 5);
  EXPECT_EQ(std::as_const(m).data(), block);
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.bytes(), 0u);
  m.resize(101, 1000);
  EXPECT_EQ(m.capacity(), 101000u) << "a matrix beyond its block takes a new one of its size";

  const std::size_t largeRows = FloatMatrix::slackFloats * 3 / 1000;
  m.resize(largeRows, 1000);
  m.resize(largeRows / 2, 1000);
  EXPECT_EQ(m.capacity(), largeRows * 1000) << "half of the block is still kept";
  m.resize(10, 10);
  EXPECT_EQ(m.capacity(), 100u) << "a large block given up is given back";

  FloatMatrix moved = std::move(m);
  EXPECT_EQ(moved.capacity(), 100u);
  EXPECT_EQ(m.capacity(), 0u);
  EXPECT_TRUE(m.empty());
  m.resize(2, 2);
  EXPECT_EQ(m.at(1, 1), 0.0f);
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
