#pragma once
// The reals of the program: the 80-bit extended real for accumulations, the 32-bit real for stored
// vectors. Reported numbers depend on the extended type, so the build refuses any other.
#include <limits>

namespace tesmar {

using Extended = long double;
using Single = float;

static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be the 80-bit x86 extended real");
static_assert(std::numeric_limits<Single>::is_iec559 && sizeof(Single) == 4, "float must be the 32-bit IEEE real");

} // namespace tesmar
