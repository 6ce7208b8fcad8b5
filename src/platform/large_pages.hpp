#pragma once
// Blocks of megabytes in whole large pages where the system gives them: touching a new small page costs a
// fault into the system (dear on a virtual machine), and a pass that reads a block in an order of its own
// misses the address cache on nearly every small page.
#include <cstddef>

namespace tesmar {

inline constexpr std::size_t largePage = std::size_t(2) << 20;

// A block of at least `bytes`, rounded up to whole large pages and starting on one, its contents left as
// they come; raises std::bad_alloc when there is no memory for it. It is given back with std::free.
void* allocateLarge(std::size_t bytes);

} // namespace tesmar
