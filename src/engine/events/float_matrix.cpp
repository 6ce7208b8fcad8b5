#include "float_matrix.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

#include "byte_counts.hpp"

namespace tesmar::engine {
namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

// A block of n floats and whether it is known to hold zeros. Small blocks come zeroed from calloc, which
// writes the zeros only into memory it hands out again and takes fresh memory, zeroed by the system, as it
// is: the event lists of a reading are sized again for every file chosen, and filling them entry by entry
// took an eighth of the reading of a short file. Large blocks are aligned for huge pages, which no zeroing
// allocation offers, and are filled by the caller, where huge pages make filling cheap.
struct Block {
  float* data;
  bool zeroed;
};

Block allocateFloats(std::size_t n) {
  if (n > SIZE_MAX / sizeof(float) - hugePage)
    throw std::bad_alloc();
  std::size_t bytes = n * sizeof(float);
  Block block{nullptr, false};
  if (bytes >= hugePage) {
    bytes = (bytes + hugePage - 1) / hugePage * hugePage;
    block.data = static_cast<float*>(std::aligned_alloc(hugePage, bytes));
    // Only a hint: without huge pages the block works the same.
    if (block.data)
      madvise(block.data, bytes, MADV_HUGEPAGE);
  } else {
    block = {static_cast<float*>(std::calloc(n, sizeof(float))), true};
  }
  if (!block.data)
    throw std::bad_alloc();
  return block;
}

// A float of all bits zero is 0.0f: filled as bytes, the zeros cost one call, where a loop over the floats
// cost a check for each one in an instrumented build (the sanitizers, the fuzz targets), which sizes lists
// of tens of megabytes.
void zeroFloats(float* at, std::size_t n) {
  std::memset(at, 0, n * sizeof(float));
}

} // namespace

void FloatMatrix::Free::operator()(float* p) const {
  std::free(p);
}

void FloatMatrix::resize(std::size_t rows, std::size_t cols) {
  if (rows == 0) {
    release();
    return;
  }
  if (cols == 0) {
    // No feature component chosen: every event still has its row, a row of no components.
    data_.reset();
    rows_ = rows;
    cols_ = 0;
    return;
  }
  if (rows > SIZE_MAX / cols)
    throw std::bad_alloc();
  const Block block = allocateFloats(rows * cols);
  std::unique_ptr<float[], Free> next(block.data);
  // Rows of no columns hold nothing to keep.
  std::size_t keepRows = cols_ == 0 ? 0 : std::min(rows, rows_);
  std::size_t keepCols = std::min(cols, cols_);
  if (keepRows == 0) {
    // nothing to keep
  } else if (cols == cols_) {
    std::memcpy(next.get(), data_.get(), keepRows * cols * sizeof(float));
  } else {
    for (std::size_t r = 0; r < keepRows; ++r) {
      std::memcpy(next.get() + r * cols, data_.get() + r * cols_, keepCols * sizeof(float));
      if (!block.zeroed)
        zeroFloats(next.get() + r * cols + keepCols, cols - keepCols);
    }
  }
  if (!block.zeroed)
    zeroFloats(next.get() + keepRows * cols, (rows - keepRows) * cols);
  data_ = std::move(next);
  rows_ = rows;
  cols_ = cols;
}

void FloatMatrix::release() {
  data_.reset();
  rows_ = cols_ = 0;
}

std::uint64_t FloatMatrix::bytesFor(std::uint64_t rows, std::uint64_t cols) {
  return sizeMul(sizeMul(rows, cols), sizeof(float));
}

} // namespace tesmar::engine
