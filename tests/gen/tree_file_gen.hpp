#pragma once
// A generator of quantization tree files: the 33 header lines of settings, the leaf list, the exclude set,
// the category names and codes and the tree with every node's centroid, as lines, so that a test can change
// any line before the file is written.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tesmar::gen {

struct TreeNodeText {
  int son = 0;
  int brother = 0;
  int leafIdx = 0;
  std::array<int, 4> maxCaths{};
  int optComponentNbr = 0;
  long double fissionDistance = 0;
  std::vector<long double> centroid; // one value per component of the feature set, ascending
};

struct TreeFileText {
  int method = 1;                    // the dividing method's item: 0 CART, 1 Centroids
  std::string featureSet = "[0..1]"; // line 16
  int nc = 1;
  std::array<std::string, 4> names{"phon", "person", "gender", "age"};
  std::vector<TreeNodeText> nodes;
};

// A real in the writer's default form: a blank or "-", one digit, ".", 14 digits, "E", the exponent's sign
// and 4 digits.
std::string treeReal(long double x);
// The lines of the file, without line ends.
std::vector<std::string> treeFileLines(const TreeFileText& tree);
// The index of the first line equal to text (lines.size() when there is none).
std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& text);
// Writes the lines with CR LF line ends.
void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace tesmar::gen
