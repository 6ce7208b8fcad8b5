#pragma once
// The 80-bit unit's control word of the calling thread changed for a scope and put back at its end, however
// the scope ends: for the tests that run the 80-bit unit under another precision or rounding than the one
// every thread starts with (round to nearest at 64-bit precision). A test that failed with the word changed
// would otherwise leave it changed for every test after it on the thread.
#include <cstdint>

namespace tesmar::testing {

class X87ControlScope {
public:
  // The fields of the control word: the precision (bits 8 and 9) and the rounding (bits 10 and 11).
  static constexpr std::uint16_t precisionField = 0x0300;
  static constexpr std::uint16_t roundingField = 0x0C00;
  // Reals rounded to 53 bits (the 64-bit reals' precision), and rounding toward zero.
  static constexpr std::uint16_t precision53 = 0x0200;
  static constexpr std::uint16_t towardZero = 0x0C00;

  // Sets the field (one of the above) to value.
  X87ControlScope(std::uint16_t field, std::uint16_t value) : saved_(read()) {
    write(std::uint16_t((saved_ & ~field) | (value & field)));
  }
  ~X87ControlScope() { write(saved_); }
  X87ControlScope(const X87ControlScope&) = delete;
  X87ControlScope& operator=(const X87ControlScope&) = delete;

  static std::uint16_t read() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
  }

private:
  static void write(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }
  std::uint16_t saved_;
};

} // namespace tesmar::testing
