#pragma once
// The program on the headless platform: its state made as main() makes it, started with its windows, over
// the platform's temporary program folder, with the user's home folder inside it.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main/init_file/init_file.hpp"
#include "main/state/program_context.hpp"
#include "main/program_start.hpp"
#include "support/file_text.hpp"
#include "platform/text_file.hpp"
#include "support/headless_test.hpp"

namespace tesmar::mainwin::testing {

using tesmar::testing::readFile;

class ProgramTest : public tesmar::testing::HeadlessTest {
protected:
  ProgramTest() { setenv("HOME", home().c_str(), 1); }

  std::filesystem::path home() const { return platform.programDir() / "home"; }
  std::filesystem::path initPath() const { return platform.programDir() / "TesmarInit.txt"; }
  std::string results() const { return (home() / "Tesmar" / "Results").string(); }

  // The first start of the program: no init file, so its message and the built-in options.
  void firstStart() {
    platform.dialogs().expect(DlgType::Plain, " does not exists.");
    startProgram(ctx);
  }

  void writeInitFile(const std::string& text) {
    TextWriter w;
    w.rewrite(initPath());
    w.write(text);
    w.close();
  }
  std::string initFileText() const { return readFile(initPath()); }

  std::filesystem::path reportPath() const { return platform.programDir() / "report.txt"; }
  std::filesystem::path collectionPath() const { return platform.programDir() / "collection.txt"; }
  // A report and a collection file open, as a session leaves them, each with a line not yet flushed.
  void openOutputFiles() {
    ctx.report.reportFileDir = reportPath().string();
    ctx.report.reportFile.rewrite(reportPath());
    ctx.report.reportFile.writeLine("step 1");
    ctx.collection.Table2CollectionFileDir = collectionPath().string();
    ctx.collection.Table2CollectionFile.rewrite(collectionPath());
    ctx.collection.Table2CollectionFile.writeLine("row 1");
  }


  ProgramContext ctx{platform};
  Tform1& f = ctx.form1;
};

// A test's name from the description of its case: letters and digits kept, anything else "_".
inline std::string caseName(std::string_view description) {
  std::string name;
  for (char ch : description)
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The text of a file given as lines, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines)
    text += l + "\r\n";
  return text;
}

// The lines of a CR LF text.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

} // namespace tesmar::mainwin::testing
