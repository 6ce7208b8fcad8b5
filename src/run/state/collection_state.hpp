#pragma once
// The collection table's file: opened with the report until the first run of the program run has ended,
// then kept open until the program ends. The collection file module writes it; the report quotes its path
// and never lets the two be one file.
#include <cstdint>
#include <string>

#include "platform/text_file.hpp"

namespace tesmar::run {

struct CollectionState {
  TextWriter Table2CollectionFile;
  std::string Table2CollectionFileDir;
  // The runs of this program run, counted from 1: 1 until the first run has ended. The file is opened only
  // while it is 1; a row's report number is one less. It stops at 255 (one byte, as the run colours read it).
  std::uint8_t perfCounter = 1;
};

} // namespace tesmar::run
