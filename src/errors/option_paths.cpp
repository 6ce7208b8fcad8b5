/*
 * Builds the caption paths that messages quote by reading the live controls: the page comes from
 * walking up a control's parents, and the captions are then joined into one text.
 */
#include "option_paths.hpp"

#include "platform/checked.hpp"

namespace tesmar::errors {
namespace {

const TabSheet& pageOf(const Tform1& form1, const Control& control) {
  // The walk starts at the control itself, so a tab sheet of PageControl1 is its own page. A tab
  // sheet of another page control is passed over and the walk goes on above it.
  for (const Control* c = &control; c; c = c->parent())
    if (c->kind() == ControlKind::TabSheet && c->parent() == &form1.PageControl1)
      return static_cast<const TabSheet&>(*c);
  throw RangeError("control " + control.name() + " lies on no option page");
}

} // namespace

std::string optionsMenuCaption(const Tform1& form1) {
  return at(form1.MainMenu1.children(), 2)->Caption();
}

std::string pageCaption(const Tform1& form1, int page) {
  auto pages = form1.PageControl1.pages();
  return at(pages, page)->Caption();
}

std::string joinPath(std::initializer_list<std::string_view> captions) {
  std::string out;
  // A flag, not an empty out, decides on the separator, so an empty first caption still counts: ""
  // and "a" give "\a".
  bool first = true;
  for (std::string_view c : captions) {
    if (!first)
      out += '\\';
    out += c;
    first = false;
  }
  return out;
}

std::string optionPath(const Tform1& form1, const Control& control) {
  return joinPath({optionsMenuCaption(form1), pageOf(form1, control).Caption(), control.Caption()});
}

std::string optionPath(const Tform1& form1, const RadioGroup& radio, int item) {
  return joinPath(
      {optionsMenuCaption(form1), pageOf(form1, radio).Caption(), radio.Caption(), at(radio.Items(), item)});
}

std::filesystem::path TesmarinitDir(const Platform& platform) {
  return platform.programDir() / "TesmarInit.txt";
}

} // namespace tesmar::errors
