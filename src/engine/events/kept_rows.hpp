#pragma once
// Tables of rows in one block whose row length changes with a sizing: the event lists, the tree's node
// vectors, the nodes' information-radius terms.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace tesmar::engine {

// What a table that keeps its block may hold beyond twice what it needs: 16 MiB.
template <class T> inline constexpr std::size_t blockSlack = (std::size_t(16) << 20) / sizeof(T);

// Whether a table of `needed` entries takes a new block rather than keep the one of `capacity` entries it
// has: when it needs more, or less than half of it with more than the slack to give back. A table sized again
// and again keeps its storage (a new block of megabytes costs a fault for each of its pages, more than
// filling it), while a large one given up, asked for by mistake, does not stay held.
template <class T> bool takesNewBlock(std::size_t needed, std::size_t capacity) {
  return needed > capacity || (needed < capacity / 2 && capacity - needed > blockSlack<T>);
}

// The first values of the first `rows` rows, as many as both lengths hold, from rows of `before` values at
// `from` to rows of `after` values at `to`: into another block, or within the same one, where rows move down
// to shorter places front to back and up to longer ones back to front, so that none is overwritten before it
// has moved. The rest of `to` is left as it is.
template <class T>
void moveKeptRows(const T* from, T* to, std::size_t rows, std::size_t before, std::size_t after) {
  static_assert(std::is_trivially_copyable_v<T>);
  const std::size_t kept = std::min(before, after) * sizeof(T);
  if (rows == 0 || kept == 0 || (from == to && before == after))
    return;
  if (from != to && before == after) {
    std::memcpy(to, from, rows * kept);
  } else if (from != to) {
    for (std::size_t r = 0; r < rows; ++r)
      std::memcpy(to + r * after, from + r * before, kept);
  } else if (after < before) {
    for (std::size_t r = 1; r < rows; ++r)
      std::memmove(to + r * after, from + r * before, kept);
  } else {
    for (std::size_t r = rows; r-- > 1;)
      std::memmove(to + r * after, from + r * before, kept);
  }
}

} // namespace tesmar::engine
