#include "tree_file_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "errors/text_utils.hpp"
#include "platform/dialogs.hpp"
#include "platform/number_forms.hpp"
#include "sets/set_text.hpp"

namespace tesmar::engine {
namespace {

using errors::Q;

// A line that does not hold what it should; `holds` says what that is.
struct Unreadable {
  std::string holds;
};

// The numbers at the start of a line, each read as its setting reads it. The words are kept in place, and the
// text of what the line should hold is copied only when it does not hold it: both readers of a tree file's
// header take its 33 lines.
class LineNumbers {
public:
  static constexpr std::size_t maxCount = 6;

  // Bytes up to 32 separate the words, as in the number reads. A word the line lacks is empty, which no read
  // of a number takes.
  LineNumbers(std::string_view text, std::size_t count, std::string_view holds) : holds_(holds) {
    std::size_t i = 0;
    for (std::size_t w = 0; w < std::min(count, maxCount); ++w) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32)
        ++i;
      const std::size_t start = i;
      while (i < text.size() && static_cast<unsigned char>(text[i]) > 32)
        ++i;
      words_[w] = text.substr(start, i - start);
    }
  }

  std::int64_t integer(std::size_t i, std::int64_t lo, std::int64_t hi) const {
    const std::optional<std::int64_t> v = tryStrToInt64(words_[i]);
    if (!v || *v < lo || *v > hi)
      throw Unreadable{std::string(holds_)};
    return *v;
  }
  bool state(std::size_t i) const { return integer(i, 0, 1) == 1; }
  long double real(std::size_t i, long double largest) const {
    const std::optional<long double> v = parseReal(words_[i]);
    if (!v || !(std::fabs(*v) <= largest))
      throw Unreadable{std::string(holds_)};
    return *v;
  }

  // A real as the writer writes it: a sign, then a digit first.
  static std::optional<long double> parseReal(std::string_view s) {
    const std::size_t i = !s.empty() && (s.front() == '+' || s.front() == '-') ? 1 : 0;
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
      return std::nullopt;
    return tryStrToFloat(s, NumLocale{});
  }

private:
  std::array<std::string_view, maxCount> words_;
  std::string_view holds_;
};

