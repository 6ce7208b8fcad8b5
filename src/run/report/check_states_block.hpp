#pragma once
// The report block that prints the two check-state codes of a feature file's header: the analysis
// program's "Output" and "standardize" check boxes, bit by bit, under their captions.
#include <cstdint>

#include "errors/errors_context.hpp"

namespace tesmar::run {

// "T" when bit i of the code is 1, else "F".
char outOnOff(std::uint16_t ChecksStatesCode, std::uint16_t i);

// Writes the block into the report while it is open for writing, and flushes it. A text events file has
// both codes 0.
void OutNormCheckBoxesStates(ErrorsContext& ctx, std::uint16_t allNormChecksStatesCode,
                             std::uint16_t allOutChecksStatesCode);

} // namespace tesmar::run
