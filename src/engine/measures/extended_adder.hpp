#pragma once
// An 80-bit addition done on the integer unit, with the bits the 80-bit adder gives. A loop that adds into a
// table of 80-bit sums (a sum per category value, picked by each event) keeps every sum in memory between
// its additions, and the 80-bit unit can only reload and store it as a 10-byte real: both are microcoded,
// and with them an addition costs more than twice what it costs in a register. The sum's bits are as easily
// read and written by the integer unit, which rounds the common case itself: both reals positive, normal and
// finite, the addend's exponent below the sum's by at most 63, the result in the sum's binade. Every other
// case (a zero, a carry into the next binade, an infinity, a NaN, a denormal, a sign) goes to the 80-bit
// adder.
#include <cstdint>
#include <cstring>

namespace tesmar::engine {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64, "the 80-bit real of x86-64");

// Whether this thread's 80-bit adder rounds to nearest, ties to even, at 64-bit precision: the control word
// as every thread starts with it, and the only one under which addExtended gives the adder's bits.
bool extendedAdderAtDefaults();

// sum += d, bit for bit as the 80-bit adder at its defaults makes it.
inline void addExtended(long double& sum, const long double& d) {
  std::uint64_t ma, mb;
  std::uint16_t ea, eb;
  std::memcpy(&ma, &sum, 8);
  std::memcpy(&ea, reinterpret_cast<const unsigned char*>(&sum) + 8, 2);
  std::memcpy(&mb, &d, 8);
  std::memcpy(&eb, reinterpret_cast<const unsigned char*>(&d) + 8, 2);
  // The exponent fields hold the signs in their top bits: ea below 0x7FFF and eb below ea make both reals
  // positive and finite, and their significands' top bits make them normal (a zero has none).
  const std::uint32_t shift = std::uint32_t(ea) - std::uint32_t(eb);
  // d's bits below the sum's last place, as a fraction of that place: a half or more adds one to the sum's
  // significand, and exactly a half then clears its lowest bit, which rounds the tie to the even one.
  const std::uint64_t below = mb << ((64 - shift) & 63);
  const std::uint64_t half = below >> 63;
  const std::uint64_t tie = half & std::uint64_t((below << 1) == 0);
  const std::uint64_t m = ma + ((mb >> (shift & 63)) + half);
  // m above ma: no carry out of the significand, so the exponent stays.
  if (shift - 1 < 63 && ea < 0x7FFF && (ma & mb) >> 63 && m > ma) {
    const std::uint64_t rounded = m & ~tie;
    std::memcpy(&sum, &rounded, 8);
    return;
  }
  sum += d;
}

} // namespace tesmar::engine
