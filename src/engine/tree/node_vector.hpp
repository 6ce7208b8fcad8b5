#pragma once
// A node's vector of components (its centroid, its deviations), read and written like the vector it is, but
// held in the block where the tree keeps that property for all its nodes: sizing a heap of hundreds of nodes
// is then one allocation a property instead of one a node and property (the heap is sized again whenever
// an option changes it).
// A node's vector notes in its row of the block when it is handed out for writing, as the event lists note
// their rows, so that a sizing rewrites only the rows that may hold something other than a new node's values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "engine/events/event_store.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {

// What a node's row of a block is known to hold: the node's number in its first n entries, or, once it was
// handed out for writing, anything (rowWritten).
using RowNote = std::size_t;
inline constexpr RowNote rowWritten = SIZE_MAX;

class NodeVector {
public:
  NodeVector() = default;
  // `note` is the row's note, set to rowWritten whenever the components are handed out for writing.
  NodeVector(long double* data, std::size_t size, RowNote* note) : data_(data), size_(size), note_(note) {}
  // A copy would share the node's components; moving hands them over, as a vector's move does.
  NodeVector(const NodeVector&) = delete;
  NodeVector(NodeVector&& o) noexcept
      : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)),
        note_(std::exchange(o.note_, nullptr)) {}
  NodeVector& operator=(NodeVector&& o) noexcept {
    data_ = std::exchange(o.data_, nullptr);
    size_ = std::exchange(o.size_, 0);
    note_ = std::exchange(o.note_, nullptr);
    return *this;
  }
  // Values are copied in, component by component; a node's vector keeps its size, so they must match it.
  NodeVector& operator=(const NodeVector& o) { return *this = std::span<const long double>(o); }
  NodeVector& operator=(std::span<const long double> values) {
    if (values.size() != size_)
      throw RangeError();
    if (values.data() != data_)
      std::copy(values.begin(), values.end(), data());
    return *this;
  }
  NodeVector& operator=(std::initializer_list<long double> values) {
    return *this = std::span<const long double>(values.begin(), values.size());
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // What is handed out for writing is noted; reading through a const vector notes nothing.
  long double* data() {
    noteWritten();
    return data_;
  }
  const long double* data() const { return data_; }
  long double& operator[](std::size_t i) { return data()[i]; }
  const long double& operator[](std::size_t i) const { return data_[i]; }
  long double* begin() { return data(); }
  long double* end() { return data() + size_; }
  const long double* begin() const { return data_; }
  const long double* end() const { return data_ + size_; }
  operator std::span<long double>() { return {data(), size_}; }
  operator std::span<const long double>() const { return {data_, size_}; }
  // A copy of the components, for what takes a vector of its own.
  explicit operator TmeanVector() const { return TmeanVector(begin(), end()); }

private:
  void noteWritten() {
    if (note_)
      *note_ = rowWritten;
  }

  long double* data_ = nullptr;
  std::size_t size_ = 0;
  RowNote* note_ = nullptr;
};

} // namespace tesmar::engine
