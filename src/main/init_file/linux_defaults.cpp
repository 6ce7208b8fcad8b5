#include "linux_defaults.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/text1250.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view programFileName = "tesmar";

std::string homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
    return entry->pw_dir;
  return std::filesystem::temp_directory_path().native();
}

// The text of the path `folder / name` for a relative name, joined as the path joins them (a "/" after a
// folder that ends in a name) but without parsing either into its components: the defaults are made at every
// start and after a failed init file, and a path was an allocation for each of its components.
std::string joined(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder += name;
}

std::string resultsPath() {
  return joined(joined(homeDir(), "Tesmar"), "Results");
}

} // namespace

std::filesystem::path resultsDir() {
  return resultsPath();
}

std::string resultsFolderText() {
  return fromUtf8(resultsPath()) + '/';
}

std::string defaultInputPattern(const Platform& platform) {
  return fromUtf8(joined(joined(platform.programDir().native(), "samples"), "*.spc"));
}

std::string programFileText(const Platform& platform) {
  return fromUtf8(joined(platform.programDir().native(), programFileName));
}

std::string fileExtension(std::string_view path) {
  std::size_t name = path.find_last_of('/');
  name = name == std::string_view::npos ? 0 : name + 1;
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot < name)
    return {};
  return std::string(path.substr(dot));
}

} // namespace tesmar::mainwin
