#pragma once
// The tree file's own state.
#include <cstdint>

namespace tesmar::run {

struct TreeFileState {
  // False from the start of a run until a tree file has been written completely; File > Exit asks before it
  // ends the program with an unsaved tree.
  bool treeSaved = false;
  // Carried by every tree file and restored from it; nothing else reads it.
  std::uint16_t lifterTreshold = 0;
};

} // namespace tesmar::run
