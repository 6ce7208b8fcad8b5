#pragma once
// Working space that a pass writes before it reads: a vector whose new elements are left as they come
// instead of being cleared. Clearing would touch every new page on the thread that grows the vector, one
// after the other; left as they come, the pages are first touched by the threads that write them. And the
// size of each member's share of working space that the members of a job write side by side.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/large_pages.hpp"

namespace tesmar::engine {

// From a large page on, working space lies in whole large pages: the passes that gather a node's rows and
// read them out of order would miss the address cache on nearly every small page.
template <class T> struct LeftAsIs : std::allocator<T> {
  template <class U> struct rebind {
    using other = LeftAsIs<U>;
  };
  LeftAsIs() = default;
  template <class U> LeftAsIs(const LeftAsIs<U>&) noexcept {}

  T* allocate(std::size_t n) { return allocateBlock<T>(n).release(); }
  void deallocate(T* p, std::size_t) noexcept { FreeBlock()(p); }

  template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args> void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T> using WorkingVector = std::vector<T, LeftAsIs<T>>;

// Working space grows to n elements without keeping what it held (copying it into the larger storage would
// cost as much as the pass that writes it again).
template <class V> void growWorkingSpace(V& v, std::size_t n) {
  if (v.size() < n) {
    v.clear();
    v.resize(n);
  }
}

// The elements of T in a member's share of working space, for a share of elements values, when the members'
// shares lie side by side and each member writes its own as it goes: whole cache lines and one line more, so
// that no line holds what two members write, wherever the storage starts within a line. (Members writing the
// same line take it from each other at every write, which makes several threads slower than one.)
template <class T> constexpr std::size_t memberShare(std::size_t elements) {
  constexpr std::size_t line = 64;
  static_assert(line % sizeof(T) == 0);
  return ((elements * sizeof(T) + line - 1) / line + 1) * (line / sizeof(T));
}

} // namespace tesmar::engine
