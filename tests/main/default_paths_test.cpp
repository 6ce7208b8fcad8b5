// The built-in paths, joined as texts: they must read exactly as the paths joined component by component,
// whatever the home folder ends in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/init_file/linux_defaults.hpp"
#include "platform/text1250.hpp"

namespace tesmar::mainwin {
namespace {

TEST(DefaultPaths, TheResultsFolderReadsAsThePathJoined) {
  const char* before = std::getenv("HOME");
  const std::string kept = before ? before : "";
  // A separator only after a folder that ends in a name; a home in UTF-8 shown in the program's code page.
  for (const char* home :
       {"/home/ann", "/home/ann/", "/", "//", "rel", ".", "/home/\xC5\xBC\xC3\xB3\xC5\x82w"}) {
    SCOPED_TRACE(home);
    setenv("HOME", home, 1);
    const std::filesystem::path joined = std::filesystem::path(home) / "Tesmar" / "Results";
    EXPECT_EQ(resultsDir(), joined);
    EXPECT_EQ(resultsDir().native(), joined.native());
    EXPECT_EQ(resultsFolderText(), textOf(joined) + '/');
  }
  if (before)
    setenv("HOME", kept.c_str(), 1);
  else
    unsetenv("HOME");
}

} // namespace
} // namespace tesmar::mainwin
