#pragma once
// A table of rows of equal length (rows x columns, stored row after row), with checked access: the per-node
// and per-step tables of the distributions.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/failures.hpp"

namespace tesmar::run {

template <class T> class RowTable {
public:
  // rows x cols values, all 0; no rows or no columns release the table.
  void assign(std::uint32_t rows, std::uint32_t cols) {
    if (rows == 0 || cols == 0) {
      release();
      return;
    }
    cells_.assign(std::size_t(rows) * cols, T{});
    rows_ = rows;
    cols_ = cols;
  }
  void release() {
    std::vector<T>().swap(cells_);
    rows_ = cols_ = 0;
  }

  std::uint32_t rows() const { return rows_; }
  std::uint32_t cols() const { return cols_; }

  // Row r; RangeError beyond the rows.
  std::span<T> row(std::uint64_t r) {
    if (r >= rows_)
      throw RangeError();
    return {cells_.data() + r * cols_, cols_};
  }
  std::span<const T> row(std::uint64_t r) const {
    if (r >= rows_)
      throw RangeError();
    return {cells_.data() + r * cols_, cols_};
  }

private:
  std::vector<T> cells_;
  std::uint32_t rows_ = 0;
  std::uint32_t cols_ = 0;
};

} // namespace tesmar::run
