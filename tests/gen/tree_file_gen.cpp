/*
 * Builds the lines of a tree file from a plain description, and alters them by named changes.
 * treeFileLines writes a header of 33 lines, then blocks opened by marker lines, then the nodes
 * and, if given, the leaf sets. The entries of treeChanges edit such lines in place, finding
 * header lines by number and later ones by marker text and distance, so the layout and the edits
 * must change together. treeChanged applies one entry to its own list, and writeLines puts lines
 * on disk.
 */
#include "tree_file_gen.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tesmar::gen {
namespace {

// Fills with blanks on the left up to width; a longer number is kept whole and moves what follows
// it.
std::string padded(long long v, int width) {
  std::string s = std::to_string(v);
  return std::string(s.size() < std::size_t(width) ? std::size_t(width) - s.size() : 0, ' ') + s;
}

// Bit b of word i stands for the character 64 i + b.
std::string setWordsLine(const std::string& values, int k) {
  // 'a' is 97, so it sets bit 33 of word 1. The loop reads unsigned characters because a negative
  // one would give no valid index.
  unsigned long long w[4] = {};
  for (unsigned char c : values)
    w[c / 64] |= 1ull << (c % 64);
  std::string line;
  // Words are printed as signed numbers: character 127 sets bit 63 of word 1, which comes out as
  // -9223372036854775808.
  for (unsigned long long word : w)
    line += std::to_string(static_cast<long long>(word)) + " ";
  return line + "cath" + std::to_string(k);
}

template <class T> std::string listLine(const std::vector<T>& values) {
  std::string line;
  for (const T& v : values)
    line += std::to_string(v) + " ";
  return line;
}

// Turns an index past the end into an exception that names the line, counted from 1. The reference
// points into the vector, so it must not be used after lines are inserted.
std::string& at(std::vector<std::string>& lines, std::size_t i) {
  if (i >= lines.size())
    throw std::invalid_argument("the tree file has no line " + std::to_string(i + 1));
  return lines[i];
}

// Header line n (1..33).
std::string& headerLine(std::vector<std::string>& lines, int n) {
  return at(lines, std::size_t(n - 1));
}

// The line after a marker line.
std::string& afterMarker(std::vector<std::string>& lines, const std::string& marker, std::size_t offset = 1) {
  // lineIndex gives the size of the list for a missing marker, and the offset added to that makes
  // at throw.
  return at(lines, lineIndex(lines, marker) + offset);
}

// Line n with its first word replaced.
void firstWord(std::vector<std::string>& lines, int n, const std::string& word) {
  // Leading blanks and the rest of the line stay: "    4     2" with the word 40000 becomes "
  // 40000     2". A line of blanks alone gets the word at its end.
  std::string& line = headerLine(lines, n);
  const std::size_t start = line.find_first_not_of(' ');
  const std::size_t end = line.find(' ', start);
  line = line.substr(0, start) + word + (end == std::string::npos ? "" : line.substr(end));
}

// Reading stops at the first word that is no number, so a card line such as "3  Exclude set card"
// gives just 3.
std::vector<long long> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<long long> v;
  for (long long x; in >> x;)
    v.push_back(x);
  return v;
}

// Every exclude-set byte 255, with the card that counts them.
void fullExcludeSet(std::vector<std::string>& lines) {
  std::string& bytes = afterMarker(lines, "Exclude set:", 2);
  // Counted before the line is cleared, as the new line holds as many bytes as the old; 3 bytes
  // make a card of 24.
  const std::size_t n = numbers(bytes).size();
  bytes.clear();
  for (std::size_t i = 0; i < n; ++i)
    bytes += " 255";
  afterMarker(lines, "Exclude set:") = std::to_string(8 * n) + "  Exclude set card";
}

} // namespace

