#include "extended_adder.hpp"

namespace tesmar::engine {

bool extendedAdderAtDefaults() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  // Bits 8-9 the precision (11: a 64-bit significand), bits 10-11 the rounding (00: to nearest).
  return (control & 0x0F00) == 0x0300;
}

} // namespace tesmar::engine
