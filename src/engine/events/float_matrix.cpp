#include "float_matrix.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "byte_counts.hpp"
#include "kept_rows.hpp"
#include "platform/large_pages.hpp"

namespace tesmar::engine {
namespace {

// A block of n floats and whether it is known to hold zeros. Small blocks come zeroed from calloc, which
// writes the zeros only into memory it hands out again and takes fresh memory, zeroed by the system, as it
// is: the event lists of a reading are sized again for every file chosen, and filling them entry by entry
// took an eighth of the reading of a short file. Large blocks are aligned for large pages, which no zeroing
// allocation offers, and are filled by the caller, where large pages make filling cheap.
struct Block {
  float* data;
  bool zeroed;
};

Block allocateFloats(std::size_t n) {
  if (n >= largePage / sizeof(float))
    return {allocateBlock<float>(n).release(), false};
  float* data = static_cast<float*>(std::calloc(n, sizeof(float)));
  if (!data)
    throw std::bad_alloc();
  return {data, true};
}

// A float of all bits zero is 0.0f: filled as bytes, the zeros cost one call, where a loop over the floats
// cost a check for each one in an instrumented build (the sanitizers, the fuzz targets), which sizes lists
// of tens of megabytes.
void zeroFloats(float* at, std::size_t n) {
  std::memset(at, 0, n * sizeof(float));
}

// The rows a sizing keeps and their lengths before and after it.
struct Sizing {
  std::size_t keptRows;
  std::size_t before; // the columns of a row before
  std::size_t cols;   // and after
  std::size_t keptCols() const { return std::min(before, cols); }
};

} // namespace

FloatMatrix::FloatMatrix(FloatMatrix&& other) noexcept
    : data_(std::move(other.data_)), capacity_(std::exchange(other.capacity_, 0)),
      written_(std::exchange(other.written_, 0)), rows_(std::exchange(other.rows_, 0)),
      cols_(std::exchange(other.cols_, 0)) {}

FloatMatrix& FloatMatrix::operator=(FloatMatrix&& other) noexcept {
  if (this != &other) {
    data_ = std::move(other.data_);
    capacity_ = std::exchange(other.capacity_, 0);
    written_ = std::exchange(other.written_, 0);
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
  }
  return *this;
}

void FloatMatrix::resize(std::size_t rows, std::size_t cols) {
  if (cols != 0 && rows > SIZE_MAX / cols)
    throw std::bad_alloc();
  const std::size_t entries = rows * cols;
  const bool renew = takesNewBlock<float>(entries, capacity_);
  Block block{nullptr, true};
  if (renew && entries > 0)
    block = allocateFloats(entries);
  std::unique_ptr<float[], FreeBlock> made(block.data);

  // Rows of no columns hold nothing to keep.
  const Sizing z{
      .keptRows = cols_ == 0 || cols == 0 ? 0 : std::min(rows, rows_), .before = cols_, .cols = cols};
  float* to = renew ? made.get() : data_.get();
  moveKeptRows(data_.get(), to, z.keptRows, z.before, z.cols);
  // What may hold other values than zeros now, from the kept rows' end on: in place, anything handed out
  // before or moved there; in a new block, all of it unless it came zeroed.
  const std::size_t keptEnd = z.keptRows * cols;
  const std::size_t dirty = renew ? (block.zeroed ? 0 : entries) : std::max(written_, keptEnd);
  if (z.keptCols() < cols && !(renew && block.zeroed))
    for (std::size_t r = 0; r < z.keptRows; ++r)
      zeroFloats(to + r * cols + z.keptCols(), cols - z.keptCols());
  if (std::min(dirty, entries) > keptEnd)
    zeroFloats(to + keptEnd, std::min(dirty, entries) - keptEnd);
  written_ = dirty > entries ? dirty : keptEnd;
  if (renew) {
    data_ = std::move(made);
    capacity_ = entries;
  }
  rows_ = rows;
  cols_ = rows == 0 ? 0 : cols;
}

void FloatMatrix::release() {
  data_.reset();
  capacity_ = written_ = rows_ = cols_ = 0;
}

std::uint64_t FloatMatrix::bytesFor(std::uint64_t rows, std::uint64_t cols) {
  return sizeMul(sizeMul(rows, cols), sizeof(float));
}

} // namespace tesmar::engine
