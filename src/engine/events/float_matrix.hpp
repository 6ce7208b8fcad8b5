#pragma once
// A matrix of 32-bit reals in one block, row after row: the event lists hold millions of short vectors, and
// one block costs nothing per row and keeps a row's components next to each other for the distance loops.
// Large blocks lie in large pages, which makes filling hundreds of megabytes far cheaper.
// A matrix keeps its block across sizings that fit it (see resize), and knows how far rows have been handed
// out for writing, so that a sizing zeroes only what may hold an earlier value. A matrix moves, leaving the
// one moved from empty, but is not copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "kept_rows.hpp"
#include "platform/failures.hpp"
#include "platform/large_pages.hpp"

namespace tesmar::engine {

class FloatMatrix {
public:
  FloatMatrix() = default;
  FloatMatrix(FloatMatrix&& other) noexcept;
  FloatMatrix& operator=(FloatMatrix&& other) noexcept;

  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  bool empty() const { return rows_ == 0; }

  // Row r; an index outside the matrix raises RangeError. A row handed out for writing may hold any value
  // from then on.
  std::span<float> row(std::size_t r) {
    if (r >= rows_)
      throw RangeError();
    noteWritten((r + 1) * cols_);
    return {data_.get() + r * cols_, cols_};
  }
  std::span<const float> row(std::size_t r) const {
    if (r >= rows_)
      throw RangeError();
    return {data_.get() + r * cols_, cols_};
  }
  // Element (r, c), checked.
  float& at(std::size_t r, std::size_t c) {
    if (c >= cols_)
      throw RangeError();
    return row(r)[c];
  }
  float at(std::size_t r, std::size_t c) const {
    if (c >= cols_)
      throw RangeError();
    return row(r)[c];
  }
  // The whole block, for kernels that walk rows themselves.
  float* data() {
    noteWritten(rows_ * cols_);
    return data_.get();
  }
  const float* data() const { return data_.get(); }

  // Re-sizes keeping what fits: the first rows and, in each, the first columns stay; new entries are 0. No
  // rows gives the empty matrix; rows of no columns stay rows, each an empty row, so that the matrix of an
  // empty feature set still has a row for every event. The block is kept (the rows moved within it when
  // their length changes) unless takesNewBlock says otherwise: the event lists are sized again for every
  // file read.
  // Anything that can fail comes before the first entry moves.
  void resize(std::size_t rows, std::size_t cols);
  // Gives the memory back.
  void release();
  // The floats the block holds, in use or not.
  std::size_t capacity() const { return capacity_; }
  static constexpr std::size_t slackFloats = blockSlack<float>;

  // Bytes held now, and bytes that rows x cols would hold (saturating, so that absurd sizes stay absurd
  // instead of wrapping round).
  std::uint64_t bytes() const { return bytesFor(rows_, cols_); }
  static std::uint64_t bytesFor(std::uint64_t rows, std::uint64_t cols);

private:
  void noteWritten(std::size_t end) {
    if (end > written_)
      written_ = end;
  }

  std::unique_ptr<float[], FreeBlock> data_;
  std::size_t capacity_ = 0;
  // The block holds zeros from this float on: everything beyond was never handed out since it was zeroed.
  std::size_t written_ = 0;
  std::size_t rows_ = 0;
  std::size_t cols_ = 0;
};

} // namespace tesmar::engine