std::string pathSpellingATree(const std::string& nc, const std::string& featureSet, std::size_t components,
                              bool wholeHeader) {
  // Lines 2..33, or 2..16.
  std::vector<std::string> l;
  if (wholeHeader) {
    l = {"/w", "i", "r", "0", "0", "s", "0 0 0", nc, "0 0 0 0", "c", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0",
         featureSet, "0 0 0 0 0 0", "0 0"};
    l.insert(l.end(), 5, "0");
    l.push_back("0 0");
    l.insert(l.end(), 9, "0");
  } else {
    l.assign(15, "");
    l[0] = "/w";
    l[7] = nc;
    l[14] = featureSet;
  }
  l.push_back("Quantization tree");
  for (int node = 0; node <= 2; ++node) {
    l.push_back(padded(node, 5) + " node nbr");
    l.push_back("0");
    l.push_back("Centroid:");
    for (std::size_t c = 1; c <= components; ++c)
      l.push_back(std::to_string(100 * node + int(c)));
  }
  // l starts with "/w", so path is empty for the first line only, and the blank lines of the short
  // form still get their breaks.
  std::string path;
  for (const std::string& line : l)
    path += (path.empty() ? "" : "\n") + line;
  return path;
}

// 2.5 becomes " 2.50000000000000E+0000": 14 decimals, an exponent of at least four digits and a
// blank where a minus would stand. x must be finite, since the text of an infinity or a NaN has no
// E and makes stoi throw.
std::string treeReal(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14LE", x); // d.ddddddddddddddE+dd
  std::string s = buf;
  const std::size_t e = s.find('E');
  const std::string mantissa = s.substr(0, e);
  const int exponent = std::stoi(s.substr(e + 1));
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%04d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return (x < 0 ? "" : " ") + mantissa + exp;
}