template <class T> T integerOf(const LineNumbers& n, std::size_t i) {
  return static_cast<T>(n.integer(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The dialogs of a set text parsed where nothing may be shown: the set constructor's message is kept.
class KeptMessage : public Dialogs {
public:
  Btn show(const DialogRequest& request) override {
    if (!message)
      message = request.text;
    return Btn::OK;
  }
  std::string inputBox(std::string_view, std::string_view, std::string_view defaultText) override {
    return std::string(defaultText);
  }
  std::optional<std::string> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> message;
};

// The largest number of a set text as the set constructor reads it: every character other than a digit,
// "," or "." is dropped first, so that the digits around a blank make one number. Nothing above `limit` is
// built: a set is as long as its largest member.
bool membersWithin(std::string_view text, std::uint32_t limit) {
  std::uint64_t run = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      run = run * 10 + std::uint64_t(c - '0');
      if (run > limit)
        return false;
    } else if (c == ',' || c == '.') {
      run = 0;
    }
  }
  return true;
}

void parseFeatureSet(std::string_view text, TreeFileHeader& h) {
  static const std::string holds = "a feature set in set-constructor text with members up to " +
                                   std::to_string(maxComponent) + ", such as [0..15]";
  if (!membersWithin(text, maxComponent))
    throw Unreadable{holds};
  KeptMessage dialogs;
  std::string s(text);
  sets::TarrSet set = sets::MegaSetConstructor(dialogs, s);
  if (dialogs.message)
    throw Unreadable{holds + " (" + *dialogs.message + ")"};
  h.featureMegaSet = std::move(set);
  h.featureSetText = std::string(text);
}

// What lines 25-32 restore.
constexpr std::array<std::string_view, 8> radioNames{
    "\"Distortion measure\"",          "\"Sets dividing method\"",
    "\"Kind of set choice criteria\"", "\"Kind of features choice criterion\"",
    "\"Classifier for set choice\"",   "\"Classifier for features choice\"",
    "the set choice's \"Training\"",   "the features choice's \"Training\""};

// Texts i = 0..N-1 of text(i).
template <std::size_t N, class Text> std::array<std::string, N> textsOf(Text text) {
  std::array<std::string, N> t;
  for (std::size_t i = 0; i < N; ++i)
    t[i] = text(i);
  return t;
}

void parseLine(int line, std::string_view text, TreeFileHeader& h) {
  // What a line holds is a text of its own where it quotes a number, made once for the process: both readers
  // of every tree file read the header.
  auto numbers = [&](std::size_t count, std::string_view holds) { return LineNumbers(text, count, holds); };
  switch (line) {
  case 1:
    h.method = integerOf<std::int32_t>(numbers(1, "the item index of \"Sets dividing method\""), 0);
    break;
  case 2:
    h.WaveFileDir = text;
    break;
  case 3:
    h.inpFileDir = text;
    break;
  case 4:
    h.reportFileDir = text;
    break;
  case 5:
    h.readEventNbr = integerOf<std::uint32_t>(numbers(1, "the number of events read (0..4294967295)"), 0);
    break;
  case 6:
    h.wholeEventNbr =
        integerOf<std::uint32_t>(numbers(1, "the number of events announced (0..4294967295)"), 0);
    break;
  case 8: {
    static const std::string holds = "the heap top (0.." + std::to_string(maxNodeNumber) +
                                     "), the number of groups (0.." + std::to_string(maxTreeGroups) +
                                     ") and the lifter threshold (0..65535)";
    const LineNumbers n = numbers(3, holds);
    h.heapTop = std::uint32_t(n.integer(0, 0, maxNodeNumber));
    h.centroidsNb = std::int32_t(n.integer(1, 0, maxTreeGroups));
    h.lifterTreshold = integerOf<std::uint16_t>(n, 2);
    break;
  }
  case 9:
    h.nc = integerOf<std::int32_t>(numbers(1, "the highest feature component nc (an integer)"), 0);
    break;
  case 10: {
    const LineNumbers n =
        numbers(4, "the FFT window width (0..65535), the window shape (0..255), the F0 window "
                   "width (0..65535) and the F0 window shape (0..255)");
    h.FFTwindowsWidth = integerOf<std::uint16_t>(n, 0);
    h.pWinShape = integerOf<std::uint8_t>(n, 1);
    h.F0Count = integerOf<std::uint16_t>(n, 2);
    h.pF0WinShape = integerOf<std::uint8_t>(n, 3);
    break;
  }
  case 12:
  case 13:
  case 14:
  case 15: {
    static const auto holds = textsOf<4>([](std::size_t k) {
      return "the four 64-bit words of the value set of category " + std::to_string(k + 1);
    });
    const LineNumbers n = numbers(4, holds[std::size_t(line - 12)]);
    std::array<std::int64_t, 4> w{};
    for (std::size_t i = 0; i < 4; ++i)
      w[i] = integerOf<std::int64_t>(n, i);
    h.cathSets[std::size_t(line - 12)] = setOfWords(w);
    break;
  }
  case 16:
    parseFeatureSet(text, h);
    break;
  case 17: {
    const LineNumbers n = numbers(6, "six check-box states, each 0 or 1");
    for (std::size_t i = 0; i < h.classification.size(); ++i)
      h.classification[i] = n.state(i);
    break;
  }
  case 18: {
    const LineNumbers n = numbers(2, "two check-box states, each 0 or 1");
    h.deconvolution = n.state(0);
    h.standardise = n.state(1);
    break;
  }
  case 19:
    h.averagingManner = integerOf<std::int32_t>(numbers(1, "the item index of the averaging manner"), 0);
    break;
  case 20:
    h.AveragingTime =
        float(numbers(1, "the averaging time, a real").real(0, std::numeric_limits<float>::max()));
    break;
  case 21:
    h.NbrOfFrames = integerOf<std::int32_t>(numbers(1, "the number of averaged points (an integer)"), 0);
    break;
  case 22:
    h.FrameStep = double(numbers(1, "the frame step, a real").real(0, std::numeric_limits<double>::max()));
    break;
  case 23:
    h.rate = integerOf<std::int32_t>(numbers(1, "the sampling rate (an integer)"), 0);
    break;
  case 24: {
    const LineNumbers n = numbers(2, "the isolation and the elimination thresholds (two integers)");
    h.rareEventNbr1 = integerOf<std::int32_t>(n, 0);
    h.rareEventNbr2 = integerOf<std::int32_t>(n, 1);
    break;
  }
  case 33:
    h.cartLike = numbers(1, "the state of \"Cart-like\", 0 or 1").state(0);
    break;
  default:
    if (line >= 25 && line <= 32) {
      const std::size_t g = std::size_t(line - 25);
      static const auto holds = textsOf<radioNames.size()>(
          [](std::size_t i) { return "the item index of " + std::string(radioNames[i]); });
      h.radioItems[g] = integerOf<std::int32_t>(numbers(1, holds[g]), 0);
    }
    break;
  }
}

std::string quotedStart(std::string_view text) {
  constexpr std::size_t shown = 100;
  return text.size() <= shown ? Q(text) : Q(text.substr(0, shown)) + "...";
}

std::optional<LineFault> itemFault(int line, std::string_view group, int item, int items) {
  if (item >= -1 && item < items)
    return std::nullopt;
  return LineFault{line, "gives the item index " + std::to_string(item) + " of " + std::string(group) +
                             ", which has the items 0.." + std::to_string(items - 1) + " (or -1 for none)"};
}

std::optional<LineFault> shapeFault(int line, std::string_view which, int shape, int items) {
  if (shape < items)
    return std::nullopt;
  return LineFault{line, "gives the " + std::string(which) + " " + std::to_string(shape) +
                             ", but the shapes are numbered 0.." + std::to_string(items - 1)};
}

} // namespace

