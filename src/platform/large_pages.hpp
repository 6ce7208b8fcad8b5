#pragma once
// Blocks of megabytes in whole large pages where the system gives them: touching a new small page costs a
// fault into the system (dear on a virtual machine), and a pass that reads a block in an order of its own
// misses the address cache on nearly every small page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace tesmar {

inline constexpr std::size_t largePage = std::size_t(2) << 20;

// A block of at least `bytes`, rounded up to whole large pages and starting on one, its contents left as
// they come; raises std::bad_alloc when there is no memory for it. It is given back with std::free.
void* allocateLarge(std::size_t bytes);

// Gives a block of allocateLarge, or of the C allocator, back.
struct FreeBlock {
  void operator()(void* p) const noexcept { std::free(p); }
};

// A block of n entries of T, its contents left as they come: in whole large pages from a large page on, from
// the C allocator below. A block of megabytes made anew (the tree's node vectors, whenever a heap outgrows
// its block) is then first touched a large page at a time, not a small one.
template <class T> std::unique_ptr<T[], FreeBlock> allocateBlock(std::size_t n) {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the C allocator aligns a block for no more");
  if (n > SIZE_MAX / sizeof(T))
    throw std::bad_alloc();
  void* p = n * sizeof(T) >= largePage ? allocateLarge(n * sizeof(T)) : std::malloc(n * sizeof(T));
  if (!p && n > 0)
    throw std::bad_alloc();
  return std::unique_ptr<T[], FreeBlock>(static_cast<T*>(p));
}

} // namespace tesmar