std::vector<std::string> treeFileLines(const TreeFileText& t) {
  // A negative value asks for a derived one: 7 nodes give the heap top 6 and 3 groups. Values from
  // 0 up are written as given, even when they disagree with the nodes.
  const int heapTop = t.heapTop >= 0 ? t.heapTop : int(t.nodes.size()) - 1;
  const int groups = t.centroidsNb >= 0 ? t.centroidsNb : int(t.nodes.size()) / 2;
  std::vector<std::string> l;
  l.push_back(std::to_string(t.method) + " Sets dividing method: 0 - \"CART\", 1 - \"Centroids\"");
  l.push_back(t.waveFileDir);
  l.push_back(t.inpFileDir);
  l.push_back(t.reportFileDir);
  l.push_back(std::to_string(t.readEventNbr) +
              " of data vectors which were read from the teaching events file");
  l.push_back(std::to_string(t.wholeEventNbr) + " wholeEventNbr");
  l.push_back("0 One stream data from the text file - analysed feature, radiogroup \"X, Choosen stream\" "
              "item index and "
              "the item's name");
  // While the heap top has at most five digits, the groups take the characters 6 to 10, counted
  // from 0; the change "groups-beyond-node-links" overwrites just these.
  l.push_back(padded(heapTop, 5) + " " + padded(groups, 5) + " " + padded(t.lifterTreshold, 5) +
              " - heap size, centroids number, lifter treshold ");
  l.push_back(std::to_string(t.nc) + " -  number of considered components (nc)");
  l.push_back(std::to_string(t.fftWidth) + " " + std::to_string(t.winShape) + " " +
              std::to_string(t.f0Count) + " " + std::to_string(t.f0WinShape) +
              " wave FFT windows width, wave FFT windows shape (\"Hamming\"), F0 FFT windows width, F0 FFT "
              "windows shape (\"Hamming\")");
  l.push_back(" coded cathegories sets values (in the MegaSet format):");
  for (int k = 1; k <= 4; ++k)
    l.push_back(setWordsLine(t.cathValues[std::size_t(k - 1)], k));
  l.push_back(t.featureSet);
  std::string states;
  for (int s : t.classification)
    states += padded(s, 6) + " ";
  l.push_back(states + "No, Cath. 1-4; Degressive isolation  treshold of set cardinals");
  l.push_back(padded(t.deconvolution, 6) + " " + padded(t.standardise, 6) +
              "  Remove Time Constant Contribution (deconvolution); Standardise events; ");
  l.push_back(padded(t.averagingManner, 6) + " Averaging manner");
  l.push_back(treeReal(t.averagingTime) + " Averaging time [ms]");
  l.push_back(padded(t.nbrOfFrames, 6) + " Number of averaged  points");
  l.push_back(treeReal(t.frameStep) + " Frame step [ms]");
  l.push_back(padded(t.rate, 6) + " Wave signal sampling rate [Hz]");
  l.push_back(std::to_string(t.rareEventNbr1) + " " + std::to_string(t.rareEventNbr2) +
              " rareEventNbr1, rareEventNbr2");
  const char* captions[] = {"Distortion measure",
                            "Sets dividing method",
                            "Kind of set choice criteria",
                            "Kind of features choice criterion",
                            "Classifier for set choice",
                            "Classifier for features choice",
                            "Training",
                            "Training"};
  for (std::size_t g = 0; g < 8; ++g)
    l.push_back(padded(g == 1 ? t.method : t.radioItems[g], 6) + " " + captions[g]);
  l.push_back(padded(t.cartLike, 6) + " Cart-like");

  l.push_back("Leaves nodes addresses:");
  std::string leaves;
  for (int n : t.leafNodes)
    leaves += " " + std::to_string(n);
  l.push_back(leaves);
  l.push_back("Exclude set:");
  l.push_back(std::to_string(t.excludeSetCard) + "  Exclude set card");
  // With a card of 0 the bytes are left out but their line is still written, empty, so the offset
  // of 2 from the marker holds.
  std::string bytes;
  if (t.excludeSetCard > 0)
    for (int b : t.excludeBytes)
      bytes += " " + std::to_string(b);
  l.push_back(bytes);
  l.push_back("Classification variable names (4 pieces):");
  for (const std::string& name : t.names)
    l.push_back(name);
  std::string counts;
  for (const std::string& v : t.cathValues)
    counts += std::to_string(v.size()) + " ";
  l.push_back(counts + "numbers of cathegory values ");
  l.push_back("Cathegory hash tables:");
  for (std::size_t k = 0; k < 4; ++k) {
    l.push_back(t.names[k] + " codes list:");
    std::string codes = "? ";
    for (char c : t.cathValues[k])
      codes += std::string(1, c) + " ";
    l.push_back(codes);
  }
  l.push_back("Out and standardise check boxes states codes");
  l.push_back(std::to_string(t.normCode) + " " + std::to_string(t.outCode));
  l.push_back("Rigid and weak identity conditions lists for output streams in analysed teaching data sample");
  l.push_back("Rigid identity conditions list :");
  l.push_back(listLine(t.rigid));
  l.push_back("Weak identity conditions list :");
  l.push_back(listLine(t.weak));
  l.push_back("Quantization tree");
  // The number written is the index in nodes, so reordering the vector renumbers the nodes but
  // leaves the links stored in them as they were.
  for (std::size_t i = 0; i < t.nodes.size(); ++i) {
    const TreeNodeText& n = t.nodes[i];
    l.push_back(padded(long(i), 5) + " node nbr; next row: son, brother, leafIdx, " + t.names[0] + ", " +
                t.names[1] + ", " + t.names[2] + ", " + t.names[3] + " OptComponentNbr, fission distance");
    std::string links =
        " " + std::to_string(n.son) + " " + std::to_string(n.brother) + " " + std::to_string(n.leafIdx);
    for (int m : n.maxCaths)
      links += " " + std::to_string(m);
    l.push_back(links + " " + std::to_string(n.optComponentNbr) + " " + treeReal(n.fissionDistance));
    l.push_back("Centroid:");
    for (long double c : n.centroid)
      l.push_back(" " + treeReal(c));
  }
  if (!t.leafSets.empty()) {
    l.push_back("Leaf Node Sets -----------------------------------------");
    // The shorter of the two lists ends the loop, so a leaf without a set gets no line.
    for (std::size_t i = 0; i < t.leafNodes.size() && i < t.leafSets.size(); ++i) {
      l.push_back("node nbr=" + std::to_string(t.leafNodes[i]));
      for (std::uint32_t e : t.leafSets[i])
        l.push_back(std::to_string(e));
    }
  }
  return l;
}

