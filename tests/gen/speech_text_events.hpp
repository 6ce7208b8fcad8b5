#pragma once
// Text events files made from feature files: the events of a generated feature file written as rows of a
// text events file, one stream's values as the components and the four categories as characters, so that
// both inputs of the program can hold the same recording.
#include <cstdint>

#include "feature_file_gen.hpp"
#include "txt_events_gen.hpp"

namespace tesmar::gen {

// The value range line of the text file: the power spectrum's dB values stay within it.
constexpr int speechTextRange = 100;

// The events of `file` with the values of its stream at `streamIndex` (file order; not the signal window).
// A category that a file row cannot hold as a printable character is mapped: the age (a number of years)
// becomes the digit of its decade.
TxtFile speechTextEvents(const SpcFile& file, std::size_t streamIndex);

} // namespace tesmar::gen
