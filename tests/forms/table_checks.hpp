#pragma once
// Checks of a window's control table against lists written down by hand: which names exist with which kind,
// where they stand and what they read. Names in a list are separated by blanks.
#include <span>
#include <string_view>
#include <vector>

#include "platform/form.hpp"

namespace tesmar::testing {

std::vector<std::string_view> words(std::string_view list);

// Every name of the list is a control of the window, of the given kind.
struct NamesOfKind {
  ControlKind kind;
  std::string_view names;
};
void expectKinds(const Form& form, std::span<const NamesOfKind> expected);

// Every name of the list lies inside the container (at any depth), or directly in it.
struct Placed {
  std::string_view container; // "" for the window itself
  std::string_view names;
};
void expectInside(const Form& form, std::span<const Placed> expected);
void expectDirectlyIn(const Form& form, std::span<const Placed> expected);

// Captions (or an edit's text) as the program shows them; the expected texts are UTF-8.
struct Text {
  std::string_view name;
  std::string_view text;
};
void expectCaptions(const Form& form, std::span<const Text> expected);

// Items of radio groups, combo boxes and memos, separated by "\n".
void expectItems(const Form& form, std::span<const Text> expected);

// The control with this caption, or null.
const Control* findByCaption(const Form& form, std::string_view utf8Caption);

} // namespace tesmar::testing
