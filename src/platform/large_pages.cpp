#include "large_pages.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tesmar {

void* allocateLarge(std::size_t bytes) {
  if (bytes > SIZE_MAX - largePage)
    throw std::bad_alloc();
  const std::size_t size = (bytes + largePage - 1) / largePage * largePage;
  void* p = std::aligned_alloc(largePage, size);
  if (!p)
    throw std::bad_alloc();
#ifdef __linux__
  // Advice only: where the system has no large pages to give, the block works the same in small ones.
  ::madvise(p, size, MADV_HUGEPAGE);
#endif
  return p;
}

} // namespace tesmar
