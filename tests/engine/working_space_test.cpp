#include "engine/measures/working_space.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace tesmar::engine {
namespace {

// Working space below, at and beyond the size that takes large pages, grown from one to the next and back,
// moved and handed over: each holds what was written into it, and what takes large pages starts on one.
// (Under the address sanitizer, storage given back by the wrong route or smaller than asked fails here.)
template <class T> void holdsWhatIsWritten() {
  const std::size_t page = largePage / sizeof(T);
  WorkingVector<T> v;
  for (std::size_t n : {std::size_t(1000), page - 1, page, page + 1, 3 * page + 5, std::size_t(10)}) {
    SCOPED_TRACE(n);
    WorkingVector<T> grown;
    growWorkingSpace(grown, n);
    ASSERT_EQ(grown.size(), n);
    for (std::size_t i = 0; i < n; ++i)
      grown[i] = T(i % 1021);
    if (n >= page) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grown.data()) % largePage, 0u);
    }
    v = std::move(grown);
    for (std::size_t i = 0; i < n; i += 997)
      ASSERT_EQ(v[i], T(i % 1021));
    EXPECT_EQ(v[n - 1], T((n - 1) % 1021));
    WorkingVector<T> copy = v;
    EXPECT_EQ(copy[n - 1], v[n - 1]);
    copy.shrink_to_fit();
  }
}

TEST(WorkingSpace, HoldsWhatIsWrittenBelowAtAndBeyondTheLargePageSize) {
  holdsWhatIsWritten<float>();
  holdsWhatIsWritten<long double>();
  holdsWhatIsWritten<std::uint8_t>();
}

} // namespace
} // namespace tesmar::engine
