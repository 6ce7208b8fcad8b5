#pragma once
// The set-constructor text of a mega set, as the user types it into option fields and as the init file and
// the tree file store it: items separated by ",", each a number or two numbers joined by "..", as in
// [1..3,5,7..8].
#include <string>

#include "mega_sets.hpp"

namespace tesmar::sets {

// The text of a set: members ascending, runs as "a..b", "," between items, in brackets, no blanks; "[]" for
// the empty set.
std::string MegaSetConstructorReconstruction(const TarrSet& outSet);

// Reads a set-constructor text. s1 is cleaned in place (leading non-digits dropped, then every character
// other than a digit, "," or "." dropped, so that a blank between digits joins them) and a single dot between
// two numbers is repaired to "..". The result has capacity for the largest number written. A misplaced comma
// or dot shows its message and gives the empty set; a number above 2147483647 raises ConvertError.
TarrSet MegaSetConstructor(Dialogs& dialogs, std::string& s1);

} // namespace tesmar::sets
