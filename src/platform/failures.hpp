#pragma once
// Run-time failures. Each derives from std::exception so that a handler's dispatcher can show it and go on;
// ending the program is ProgramHalt, which deliberately is not a std::exception.
#include <stdexcept>
#include <string>

namespace tesmar {

struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An index, a subrange assignment or a narrowing conversion out of range.
struct RangeError : RunError {
  RangeError() : RunError("Range check error") {}
  explicit RangeError(const std::string& what) : RunError(what) {}
};

// Integer arithmetic whose result does not fit its type.
struct OverflowError : RunError {
  OverflowError() : RunError("Integer overflow") {}
  explicit OverflowError(const std::string& what) : RunError(what) {}
};

// A text that is not the number it should be.
struct ConvertError : RunError {
  using RunError::RunError;
};

// A failed file operation.
struct InOutError : RunError {
  using RunError::RunError;
};

// A reservation that does not fit the memory budget.
struct OutOfMemory : RunError {
  OutOfMemory() : RunError("Out of memory") {}
  explicit OutOfMemory(const std::string& what) : RunError(what) {}
};

// Ends the program: main() catches it, flushes and closes the open output files and exits with the code.
struct ProgramHalt {
  int exitCode = 0;
};

} // namespace tesmar
