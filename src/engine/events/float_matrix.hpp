#pragma once
// A matrix of 32-bit reals in one block, row after row: the event lists hold millions of short vectors, and
// one block costs nothing per row and keeps a row's components next to each other for the distance loops.
// Large blocks ask the system for huge pages, which makes filling hundreds of megabytes far cheaper.
// A matrix moves but is not copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/failures.hpp"

namespace tesmar::engine {

class FloatMatrix {
public:
  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  bool empty() const { return rows_ == 0; }

  // Row r; an index outside the matrix raises RangeError.
  std::span<float> row(std::size_t r) {
    if (r >= rows_)
      throw RangeError();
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
  float* data() { return data_.get(); }
  const float* data() const { return data_.get(); }

  // Re-sizes keeping what fits: the first rows and, in each, the first columns stay; new entries are 0. No
  // rows gives the empty matrix; rows of no columns stay rows, each an empty row, so that the matrix of an
  // empty feature set still has a row for every event.
  void resize(std::size_t rows, std::size_t cols);
  // Gives the memory back.
  void release();

  // Bytes held now, and bytes that rows x cols would hold (saturating, so that absurd sizes stay absurd
  // instead of wrapping round).
  std::uint64_t bytes() const { return bytesFor(rows_, cols_); }
  static std::uint64_t bytesFor(std::uint64_t rows, std::uint64_t cols);

private:
  struct Free {
    void operator()(float* p) const;
  };
  std::unique_ptr<float[], Free> data_;
  std::size_t rows_ = 0;
  std::size_t cols_ = 0;
};

} // namespace tesmar::engine