// Matches whole lines only and gives the first match, or the size of the list when there is none.
std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != text)
    ++i;
  return i;
}

// Binary mode keeps lineEnd as given, on Windows too, and the last line gets one as well. A file
// that could not be opened is noticed after the loop, since writes to a failed stream do nothing.
void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                std::string_view lineEnd) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines)
    out << line << lineEnd;
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

// Each entry pairs a name and a description with a function that edits the lines in place. The
// edits expect the layout of treeFileLines, and some also need exclude-set bytes to work on.
std::vector<TreeChange> treeChanges() {
  using L = std::vector<std::string>;
  return {
      {"empty", "no line at all", [](L& l) { l.clear(); }},
      {"header-cut", "the file ends after line 20", [](L& l) { l.resize(20); }},
      {"blank-line-in-header", "an empty line after line 10 moves every later header line down",
       [](L& l) { l.insert(l.begin() + 10, ""); }},
      {"method-not-a-number", "line 1 begins with a word", [](L& l) { firstWord(l, 1, "Centroids"); }},
      {"method-out-of-range", "line 1 names the dividing method 2", [](L& l) { firstWord(l, 1, "2"); }},
      {"events-negative", "line 5 gives -1 events", [](L& l) { firstWord(l, 5, "-1"); }},
      {"events-beyond-32-bits", "line 5 gives 4294967296 events",
       [](L& l) { firstWord(l, 5, "4294967296"); }},
      {"groups-beyond-node-links", "line 8 gives 8192 groups, whose nodes need numbers beyond 32767",
       [](L& l) { headerLine(l, 8).replace(6, 5, " 8192"); }},
      {"heap-beyond-node-links", "line 8 gives the heap top 40000", [](L& l) { firstWord(l, 8, "40000"); }},
      {"line-8-short", "line 8 gives two numbers", [](L& l) { headerLine(l, 8) = "    4     2"; }},
      {"nc-negative", "line 9 gives nc = -1", [](L& l) { firstWord(l, 9, "-1"); }},
      {"nc-beyond-vectors", "line 9 gives nc = 60000", [](L& l) { firstWord(l, 9, "60000"); }},
      {"shape-out-of-range", "line 10 gives the window shape 8",
       [](L& l) {
         // Reading stops at the caption and leaves the four numbers; only the second is replaced,
         // so "512 0 1024 0" becomes "512 8 1024 0".
         std::vector<long long> n = numbers(headerLine(l, 10));
         headerLine(l, 10) = std::to_string(n.at(0)) + " 8 " + std::to_string(n.at(2)) + " " +
                             std::to_string(n.at(3)) + " wave FFT windows width";
       }},
      {"set-word-not-a-number", "line 12 holds a word among its four numbers",
       [](L& l) { headerLine(l, 12) = "0 x 0 0 cath1"; }},
      {"set-word-beyond-64-bits", "line 13 holds 9223372036854775808",
       [](L& l) { headerLine(l, 13) = "9223372036854775808 0 0 0 cath2"; }},
      {"feature-set-double-comma", "line 16 reads [0,,1]", [](L& l) { headerLine(l, 16) = "[0,,1]"; }},
      {"feature-set-absurd", "line 16 reads [0..2000000000]",
       [](L& l) { headerLine(l, 16) = "[0..2000000000]"; }},
      {"state-2", "line 17 gives the state 2 to \"&No\"", [](L& l) { firstWord(l, 17, "2"); }},
      {"line-18-short", "line 18 holds one state", [](L& l) { headerLine(l, 18) = "     0"; }},
      {"averaging-time-word", "line 20 begins with a word", [](L& l) { firstWord(l, 20, "Averaging"); }},
      {"frame-step-beyond-reals", "line 22 gives 1.0E+9999", [](L& l) { firstWord(l, 22, "1.0E+9999"); }},
      {"frame-step-nan", "line 22 gives Nan", [](L& l) { firstWord(l, 22, "Nan"); }},
      {"rate-real", "line 23 gives the rate 16000.5", [](L& l) { firstWord(l, 23, "16000.5"); }},
      {"criterion-out-of-range", "line 27 gives the set choice criterion 3",
       [](L& l) { firstWord(l, 27, "3"); }},
      {"cart-like-7", "line 33 gives the state 7 to \"Cart-like\"", [](L& l) { firstWord(l, 33, "7"); }},
      {"no-exclude-marker", "the line \"Exclude set:\" is written otherwise",
       [](L& l) { at(l, lineIndex(l, "Exclude set:")) = "Exclude set"; }},
      {"exclude-card-0", "the exclude set's card is 0 and its line empty",
       [](L& l) {
         afterMarker(l, "Exclude set:") = "0  Exclude set card";
         afterMarker(l, "Exclude set:", 2).clear();
       }},
      {"exclude-card-word", "the exclude set's card is a word",
       [](L& l) { afterMarker(l, "Exclude set:") = "many  Exclude set card"; }},
      {"exclude-bytes-missing", "the line of the exclude set's bytes is empty",
       [](L& l) { afterMarker(l, "Exclude set:", 2).clear(); }},
      {"exclude-byte-256", "an exclude-set byte of 256",
       [](L& l) { afterMarker(l, "Exclude set:", 2).insert(0, " 256"); }},
      {"exclude-bytes-cut", "the last byte of the exclude set is missing",
       [](L& l) {
         // The bytes line starts with a blank, so cutting at the last blank drops one whole byte:
         // " 7 0 32" becomes " 7 0". An empty line has no blank and makes erase throw.
         std::string& bytes = afterMarker(l, "Exclude set:", 2);
         bytes.erase(bytes.rfind(' '));
       }},
      {"exclude-bytes-on-two-lines", "the exclude set's bytes run over two lines",
       [](L& l) {
         std::string& bytes = afterMarker(l, "Exclude set:", 2);
         const std::size_t cut = bytes.rfind(' ');
         // Copied and cut off before the insert, which may move the strings and leave the
         // reference dangling. Marker index + 3 puts the rest right below the bytes line: " 7 0",
         // then " 32".
         const std::string rest = bytes.substr(cut);
         bytes.erase(cut);
         l.insert(l.begin() + std::ptrdiff_t(lineIndex(l, "Exclude set:") + 3), rest);
       }},
      {"exclude-card-differs", "the card is one above the members of the set",
       [](L& l) {
         std::string& card = afterMarker(l, "Exclude set:");
         // The old number is read before the line is overwritten: "3  Exclude set card" turns into
         // 4 while the bytes stay as they are.
         card = std::to_string(numbers(card).at(0) + 1) + "  Exclude set card";
       }},
      {"exclude-huge-event-count", "line 5 gives 4294967295 events, but the set has its few bytes only",
       [](L& l) { firstWord(l, 5, "4294967295"); }},
      {"exclude-every-event", "every bit of the exclude set's bytes is set, and the card counts them",
       fullExcludeSet},
      {"other-input", "line 3 names another input file",
       [](L& l) { headerLine(l, 3) = "/elsewhere/other.txt"; }},
      {"fewer-events", "line 5 gives 1 event", [](L& l) { firstWord(l, 5, "1"); }},
  };
}

// The list comes by value, so a caller that passes a copy keeps its own lines whole and can start
// several changes from the same text.
std::vector<std::string> treeChanged(std::vector<std::string> lines, std::string_view name) {
  for (const TreeChange& c : treeChanges())
    if (c.name == name) {
      c.apply(lines);
      return lines;
    }
  throw std::invalid_argument("no tree file change named " + std::string(name));
}

} // namespace tesmar::gen
