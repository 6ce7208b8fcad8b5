#pragma once
// Option paths: where an option control sits in the user interface, as messages quote it: the caption of the
// options menu item, "\", the caption of the option page that holds the control, "\", and the control's
// caption (for a radio group's item: the group's caption, "\" and the item's caption). Captions are read from
// the controls when the text is built and keep their "&" marks; most messages pass their whole text through
// delAmpers. The "\" is text, not a file path separator.
#include <filesystem>
#include <string>

#include "forms/form1.hpp"
#include "platform/platform.hpp"

namespace tesmar::errors {

// The caption of the main menu's third item ("&Options").
std::string optionsMenuCaption(const Tform1& form1);
// The caption of option page `page` of PageControl1 (0 "&Parameters" ... 6 "&Rare events").
std::string pageCaption(const Tform1& form1, int page);
// Captions joined by "\".
std::string joinPath(std::initializer_list<std::string_view> captions);

// The option path of a control on one of the option pages; RangeError for a control on no option page.
std::string optionPath(const Tform1& form1, const Control& control);
std::string optionPath(const Tform1& form1, const RadioGroup& radio, int item);

// The init file of last-used options, in the program's directory.
std::filesystem::path TesmarinitDir(const Platform& platform);

} // namespace tesmar::errors
