#pragma once
// The collection table's file: opened with the report until the first run of the program run has ended,
// then kept open until the program ends. The collection file module writes it; the report quotes its path
// and never lets the two be one file.
#include <string>

#include "platform/text_file.hpp"

namespace tesmar::run {

struct CollectionState {
  TextWriter Table2CollectionFile;
  std::string Table2CollectionFileDir;
};

} // namespace tesmar::run