// A word at a time, not a bit: every tree file's header is written and read with four sets.
std::array<std::int64_t, 4> setWords(const TcharSet& s) {
  const TcharSet word(~std::uint64_t(0));
  std::array<std::int64_t, 4> w{};
  for (std::size_t i = 0; i < 4; ++i)
    w[i] = std::int64_t((s >> 64 * i & word).to_ullong());
  return w;
}

TcharSet setOfWords(const std::array<std::int64_t, 4>& words) {
  TcharSet s;
  for (std::size_t i = 0; i < 4; ++i)
    s |= TcharSet(std::uint64_t(words[i])) << 64 * i;
  return s;
}

std::vector<std::string> treeHeaderLines(const TreeFileHeader& h, const TreeHeaderTexts& t) {
  std::vector<std::string> l;
  l.reserve(treeHeaderLineCount);
  l.push_back(intStr(h.method) + " " + t.methodCaption + ": 0 - " + Q(t.methodItems[0]) + ", 1 - " +
              Q(t.methodItems[1]));
  l.push_back(h.WaveFileDir);
  l.push_back(h.inpFileDir);
  l.push_back(h.reportFileDir);
  l.push_back(uintStr(h.readEventNbr) + " of data vectors which were read from the teaching events file");
  l.push_back(uintStr(h.wholeEventNbr) + " wholeEventNbr");
  l.push_back(intStr(t.streamItem) + " " + t.streamName + " - analysed feature, radiogroup " +
              Q(t.streamCaption) + " item index and the item's name");
  l.push_back(uintStr(h.heapTop, 5) + " " + intStr(h.centroidsNb, 5) + " " + uintStr(h.lifterTreshold, 5) +
              " - heap size, centroids number, lifter treshold ");
  l.push_back(intStr(h.nc) + " -  number of considered components (nc)");
  l.push_back(uintStr(h.FFTwindowsWidth) + " " + uintStr(h.pWinShape) + " " + uintStr(h.F0Count) + " " +
              uintStr(h.pF0WinShape) + " wave FFT windows width, wave FFT windows shape (" +
              Q(t.winShapeName) + "), F0 FFT windows width, F0 FFT windows shape (" + Q(t.f0WinShapeName) +
              ")");
  l.push_back(" coded cathegories sets values (in the MegaSet format):");
  for (int k = 1; k <= cathVariables; ++k) {
    std::string line;
    for (std::int64_t w : setWords(h.cathSets[cathIndex(k)]))
      line += intStr(w) + " ";
    l.push_back(line + "cath" + std::to_string(k));
  }
  l.push_back(sets::MegaSetConstructorReconstruction(h.featureMegaSet));
  std::string states;
  for (bool b : h.classification)
    states += intStr(b, 6) + " ";
  l.push_back(states + t.classificationCaptions);
  l.push_back(intStr(h.deconvolution, 6) + " " + intStr(h.standardise, 6) + "  " + t.deconvolutionCaption +
              "; " + t.standardiseCaption + "; ");
  // The two reals in the full form, so that they read back as written.
  l.push_back(intStr(h.averagingManner, 6) + " " + t.averagingLabels[0]);
  l.push_back(realStr(h.AveragingTime) + " " + t.averagingLabels[1]);
  l.push_back(intStr(h.NbrOfFrames, 6) + " " + t.averagingLabels[2]);
  l.push_back(realStr(h.FrameStep) + " " + t.averagingLabels[3]);
  l.push_back(intStr(h.rate, 6) + " " + t.averagingLabels[4]);
  l.push_back(intStr(h.rareEventNbr1) + " " + intStr(h.rareEventNbr2) + " rareEventNbr1, rareEventNbr2");
  for (std::size_t g = 0; g < h.radioItems.size(); ++g)
    l.push_back(intStr(h.radioItems[g], 6) + " " + t.radioCaptions[g]);
  l.push_back(intStr(h.cartLike, 6) + " " + t.cartLikeCaption);
  // The readers count the lines: the paths, and the stream's name that line 7 quotes (a feature file's, any
  // byte but zero), may not end theirs early. Only a line that holds a line end is made anew: the header is
  // written with every tree file and made again to compare with a restore.
  for (std::string& line : l)
    if (line.find('\n') != std::string::npos)
      line = errors::keptOnItsLine(line);
  return l;
}

