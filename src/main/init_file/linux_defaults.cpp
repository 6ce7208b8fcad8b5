#include "linux_defaults.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/text1250.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view programFileName = "tesmar";

std::filesystem::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
    return entry->pw_dir;
  return std::filesystem::temp_directory_path();
}

} // namespace

std::filesystem::path resultsDir() {
  return homeDir() / "Tesmar" / "Results";
}

std::string resultsFolderText() {
  return textOf(resultsDir()) + '/';
}

std::string defaultInputPattern(const Platform& platform) {
  return textOf(platform.programDir() / "samples" / "*.spc");
}

std::string programFileText(const Platform& platform) {
  return textOf(platform.programDir() / std::string(programFileName));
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
