#pragma once
// The whole text of a file the program wrote, read back byte for byte.
#include <filesystem>
#include <string>

#include "platform/text_file.hpp"

namespace tesmar::testing {

inline std::string readFile(const std::filesystem::path& path) {
  TextReader r;
  r.open(path);
  std::string text;
  for (int c; (c = r.get()) >= 0;)
    text += char(c);
  return text;
}

} // namespace tesmar::testing
