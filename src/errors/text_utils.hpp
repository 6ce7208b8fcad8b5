#pragma once
// Small text utilities of every subsystem: right-aligned columns, removal of menu-accelerator marks, quoting,
// the 255-character short texts, and the call chain.
//
// The call chain records which procedures led to the current one: an event handler starts it with ">" and its
// name (a button handler adds "=" and its caption in double quotes), and every procedure that receives it
// appends ">" and its own name before it passes it on or quotes it in a message.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls.hpp"

namespace tesmar::errors {

// str with blanks in front until it is at least l characters long.
std::string equStr(std::string_view str, std::uint16_t l);

// s without accelerator marks: an "&" is dropped unless the character before it in s is also "&", so "&&"
// gives "&" and a single "&" vanishes.
std::string delAmpers(std::string_view s);

// x between two double-quote characters.
std::string Q(std::string_view x);

// The first 255 characters: the length of the program's short texts (paths, call chains held as short text).
constexpr std::size_t shortTextLength = 255;
std::string shortText(std::string_view s);

// A text from outside the program written inside a line of a file: a path or a category name. Such a text
// may hold any byte (a feature file's wave path and names do, and so may a file's name), but a line end inside
// it would end its line early and move every later line: each one becomes "?", as a character the file's code
// page cannot hold does. A text without line ends stands as it is.
std::string keptOnItsLine(std::string_view text);

// The start of a chain in a button's click handler: ">" + handler + "=" + the caption in double quotes.
std::string buttonChain(std::string_view handler, const Control& button);
// chain + ">" + name.
std::string callChainAdd(std::string_view chain, std::string_view name);
// The title of a save dialog: the chain, ">" and the dialog's purpose in double quotes.
std::string saveDialogTitle(std::string_view chain, std::string_view purpose);

} // namespace tesmar::errors
