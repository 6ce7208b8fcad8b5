#pragma once
// Checked integer helpers: the original checked every narrowing, index and integer operation, and several
// messages of the program rely on those failures.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "failures.hpp"

namespace tesmar {

template <std::integral To, std::integral From>
constexpr To narrow(From v) {
  if (!std::in_range<To>(v))
    throw RangeError();
  return static_cast<To>(v);
}

template <std::integral T>
constexpr T checkedAdd(T a, T b) {
  T r{};
  if (__builtin_add_overflow(a, b, &r))
    throw OverflowError();
  return r;
}

template <std::integral T>
constexpr T checkedSub(T a, T b) {
  T r{};
  if (__builtin_sub_overflow(a, b, &r))
    throw OverflowError();
  return r;
}

template <std::integral T>
constexpr T checkedMul(T a, T b) {
  T r{};
  if (__builtin_mul_overflow(a, b, &r))
    throw OverflowError();
  return r;
}

template <std::integral T>
constexpr void checkedInc(T& v) {
  v = checkedAdd<T>(v, T{1});
}

// Throws RangeError unless lo <= i <= hi.
template <std::integral I>
constexpr void checkRange(I i, std::int64_t lo, std::int64_t hi) {
  if (std::cmp_less(i, lo) || std::cmp_greater(i, hi))
    throw RangeError();
}

// Bounds-checked element of any contiguous container indexed from 0.
template <class C, std::integral I>
constexpr auto& at(C& c, I i) {
  if (std::cmp_less(i, 0) || std::cmp_greater_equal(i, c.size()))
    throw RangeError();
  return c[static_cast<std::size_t>(i)];
}

// Round to the nearest integer, halves to the even neighbour. A value that is not finite or does not fit
// 64 bits raises RangeError.
inline std::int64_t roundHalfEven(long double x) {
  if (!std::isfinite(x))
    throw RangeError();
  // The default rounding mode is to nearest, ties to even. rint rounds as nearbyint does, without saving and
  // restoring the floating point state around it (nearbyint's only difference: it keeps the inexact flag,
  // which nothing reads), at a tenth of its cost.
  long double r = std::rint(x);
  if (r < -9223372036854775808.0L || r >= 9223372036854775808.0L)
    throw RangeError();
  return static_cast<std::int64_t>(r);
}

// Round, then narrow to T.
template <std::integral T>
T roundTo(long double x) {
  return narrow<T>(roundHalfEven(x));
}

} // namespace tesmar
