#pragma once
// Golden files for the reports: texts compared byte for byte (CR LF and the code page included) with a file
// of the test folder's data/ (compiled in as TESMAR_TEST_DATA). With the environment variable
// TESMAR_REGENERATE_GOLDENS=1 the comparison writes the golden file from the text instead, and passes.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tesmar::run::testing {

// The whole file, as bytes; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

// The lines of a report's text, without their CR LF ends.
std::vector<std::string> reportLines(std::string_view text);
// n lines of the text (fewer where it ends), the first starting where `first` first occurs.
std::vector<std::string> linesFrom(std::string_view text, std::string_view first, std::size_t n);

// A readable account of where two texts differ: the first line that differs with its line number and the
// two lines before it, CR, LF and other control bytes shown as escapes, and both lengths.
std::string describeDifference(std::string_view expected, std::string_view actual);

::testing::AssertionResult matchesGoldenIn(const std::filesystem::path& dir, std::string_view actual,
                                           const std::string& name);

#ifdef TESMAR_TEST_DATA
// EXPECT_TRUE(matchesGolden(text, "report_cart.txt"))
inline ::testing::AssertionResult matchesGolden(std::string_view actual, const std::string& name) {
  return matchesGoldenIn(TESMAR_TEST_DATA, actual, name);
}
#endif

} // namespace tesmar::run::testing
