#pragma once
// Storage that comes zeroed from the allocator. A set of one member near 2^31 is 256 MiB long, almost all of
// it zeros: taken from the system as fresh pages, which it gives as zeros, such a set costs nothing to make
// until its bytes are written, so that reading a text of a few large members costs what the text does.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace tesmar::sets {

template <class T>
struct ZeroedAllocator {
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T)))
      return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  // An element made without a value keeps the zero its allocation gave it. Storage a container keeps from a
  // shorter size is not zeroed again: whoever grows it within its capacity clears the added elements.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

} // namespace tesmar::sets
