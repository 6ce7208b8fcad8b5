#include "working_space.hpp"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tesmar::engine {

namespace {

std::size_t wholePages(std::size_t bytes) {
  return (bytes + largePage - 1) / largePage * largePage;
}

} // namespace

void* allocateLarge(std::size_t bytes) {
  const std::size_t size = wholePages(bytes);
  void* p = ::operator new(size, std::align_val_t(largePage));
#ifdef __linux__
  // Advice only: where the system has no large pages to give, the space stays in small ones.
  ::madvise(p, size, MADV_HUGEPAGE);
#endif
  return p;
}

void freeLarge(void* p) noexcept {
  ::operator delete(p, std::align_val_t(largePage));
}

} // namespace tesmar::engine
