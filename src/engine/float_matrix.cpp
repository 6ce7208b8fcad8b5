/*
 * Sizes, empties and measures a row-by-row matrix of floats held in one vector, whose length
 * resize and release keep equal to rows_ times cols_.
 */
#include "float_matrix.hpp"

#include <algorithm>

#include "memory_sizes.hpp"

namespace tesmar::engine {

void FloatMatrix::resize(std::size_t rows, std::size_t cols) {
  if (rows == 0 || cols == 0) {
    release();
    return;
  }
  if (cols == cols_) {
    data_.resize(rows * cols);
    rows_ = rows;
    return;
  }
  // A new row length moves every row's start, so the overlap is copied into a zeroed block: from 2
  // x 3 to 3 x 2, old entry 3 lands at 2.
  std::vector<float> next(rows * cols);
  std::size_t keepRows = std::min(rows, rows_);
  std::size_t keepCols = std::min(cols, cols_);
  for (std::size_t r = 0; r < keepRows; ++r)
    std::copy_n(data_.data() + r * cols_, keepCols, next.data() + r * cols);
  data_ = std::move(next);
  rows_ = rows;
  cols_ = cols;
}

void FloatMatrix::release() {
  std::vector<float>().swap(data_);
  rows_ = cols_ = 0;
}

std::uint64_t FloatMatrix::bytesFor(std::uint64_t rows, std::uint64_t cols) {
  return sizeMul(sizeMul(rows, cols), sizeof(float));
}

} // namespace tesmar::engine
