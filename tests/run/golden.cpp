/*
 * Cuts report texts into lines and compares whole texts with files kept on disk. The verdict is
 * plain equality of bytes; cutting into lines serves only to explain a mismatch or to pick out
 * part of a report. An environment switch turns the same comparison into a writer, and it is
 * tested before the file is looked for, so a golden that does not exist yet can be made. Files are
 * opened in binary mode, since translated line ends would hide or create differences in CR LF.
 */
#include "golden.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tesmar::run::testing {
namespace {

bool regenerating() {
  const char* v = std::getenv("TESMAR_REGENERATE_GOLDENS");
  return v && std::string_view(v) == "1";
}

// Lines ended by LF, each keeping its line end.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // One past the LF, so two lines that differ only in CR LF against LF still count as different.
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string visible(std::string_view line) {
  std::string s;
  for (unsigned char c : line) {
    if (c == '\r')
      s += "\\r";
    else if (c == '\n')
      s += "\\n";
    else if (c == '\t')
      s += "\\t";
    else if (c < 32 || c == 127) {
      // c is unsigned, so code page bytes from 128 up stay out of this branch and pass unchanged;
      // byte 1 becomes \x01.
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      s += b;
    } else
      s += char(c);
  }
  return s;
}

} // namespace

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> reportLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos)
      end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // After a last line without CR LF this lands 2 past the size and ends the loop. A text that
    // does end in CR LF yields no extra empty line.
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> linesFrom(std::string_view text, std::string_view first, std::size_t n) {
  const std::size_t at = text.find(first);
  if (at == std::string_view::npos)
    return {};
  std::vector<std::string> lines = reportLines(text.substr(at));
  // The min stops resize from padding a short text with empty lines.
  lines.resize(std::min(lines.size(), n));
  return lines;
}

std::string describeDifference(std::string_view expected, std::string_view actual) {
  const std::vector<std::string_view> e = linesOf(expected);
  const std::vector<std::string_view> a = linesOf(actual);
  std::size_t i = 0;
  while (i < e.size() && i < a.size() && e[i] == a[i])
    ++i;
  std::ostringstream out;
  out << "expected " << expected.size() << " bytes in " << e.size() << " lines, got " << actual.size()
      << " bytes in " << a.size() << " lines; first difference at line " << i + 1 << ":\n";
  for (std::size_t j = i >= 2 ? i - 2 : 0; j < i; ++j)
    out << "    " << j + 1 << "  " << visible(e[j]) << "\n";
  out << "  - " << i + 1 << "  " << (i < e.size() ? visible(e[i]) : "(end of the file)") << "\n";
  out << "  + " << i + 1 << "  " << (i < a.size() ? visible(a[i]) : "(end of the text)") << "\n";
  return out.str();
}

::testing::AssertionResult matchesGoldenIn(const std::filesystem::path& dir, std::string_view actual,
                                           const std::string& name) {
  const std::filesystem::path path = dir / name;
  if (regenerating()) {
    std::ofstream(path, std::ios::binary).write(actual.data(), std::streamsize(actual.size()));
    return ::testing::AssertionSuccess() << "regenerated " << path;
  }
  if (!std::filesystem::exists(path))
    return ::testing::AssertionFailure()
           << "golden file " << path << " is missing; run with TESMAR_REGENERATE_GOLDENS=1 to write it";
  const std::string expected = readBytes(path);
  if (expected == actual)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "differs from the golden file " << path << "\n"
         << describeDifference(expected, actual) << "(TESMAR_REGENERATE_GOLDENS=1 rewrites the golden files)";
}

} // namespace tesmar::run::testing
