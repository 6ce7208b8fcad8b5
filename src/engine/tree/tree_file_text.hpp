#pragma once
// The text of a quantization tree file (.vqt), apart from any program state: the settings of its 33 header
// lines as a record, the lines the writer makes of them, the parser that reads them back and checks them, and
// the lines of a node block. The run writes and restores whole files with it; the first centroids of a
// Centroids run are read with the same parser.
//
// Numbers stand at the start of a line, separated by blanks; whatever follows them on the line (the captions
// of the options they come from) is a comment for the readers. Reals are written in the 23-character form of
// the text writer.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.hpp"
#include "sets/mega_sets.hpp"
#include "tree_types.hpp"

namespace tesmar::engine {

constexpr int treeHeaderLineCount = 33;
// Marker lines, compared whole.
constexpr std::string_view excludeSetMarker = "Exclude set:";
constexpr std::string_view treeMarker = "Quantization tree";
constexpr std::string_view centroidMarker = "Centroid:";

// Node numbers are 16-bit signed links and a run of K groups numbers its nodes up to 4K.
constexpr std::int32_t maxNodeNumber = 32767;
constexpr std::int32_t maxTreeGroups = maxNodeNumber / 4;
// Feature components are numbered in 16 bits.
constexpr std::uint32_t maxComponent = 65535;

// The settings of the header, in the order of its lines. Lines 7 and 11 hold nothing a reader takes.
struct TreeFileHeader {
  int method = 0;                    // 1: item of "Sets dividing method"
  std::string WaveFileDir;           // 2
  std::string inpFileDir;            // 3: the input file the tree was grown from
  std::string reportFileDir;         // 4
  std::uint32_t readEventNbr = 0;    // 5
  std::uint32_t wholeEventNbr = 0;   // 6
  std::uint32_t heapTop = 0;         // 8
  std::int32_t centroidsNb = 0;      // 8: K at the end of a run, step + 1 in a save after a step
  std::uint16_t lifterTreshold = 0;  // 8
  std::int32_t nc = 0;               // 9
  std::uint16_t FFTwindowsWidth = 0; // 10
  std::uint8_t pWinShape = 0;
  std::uint16_t F0Count = 0;
  std::uint8_t pF0WinShape = 0;
  std::array<TcharSet, cathVariables> cathSets{}; // 12-15
  sets::TarrSet featureMegaSet;                   // 16
  std::string featureSetText;                     // 16 as it stands in the file (set by the parser)
  // 17: "&No", "Cath. 1".."Cath. 4" and the degressive threshold (CheckBox1, 2, 3, 4, 28, 19).
  std::array<bool, 6> classification{};
  bool deconvolution = false;                        // 18: CheckBox30
  bool standardise = false;                          // 18: CheckBox39
  int averagingManner = 0;                           // 19: ComboBox1
  float AveragingTime = 0;                           // 20
  std::int32_t NbrOfFrames = 0;                      // 21
  double FrameStep = 0;                              // 22
  std::int32_t rate = 0;                             // 23
  std::int32_t rareEventNbr1 = 0, rareEventNbr2 = 0; // 24
  // 25-32: RadioGroup4, RadioGroup12, RadioGroup22, RadioGroup23, RadioGroup24, RadioGroup25, RadioGroup26,
  // RadioGroup27.
  std::array<int, 8> radioItems{};
  bool cartLike = false; // 33: CheckBox42
};

// The comments of the header lines: the captions of the options, which the writer copies as they stand.
struct TreeHeaderTexts {
  std::string methodCaption;                  // 1
  std::array<std::string, 2> methodItems;     // 1
  int streamItem = -1;                        // 7: the chosen stream's item, and its text
  std::string streamName;                     // 7
  std::string streamCaption;                  // 7
  std::string winShapeName, f0WinShapeName;   // 10
  std::string classificationCaptions;         // 17
  std::string deconvolutionCaption;           // 18
  std::string standardiseCaption;             // 18
  std::array<std::string, 5> averagingLabels; // 19-23
  std::array<std::string, 8> radioCaptions;   // 25-32
  std::string cartLikeCaption;                // 33
};

// The 33 header lines, without line ends: a text of a path or a name on a line holds a line end as
// errors::keptOnItsLine writes it.
std::vector<std::string> treeHeaderLines(const TreeFileHeader& h, const TreeHeaderTexts& t);

// What is wrong with a header: its line (1..33) and what the line should hold or what it gives.
struct LineFault {
  int line = 0;
  std::string what;
};

// Reads header line `line` (1..33) into h, checking that each number is one and fits its setting. Lines
// 7 and 11 are not read. The set text of line 16 is parsed without showing its message. Returns the fault.
std::optional<std::string> parseTreeHeaderLine(int line, std::string_view text, TreeFileHeader& h);

struct ParsedTreeHeader {
  TreeFileHeader header;
  std::optional<LineFault> fault; // the first line that could not be read; the header is then incomplete
};
// Reads the header from lines 1..33 of a file; fewer lines are a fault of the first line missing.
ParsedTreeHeader parseTreeHeader(std::span<const std::string> lines);
// Header lines 1..33 of an open file, or as many as it has.
std::vector<std::string> readTreeHeaderLines(TextReader& file);

// What the program can take: the components of its events and the items of the option groups the header
// restores.
struct TreeHeaderLimits {
  // The highest component of the events read: vectorsSize for a feature file, vectorsSize - 1 for a text
  // events file, whose rows hold vectorsSize components.
  std::int32_t highestComponent = 0;
  int methodItems = 0;             // "Sets dividing method"
  int winShapeItems = 0;           // the window-shape groups of both windows
  int f0WinShapeItems = 0;         // the F0 window-shape groups of both windows
  int averagingItems = 0;          // "Averaging manner"
  std::array<int, 8> radioItems{}; // the groups of lines 25-32
};
// The first setting of a read header that the program cannot take.
std::optional<LineFault> checkTreeHeader(const TreeFileHeader& h, const TreeHeaderLimits& limits);

// A node block: its heading, its links and values, the marker and one line per component in use. Each line
// is made in `line`, which it replaces: a writer makes every line of its nodes in one buffer.
void nodeHeadingLine(std::string& line, std::uint32_t node,
                     const std::array<std::string, cathVariables>& names);
void nodeLinksLine(std::string& line, const Tnode& node, const TnodeProps& props);
void centroidLine(std::string& line, long double x);
// The line is the heading of node `node`.
bool isNodeHeading(std::string_view line, std::uint32_t node);
// The one real of a centroid line; nothing for a line that holds anything else. The words the writer uses
// for values that are not numbers ("Nan", "+Inf") are no reals.
std::optional<long double> parseCentroidLine(std::string_view line);

// The 64-bit words of a value set (bit b of word i stands for the character 64 i + b), and back.
std::array<std::int64_t, 4> setWords(const TcharSet& s);
TcharSet setOfWords(const std::array<std::int64_t, 4>& words);

} // namespace tesmar::engine
