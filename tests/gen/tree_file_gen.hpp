#pragma once
// A generator of quantization tree files: the 33 header lines of settings, the leaf list, the exclude set,
// the category names and codes, the check-box codes and identity lists, the tree with every node's centroid
// and the optional leaf sets, as lines, so that a test can change any line before the file is written. The
// named changes make the malformed files every reader must survive; they apply to the lines of any tree
// file, a described one or one the program wrote from a grown tree.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

// A tree file of a text-input run: every header value is a valid setting of the main window as it starts
// (the defaults describe a Centroids run of 100 events over the components [0..1]).
struct TreeFileText {
  int method = 1; // the dividing method's item (lines 1 and 26): 0 CART, 1 Centroids
  std::string waveFileDir = "/home/user/wave";
  std::string inpFileDir = "/home/user/events.txt";
  std::string reportFileDir = "/home/user/Tesmar/Results/report1.txt";
  std::uint32_t readEventNbr = 100;
  std::uint32_t wholeEventNbr = 100;
  int heapTop = -1;     // -1: the last node
  int centroidsNb = -1; // -1: one group fewer than the leaves of the nodes
  int lifterTreshold = 0;
  int nc = 1;
  int fftWidth = 3, winShape = 0, f0Count = 0, f0WinShape = 0;
  std::array<std::string, 4> cathValues{"ab", "ab", "ab", "ab"}; // lines 12-15 and the code lists
  std::string featureSet = "[0..1]";                             // line 16
  std::array<int, 6> classification{0, 1, 1, 1, 1, 1};           // line 17
  int deconvolution = 0, standardise = 0;                        // line 18
  int averagingManner = 0;                                       // line 19
  long double averagingTime = 100;                               // line 20
  int nbrOfFrames = 10;                                          // line 21
  long double frameStep = 1;                                     // line 22
  int rate = 16000;                                              // line 23
  int rareEventNbr1 = 2, rareEventNbr2 = 2;                      // line 24
  // Lines 25-32 (RadioGroup4, 12, 22, 23, 24, 25, 26, 27); line 26 is written from `method`.
  std::array<int, 8> radioItems{1, 1, 0, -1, -1, -1, 0, -1};
  int cartLike = 0; // line 33
  std::vector<int> leafNodes{1, 2};
  std::uint32_t excludeSetCard = 0;
  std::vector<int> excludeBytes; // written when the card is above 0
  std::array<std::string, 4> names{"phon", "person", "gender", "age"};
  int normCode = 0, outCode = 0;
  std::vector<int> rigid, weak; // the identity lists, one entry per stream of a feature file
  std::vector<TreeNodeText> nodes;
  std::vector<std::vector<std::uint32_t>> leafSets; // per entry of leafNodes when not empty
};

// A real in the writer's default form: a blank or "-", one digit, ".", 14 digits, "E", the exponent's sign
// and 4 digits.
std::string treeReal(long double x);
// The lines of the file, without line ends.
std::vector<std::string> treeFileLines(const TreeFileText& tree);
// The index of the first line equal to text (lines.size() when there is none).
std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& text);
// Writes the lines, each ended by lineEnd.
void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                std::string_view lineEnd = "\r\n");

// A path whose line ends, were they written as they stand on header line 2, would make the lines after it:
// header lines 2..33 that every reader of the header takes (wholeHeader) or only line 9 (nc) and line 16
// (featureSet) with empty lines between, then a "Quantization tree" of its own, whose node n holds the
// centroid 100 n + 1, 100 n + 2, ... over `components` components. At most 255 bytes, as a feature file's
// wave path, for up to 3 components.
std::string pathSpellingATree(const std::string& nc, const std::string& featureSet, std::size_t components,
                              bool wholeHeader);

// A named change of a valid tree file's lines.
struct TreeChange {
  std::string_view name;
  std::string_view description;
  std::function<void(std::vector<std::string>&)> apply;
};
// Every named change. The exclude-set changes expect a file with a set of at least one member.
std::vector<TreeChange> treeChanges();
// The lines after the named change (std::invalid_argument for an unknown name).
std::vector<std::string> treeChanged(std::vector<std::string> lines, std::string_view name);

} // namespace tesmar::gen