std::optional<std::string> parseTreeHeaderLine(int line, std::string_view text, TreeFileHeader& h) {
  try {
    parseLine(line, text, h);
    return std::nullopt;
  } catch (const Unreadable& u) {
    return "should begin with " + u.holds + ", but it reads " + quotedStart(text);
  }
}

ParsedTreeHeader parseTreeHeader(std::span<const std::string> lines) {
  ParsedTreeHeader p;
  for (int line = 1; line <= treeHeaderLineCount; ++line) {
    if (std::size_t(line) > lines.size()) {
      p.fault = LineFault{line, "is missing: the file ends after line " + std::to_string(lines.size())};
      break;
    }
    if (std::optional<std::string> what = parseTreeHeaderLine(line, lines[std::size_t(line - 1)], p.header)) {
      p.fault = LineFault{line, std::move(*what)};
      break;
    }
  }
  return p;
}

std::vector<std::string> readTreeHeaderLines(TextReader& file) {
  std::vector<std::string> lines;
  lines.reserve(treeHeaderLineCount);
  while (lines.size() < std::size_t(treeHeaderLineCount) && !file.eof())
    lines.push_back(file.readLine());
  return lines;
}

std::optional<LineFault> checkTreeHeader(const TreeFileHeader& h, const TreeHeaderLimits& limits) {
  if (auto f = itemFault(1, radioNames[1], h.method, limits.methodItems))
    return f;
  if (h.nc < 0 || h.nc > limits.highestComponent)
    return LineFault{9, "gives nc = " + std::to_string(h.nc) +
                            ", but the events read now have the components 0.." +
                            std::to_string(limits.highestComponent)};
  if (auto f = shapeFault(10, "window shape", h.pWinShape, limits.winShapeItems))
    return f;
  if (auto f = shapeFault(10, "F0 window shape", h.pF0WinShape, limits.f0WinShapeItems))
    return f;
  if (auto f = itemFault(19, "the averaging manner", h.averagingManner, limits.averagingItems))
    return f;
  for (std::size_t g = 0; g < h.radioItems.size(); ++g)
    if (auto f = itemFault(25 + int(g), radioNames[g], h.radioItems[g], limits.radioItems[g]))
      return f;
  return std::nullopt;
}

void nodeHeadingLine(std::string& line, std::uint32_t node,
                     const std::array<std::string, cathVariables>& names) {
  line.clear();
  line += uintStr(node, 5);
  line += " node nbr; next row: son, brother, leafIdx, ";
  for (int k = 1; k <= cathVariables; ++k) {
    line += names[cathIndex(k)];
    line += k < cathVariables ? ", " : " OptComponentNbr, fission distance";
  }
}

// The links and the fission distance of every node, and each centroid component on a line of its own: made
// in one piece each, as they make most of a tree file.
void nodeLinksLine(std::string& line, const Tnode& node, const TnodeProps& props) {
  line.clear();
  const auto number = [&line](std::int64_t v) {
    char digits[24];
    line += ' ';
    line.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  number(node.son);
  number(node.brother);
  number(props.leafIdx);
  for (std::uint8_t m : props.maxCaths)
    number(m);
  number(props.OptComponentNbr);
  line += ' ';
  appendRealStr(line, props.fissionDistance);
}

void centroidLine(std::string& line, long double x) {
  line.assign(1, ' ');
  appendRealStr(line, x);
}

bool isNodeHeading(std::string_view line, std::uint32_t node) {
  return line.starts_with(uintStr(node, 5) + " node nbr");
}

std::optional<long double> parseCentroidLine(std::string_view line) {
  return LineNumbers::parseReal(trimBlanks(line));
}

} // namespace tesmar::engine
