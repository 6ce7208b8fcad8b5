#pragma once
// Byte counts of planned arrays, in 64 bits and saturating: a size read from a file may be absurd, and an
// absurd size must stay absurd (and be refused by the budget) instead of wrapping round to a small one.
#include <cstdint>
#include <limits>

namespace tesmar::engine {

constexpr std::uint64_t sizeMax = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t sizeAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? sizeMax : r;
}

constexpr std::uint64_t sizeMul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? sizeMax : r;
}

} // namespace tesmar::engine
