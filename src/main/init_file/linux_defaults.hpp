#pragma once
// The built-in paths of the options on Linux: the run's outputs in ~/Tesmar/Results/, the default input as a
// pattern in the samples/ folder that comes with the program.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace tesmar::mainwin {

// The folder of the run's outputs: Tesmar/Results in the user's home folder.
std::filesystem::path resultsDir();
// That folder as the text an option holds, with the "/" that its files' names follow.
std::string resultsFolderText();
// The default input: every feature file of the program's samples/ folder.
std::string defaultInputPattern(const Platform& platform);
// The program file's path, shown as the program's location.
std::string programFileText(const Platform& platform);

// The extension of a path's file name with its dot ("" when the name has none), as the options compare it.
std::string fileExtension(std::string_view path);

} // namespace tesmar::mainwin
