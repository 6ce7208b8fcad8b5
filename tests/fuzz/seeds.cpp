// Writes the seed corpus of every fuzz target into <dir>/<target>/: valid inputs of the generators and
// every malformed case they know by name, so that each target starts from what the tests already build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/speech_feature_file.hpp"
#include "gen/tree_file_gen.hpp"
#include "gen/txt_events_gen.hpp"

namespace {

namespace fs = std::filesystem;

class Seeds {
public:
  explicit Seeds(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }
  void add(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

private:
  fs::path dir_;
};

std::string joined(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
  std::string s;
  for (const std::string& l : lines)
    s += l + std::string(eol);
  return s;
}

void setTextSeeds(Seeds seeds) {
  const std::vector<std::string> texts{"[0..7]", "1,2,5..3",  "0..255",        "",
                                       "[]",     "1.5",       "1..",           "1,2,",
                                       "1 2",    "-5",        "x[3, 10..12]y", "20..16",
                                       "1,,2",   "1..,2",     "1..3..5",       "1.5.7",
                                       "1,.5",   "9..12..50", "[1..3,5,7..8]", "1,99999999999",
                                       "2147483648",
                                       // the largest member the target reads, alone and ending a range
                                       "1048576", "[1048574..1048576]",
                                       // members named again, out of order, with leading zeros, a range
                                       // of one: forms the set's written text never has
                                       "1..5,3", "3,3", "9,0..2", "007,7", "2..2", "16..9,8.10"};
  for (std::size_t i = 0; i < texts.size(); ++i)
    seeds.add("text" + std::to_string(i), texts[i]);
}

// The first two bytes are the target's options: the flags, and nc + 1.
void textEventsSeeds(Seeds seeds) {
  using Change = std::function<void(tesmar::gen::TxtFile&)>;
  const std::vector<std::pair<std::string, Change>> changes{
      {"valid", [](auto&) {}},
      {"count-beyond-32-bits", [](auto& f) { f.countLine = "4294967296 events"; }},
      {"count-0", [](auto& f) { f.countLine = "0 events"; }},
      {"size-real", [](auto& f) { f.sizeLine = "13.0"; }},
      {"size-0", [](auto& f) { f.sizeLine = "0"; }},
      {"size-32769", [](auto& f) { f.sizeLine = "32769"; }},
      {"range-beyond-16-bits", [](auto& f) { f.rangeLine = "40000"; }},
      {"no-rows", [](auto& f) { f.rows.clear(); }},
      {"short-row",
       [](auto& f) {
         f.rows = {tesmar::gen::row("aaaa", {"1.1", "1.2"})};
       }},
      {"bad-value",
       [](auto& f) {
         f.rows[1].comps = {"2.1", "1e39", "2.3"};
       }},
      {"no-final-eol", [](auto& f) { f.finalEol = false; }},
      {"lf-only", [](auto& f) { f.eol = "\n"; }},
      {"more-events-than-rows", [](auto& f) { f.countLine = "7 events"; }},
      {"bad-word-inside-row", [](auto& f) { f.rows[0].comps = {"0.1", "x1", "0.3", "0.4"}; }},
      // Each header number's bounds and the numbers beside them, since an edge is found only from a seed
      // that holds it: the count within 32 bits, the vectors' size within 1..32768, the range in 16 bits.
      {"count-32-bits", [](auto& f) { f.countLine = "4294967295 events"; }},
      {"count-1", [](auto& f) { f.countLine = "1 events"; }},
      {"size-1", [](auto& f) { f.sizeLine = "1"; }},
      {"size-32768", [](auto& f) { f.sizeLine = "32768"; }},
      {"range-32767", [](auto& f) { f.rangeLine = "32767"; }},
      {"range-32768", [](auto& f) { f.rangeLine = "32768"; }},
      {"range-minus-32768", [](auto& f) { f.rangeLine = "-32768"; }},
      {"range-minus-32769", [](auto& f) { f.rangeLine = "-32769"; }},
  };
  // The flags, then nc + 1: nc at the vectors' last component (2), at the largest, just beyond the vectors
  const std::vector<std::string> options{std::string("\x00\x03", 2), std::string("\x07\x03", 2),
                                         std::string("\x03\xff", 2), std::string("\x00\x04", 2)};
  for (const auto& [name, change] : changes) {
    tesmar::gen::TxtFile f = tesmar::gen::simpleFile(3, 3, {"aaaa", "bbbb"});
    change(f);
    for (std::size_t o = 0; o < options.size(); ++o)
      seeds.add(name + "-" + std::to_string(o), options[o] + tesmar::gen::render(f));
  }
  // Beyond the break point of 300 events, with the threshold nc at -1 (no component read) and at 2.
  const std::vector<std::string> manyCats(310, "abcd");
  for (const std::string& o : {std::string("\x00\x00", 2), std::string("\x00\x03", 2)})
    seeds.add("break-300-nc" + std::to_string(int(o[1]) - 1),
              o + tesmar::gen::render(tesmar::gen::simpleFile(400, 3, manyCats)));
  std::mt19937 rng(24);
  for (int i = 0; i < 4; ++i) {
    tesmar::gen::RandomFileOptions o;
    o.count = 20;
    o.rows = 12;
    o.size = 5;
    o.readComponents = 5;
    seeds.add("random-" + std::to_string(i), std::string("\x00\x05", 2) + render(randomFile(o, rng).file));
  }
}

// A valid file changed at each bound of its header's numbers, and beside it, since an edge is found only from
// a seed that holds it. A record holds 3 + S W items: S streams of W = d_count div 2 + 1 items each.
std::vector<std::pair<std::string, tesmar::gen::SpcFile>> atHeaderBounds(const tesmar::gen::SpcFile& base) {
  using tesmar::gen::SpcFile;
  std::vector<std::pair<std::string, SpcFile>> files;
  const auto add = [&](const std::string& name, const std::function<void(SpcFile&)>& change) {
    SpcFile f = base;
    change(f);
    files.emplace_back(name, std::move(f));
  };
  const auto window = [&](std::uint16_t d) {
    add("window-" + std::to_string(d), [d](SpcFile& f) { f.header.d_count = d; });
  };
  // A block holds a stream's colour and tree-file values from 4 items up (a window of 6), and record 4 the
  // four value sets (32 items) from W = w = ceil(29 / S) up (a window of 2 (w - 1)).
  window(5);
  window(6);
  const std::size_t streams = base.header.streams.size();
  const std::size_t w = (29 + streams - 1) / streams;
  if (w > 3) {
    window(std::uint16_t(2 * (w - 1)));
    window(std::uint16_t(2 * (w - 1) - 1));
  }
  // the averaging list of record 5, as long as the record and one longer
  const std::size_t items = tesmar::gen::layoutOf(base.header).items;
  if (4 * items < 255)
    for (std::size_t n : {4 * items, 4 * items + 1})
      add("multimean-" + std::to_string(n), [n](SpcFile& f) { f.header.multiMean.assign(n, 1); });
  // the stream count beyond the 255 the program reads (255 itself: a file of its own)
  add("streams-256", [](SpcFile& f) { f.raw.streamCount = 256; });
  // the slice count at the events the file holds and on either side, and the largest
  const std::uint32_t events = std::uint32_t(base.events.size());
  for (std::uint32_t n : {events - 1, events, events + 1, 4294967295u})
    add("slices-" + std::to_string(n), [n](SpcFile& f) { f.header.sliceNbr = n; });
  // the CCR-bundle index, kept within -1..3: its ends and beside them as the raw byte
  for (std::uint8_t b : {3, 4, 255, 254})
    add("radio-" + std::to_string(b), [b](SpcFile& f) { f.header.radioByte = b; });
  // the other numbers of records 0 and 3 at the ends of their fields
  add("fields-largest", [](SpcFile& f) {
    tesmar::gen::SpcHeader& h = f.header;
    h.rate = 65535;
    h.F0Count = 65535;
    h.pJump = 255;
    h.rFrameNbr = 255;
    h.cathNbrs = {255, 255, 255, 255};
    h.x1range = 65535;
    h.cpstrPoint = 65535;
    h.F0drawing = {255, 255, 255, 255};
  });
  add("rate-1", [](SpcFile& f) { f.header.rate = 1; });
  // The last stream's drawing parameters: the 16-bit ranges at their ends and across the sign bit, the
  // colour at both sides of its sign, the panels drawn (2..5) and those beside them, a flag byte above 1.
  using Drawing = tesmar::gen::SpcDrawing;
  const auto drawing = [&](const std::string& name, const std::function<void(Drawing&)>& change) {
    add("drawing-" + name, [&change](SpcFile& f) { change(f.header.streams.back().drawing); });
  };
  drawing("ranges-65535", [](Drawing& d) { d.xrange = d.yrange = 65535; });
  drawing("ranges-32767-32768", [](Drawing& d) {
    d.xrange = 32767;
    d.yrange = 32768;
  });
  drawing("ranges-32768-32767", [](Drawing& d) {
    d.xrange = 32768;
    d.yrange = 32767;
  });
  for (std::int32_t c : {std::int32_t(0x7FFFFFFF), std::int32_t(-0x7FFFFFFF - 1), std::int32_t(-1)})
    drawing("colour-" + std::to_string(c), [c](Drawing& d) { d.color = c; });
  drawing("tree-values-65535", [](Drawing& d) { d.c = d.d = 65535; });
  for (std::uint8_t panel : {1, 2, 5, 6, 255})
    drawing("panel-" + std::to_string(panel), [panel](Drawing& d) { d.panel = panel; });
  drawing("flags-2", [](Drawing& d) { d.half = d.rev = 2; });
  drawing("bytes-255", [](Drawing& d) { d.decimals = d.half = d.rev = 255; });
  return files;
}

// The file of a profile with the most streams the program reads, each a known one; only a narrow window keeps
// it within the inputs' length.
tesmar::gen::SpcFile mostStreams(tesmar::gen::SpeechFileOptions o) {
  o.events = 4;
  o.streams.clear();
  for (int s = 0; s < 255; ++s)
    o.streams.push_back(std::uint8_t(1 + s % 11));
  return tesmar::gen::speechFeatureFile(o);
}

// Files of 4 events and their malformed changes, each after the prefix (its bytes in hex begin the names);
// with `more`, one of that many events too.
void featureFileSeeds(Seeds seeds, const std::string& prefix = "", std::uint32_t more = 0) {
  std::string tag;
  for (unsigned char c : prefix)
    tag += "0123456789abcdef"[c >> 4] + std::string(1, "0123456789abcdef"[c & 15]);
  if (!tag.empty())
    tag += "-";
  for (std::string_view profile : {"tiny", "four"}) {
    tesmar::gen::SpeechFileOptions o = tesmar::gen::profileNamed(profile);
    o.events = 4;
    const tesmar::gen::SpcFile base = tesmar::gen::speechFeatureFile(o);
    const std::string name = tag + std::string(profile);
    seeds.add(name, prefix + tesmar::gen::render(base));
    if (more > 0) {
      o.events = more;
      seeds.add(name + "-" + std::to_string(more),
                prefix + tesmar::gen::render(tesmar::gen::speechFeatureFile(o)));
    }
    for (const tesmar::gen::SpcChange& c : tesmar::gen::spcChanges())
      if (c.name != "window-2048")
        seeds.add(name + "-" + std::string(c.name), prefix + render(tesmar::gen::changed(base, c.name)));
    for (const auto& [bound, file] : atHeaderBounds(base))
      seeds.add(name + "-" + bound, prefix + render(file));
    if (profile == "tiny")
      seeds.add(name + "-streams-255", prefix + render(mostStreams(tesmar::gen::profileNamed(profile))));
  }
}

// A run of 100 events whose exclude set holds the events 0, 2 and 99, with its tree of three nodes over the
// components [0..1,3].
tesmar::gen::TreeFileText treeOfARun() {
  tesmar::gen::TreeFileText t;
  t.method = 1;
  t.nc = 3;
  t.featureSet = "[0..1,3]";
  t.excludeSetCard = 3;
  t.excludeBytes = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
  t.nodes = {{.son = 1, .centroid = {5, 1, 2}},
             {.brother = 2, .centroid = {0.25L, 0.5L, -1}},
             {.leafIdx = 1, .centroid = {9.75L, 1.5L, 3e-7L}}};
  return t;
}

// The line with its word `index` (from 0; words are parted by blanks) replaced.
std::string withWord(const std::string& line, std::size_t index, const std::string& word) {
  std::size_t start = line.find_first_not_of(' ');
  for (std::size_t i = 0; i < index && start != std::string::npos; ++i)
    start = line.find_first_not_of(' ', line.find(' ', start));
  if (start == std::string::npos)
    throw std::invalid_argument("the line \"" + line + "\" has no word " + std::to_string(index));
  const std::size_t end = std::min(line.find(' ', start), line.size());
  return line.substr(0, start) + word + line.substr(end);
}

// A header number at its bounds and beside them, since an edge is found only from a seed that holds it: its
// line (1..33), its word and the values.
struct HeaderBound {
  int line;
  std::size_t word;
  std::vector<std::string> values;
};

std::vector<HeaderBound> treeHeaderBounds() {
  const std::string intMax = "2147483647", intBeyond = "2147483648", intMin = "-2147483648",
                    intBelow = "-2147483649";
  std::vector<HeaderBound> bounds{
      // the method's items 0..1 (or -1)
      {1, 0, {"1", "-1", "-2"}},
      // the events read then, against the 100 read now, and the events announced, in 32 bits
      {5, 0, {"0", "99", "100", "101"}},
      {6, 0, {"0", "4294967295", "4294967296"}},
      // the heap top within the node links (0..32767), the groups within 0..8191, the lifter in 16 bits
      {8, 0, {"0", "32767", "32768", "-1"}},
      {8, 1, {"0", "8191", "-1"}},
      {8, 2, {"65535", "65536", "-1"}},
      // nc within the components 0..14 of the events read now
      {9, 0, {"0", "14", "15"}},
      // the window widths in 16 bits, the shapes among the 8 items and in a byte
      {10, 0, {"65535", "65536", "-1"}},
      {10, 1, {"7", "-1"}},
      {10, 2, {"65535", "65536"}},
      {10, 3, {"7", "8", "255", "256"}},
      // a value set's word in 64 bits
      {12, 0, {"9223372036854775807", "-9223372036854775808", "-9223372036854775809"}},
      // the check boxes' states
      {17, 0, {"1", "-1"}},
      {33, 0, {"1", "2"}},
      // the averaging manner among its one item (or -1)
      {19, 0, {"0", "1", "-1", "-2"}},
      // the averaging time within a float, the frame step within a double, both from 0
      {20, 0, {"3.40282346638529E+0038", "3.40282357000000E+0038", "0", "-1.40129846432482E-0045"}},
      {22, 0, {"1.79769313486231E+0308", "1.79769313486233E+0308", "0", "4.94065645841247E-0324", "-1"}},
      // the integers of 32 bits
      {21, 0, {intMax, intBeyond, intMin, intBelow}},
      {23, 0, {intMax, intBeyond, intMin, intBelow}},
      {24, 0, {intMax, intBeyond}},
      {24, 1, {intMin, intBelow}},
  };
  // lines 25-32: each group's last item, one beyond it, none (-1) and below
  const int items[] = {2, 2, 3, 3, 4, 4, 2, 2};
  for (int g = 0; g < 8; ++g)
    bounds.push_back({25 + g, 0, {std::to_string(items[g] - 1), std::to_string(items[g]), "-1", "-2"}});
  return bounds;
}

// A prefix, then the file: the tree file's reader and the first centroids' (whose first byte is the
// dividing method) take the same files.
void treeFileSeeds(Seeds seeds, const std::string& prefix) {
  const std::vector<std::string> lines = tesmar::gen::treeFileLines(treeOfARun());
  seeds.add("valid", prefix + joined(lines));
  seeds.add("valid-lf", prefix + joined(lines, "\n"));
  for (const tesmar::gen::TreeChange& c : tesmar::gen::treeChanges())
    seeds.add(std::string(c.name), prefix + joined(tesmar::gen::treeChanged(lines, c.name)));
  // The file with its line `index` (from 0) replaced.
  const auto withLine = [&](const std::string& name, std::size_t index, std::string line) {
    std::vector<std::string> l = lines;
    l.at(index) = std::move(line);
    seeds.add(name, prefix + joined(l));
  };
  for (const HeaderBound& b : treeHeaderBounds())
    for (const std::string& value : b.values) {
      const std::size_t index = std::size_t(b.line - 1);
      withLine("line-" + std::to_string(b.line) + "-word-" + std::to_string(b.word) + "-" + value, index,
               withWord(lines.at(index), b.word, value));
    }
  // the feature set's members in 16 bits, and up to the highest component and beyond it
  for (const auto& [name, set] : {std::pair{"65535", "[65535]"}, std::pair{"65536", "[65536]"},
                                  std::pair{"to-14", "[0..14]"}, std::pair{"to-15", "[0..15]"}})
    withLine(std::string("line-16-") + name, 15, set);
  // the exclude set's card in 32 bits; 5 of the 100 events (5 %, kept) and 6 (beyond, emptied by OK)
  for (const std::string card : {"4294967295", "4294967296"})
    withLine("exclude-card-" + card, tesmar::gen::lineIndex(lines, "Exclude set:") + 1,
             card + "  Exclude set card");
  // Centroid lines as a hand edit leaves them: tabs beside the real (the reader takes them as blanks), an
  // exponent of five digits, 45 digits, a point last, a blank line; and the tree right after the feature
  // set's line 16, the lines between left out (the first centroids' reader skips them).
  std::vector<std::size_t> centroidLines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "Centroid:")
      centroidLines.push_back(i + 1);
  if (centroidLines.size() >= 3) {
    const std::size_t node1 = centroidLines[1], node2 = centroidLines[2];
    withLine("centroid-tabs", node1, "\t 1.25E+0001\t");
    withLine("centroid-tab-before", node2, "\t-3.5");
    withLine("centroid-exponent-5-digits", node1, " 1.5E+00002");
    withLine("centroid-45-digits", node2, " 0." + std::string(44, '3'));
    withLine("centroid-point-last", node1, " 7.");
    withLine("centroid-blank", node2, "");
    std::vector<std::string> shortFile(lines.begin(), lines.begin() + 16);
    const auto tree = std::ptrdiff_t(tesmar::gen::lineIndex(lines, "Quantization tree"));
    shortFile.insert(shortFile.end(), lines.begin() + tree, lines.end());
    seeds.add("tree-after-line-16", prefix + joined(shortFile));
  }
  // A wave path whose line ends an earlier writer wrote as they stand: its pieces spell lines 9 and 16 of
  // this run, or the whole rest of a header, and a tree of their own.
  for (const bool whole : {false, true}) {
    const tesmar::gen::TreeFileText t = treeOfARun();
    withLine(whole ? "wave-path-spelling-a-header-and-a-tree" : "wave-path-spelling-a-tree", 1,
             tesmar::gen::pathSpellingATree(std::to_string(t.nc), t.featureSet, 3, whole));
  }
  for (std::uint32_t members : {5u, 6u}) {
    tesmar::gen::TreeFileText t = treeOfARun();
    t.excludeSetCard = members;
    t.excludeBytes.assign(13, 0);
    t.excludeBytes[0] = (1 << members) - 1;
    seeds.add("exclude-" + std::to_string(members) + "-of-100",
              prefix + joined(tesmar::gen::treeFileLines(t)));
  }
  // An earlier run of 120 events, whose exclude set names events 100, 103, 110 and 119 beside 0, 2 and 99:
  // the set read now holds the 100 events read, and a member past them must not be taken into it.
  {
    tesmar::gen::TreeFileText t = treeOfARun();
    t.readEventNbr = t.wholeEventNbr = 120;
    t.excludeSetCard = 7;
    t.excludeBytes.assign(16, 0);
    for (const int e : {0, 2, 99, 100, 103, 110, 119})
      t.excludeBytes[std::size_t(e / 8)] |= 1 << (e % 8);
    seeds.add("exclude-past-the-events-read-now", prefix + joined(tesmar::gen::treeFileLines(t)));
  }
}

void readerInitSeeds(Seeds seeds) {
  const std::vector<std::string> files{"/home/user/speech.spc\r\n3 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\n11 checkedStreamNbr\n",
                                       "/home/user/speech.spc\r\n",
                                       "",
                                       "/home/user/speech.spc\r\nx checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n-1 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n99999999999\r\n",
                                       // the stream's number kept in a byte, and the ends of 32 bits
                                       "/home/user/speech.spc\r\n255 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n256 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n2147483647 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n-2147483648 checkedStreamNbr\r\n",
                                       "/home/user/speech.spc\r\n2147483648 checkedStreamNbr\r\n",
                                       std::string(300, 'p') + "\r\n0 checkedStreamNbr\r\n"};
  for (std::size_t i = 0; i < files.size(); ++i)
    seeds.add("init" + std::to_string(i), files[i]);
}

// The main window's init file: a valid one whose values all differ from the built-in ones, and the roads of
// its reader (a file cut short, a line that fails, another file). The first byte answers the question on a
// corrupted file.
void mainInitSeeds(Seeds seeds) {
  const std::string sizes = "   (\"Vectors size\" \"Included features index treshold\"  CentroidsNb_glob,"
                            "rareEventNbr1, rareEventNbr2, cath1Nbr, cath2Nbr, cath3Nbr, cath4Nbr, "
                            "ComboBox1.itemIndex)";
  const std::vector<std::string> valid{
      "Tesmar Init File",
      "/in/events.txt",
      "/out/tree.vqt",
      "/out/report.txt",
      "/out/prev.vqt",
      "63 20 100 0 3 5 2 9 1 0" + sizes,
      "7 1 0 -1               radio: 2, 3, 4, 5: X, Choosen stream Events exclude set treating",
      "0 0 0 0 0 -1 -1    (radio: 12, 17, 18, 22, 23, 24, 25)",
      "0 1 1 1 1 0 1 1 0 0  (checkBoxes: 1, 2, 3, 4, 28, 5, 6, 26, 7, 8)",
      "0 0 1 1 0 0 0 0 0 0 0 0  (checkBoxes: 16, 18, 22, 23, 24, 29, 30, 36, 39, 42, 45 54)",
      "[0..7]",
      "1001                  (break reading point)",
      "aa",
      "bb",
      "cc",
      "dd",
      " 2.50000000000000E+0001 5  5.00000000000000E+0000 22050  2.50000000000000E+0000",
      "[2..4]",
      "[1]",
      "[0..30]",
      "[7]",
      "/out/coll.txt",
  };
  auto with = [&](int n, const std::string& text) {
    std::vector<std::string> l = valid;
    l.at(std::size_t(n) - 1) = text;
    return l;
  };
  const std::vector<std::pair<std::string, std::vector<std::string>>> files{
      {"valid", valid},
      {"cut-after-line-8", std::vector<std::string>(valid.begin(), valid.begin() + 8)},
      {"line-6-groups-0", with(6, "63 20 0 0 3 5 2 9 1 0")},
      {"line-9-word", with(9, "0 1 x 1 1 0 1 1 0 0")},
      {"line-17-word", with(17, "x")},
      {"set-double-comma", with(20, "[0,,3]")},
      {"another-file", with(1, "Tesmar Init Fil")},
      // Each number's bounds and the numbers on either side of them, since an edge is found only from a seed
      // that holds it. Line 6: the vectors' size stored in 16 bits, the threshold around it, the groups
      // within 1..65535 (65535 itself left out: its heap of 262,141 nodes takes 5 s an input), the value
      // counts in a byte, the combo boxes' index in 16 bits, the thresholds at the ends of 32 bits.
      {"line-6-size-0", with(6, "0 -1 2 0 3 5 2 9 1 0")},
      {"line-6-size-65535", with(6, "65535 20 2 0 3 5 2 9 1 0")},
      {"line-6-size-65536", with(6, "65536 20 2 0 3 5 2 9 1 0")},
      {"line-6-size-minus-1", with(6, "-1 20 2 0 3 5 2 9 1 0")},
      {"line-6-nc-at-size", with(6, "63 63 100 0 3 5 2 9 1 0")},
      {"line-6-nc-beyond-size", with(6, "63 64 100 0 3 5 2 9 1 0")},
      {"line-6-nc-minus-2", with(6, "63 -2 100 0 3 5 2 9 1 0")},
      {"line-6-groups-1", with(6, "63 20 1 0 3 5 2 9 1 0")},
      {"line-6-groups-65536", with(6, "63 20 65536 0 3 5 2 9 1 0")},
      {"line-6-counts-255-256", with(6, "63 20 100 0 3 255 256 -1 0 0")},
      {"line-6-combo-minus-1", with(6, "63 20 100 0 3 5 2 9 1 -1")},
      {"line-6-combo-32768", with(6, "63 20 100 0 3 5 2 9 1 32768")},
      {"line-6-thresholds-32-bits", with(6, "63 20 100 2147483647 -2147483648 5 2 9 1 0")},
      // a radio group's index in 16 bits, a check box's byte
      {"line-8-radio-32767", with(8, "32767 0 65535 0 0 -1 -1")},
      {"line-9-box-256", with(9, "256 1 255 1 1 0 1 1 0 0")},
      // the break point, stored as one more than it is: 32 bits either way
      {"line-12-break-largest", with(12, "2147483647")},
      {"line-12-break-smallest", with(12, "-2147483648")},
      {"line-12-break-below", with(12, "-2147483647")},
      // the reals within a float's range (the averaging time, the multiplier) and a double's (the step)
      {"line-17-float-largest",
       with(17, " 3.40282346638529E+0038 5  5.00000000000000E+0000 22050  3.40282346638529E+0038")},
      {"line-17-float-beyond",
       with(17, " 3.40282357000000E+0038 5  5.00000000000000E+0000 22050  2.50000000000000E+0000")},
      {"line-17-double-largest",
       with(17, " 2.50000000000000E+0001 5  1.79769313486231E+0308 22050  2.50000000000000E+0000")},
      {"line-17-double-beyond",
       with(17, " 2.50000000000000E+0001 5  1.79769313486233E+0308 22050  2.50000000000000E+0000")},
      {"line-17-smallest", with(17, " 1.40129846432482E-0045 -2147483648  4.94065645841247E-0324 "
                                    "2147483647  1.40129846432482E-0045")},
      // a set's member just below the size the target leaves out
      {"line-18-member-largest", with(18, "[1048575]")},
  };
  for (const auto& [name, lines] : files)
    for (char answer : {'\0', '\1'})
      seeds.add(name + "-" + std::to_string(int(answer)), std::string(1, answer) + joined(lines));
}

// The option fields: the field and the choices in the first byte, then the text typed.
void optionFieldsSeeds(Seeds seeds) {
  const std::vector<std::string> texts{"5",    "-3", "0",           "1",   "70000", "2147483647", "-2147483648",
                                       " 12 ", "x",  "99999999999", "$1F", "1.5",   "+7",         ""};
  for (char field = 0; field < 5; ++field)
    for (char choices : {'\0', '\x30', '\x50', '\x70'})
      for (std::size_t i = 0; i < texts.size(); ++i)
        seeds.add("field" + std::to_string(int(field)) + "-" + std::to_string(int(choices)) + "-" +
                      std::to_string(i),
                  std::string(1, char(field | choices)) + texts[i]);
  // Each field's bounds and the numbers on either side of them, since an edge is found only from a seed that
  // holds it: the threshold within the vectors' size (20) and refused below 0 by OK, a number of groups of
  // at least two for the first method and within 16 bits (65535 itself left out: its heap takes most of a
  // second an input), the events threshold within 0 and the 1000 events read, a break point above 3 and
  // below the largest integer.
  const std::vector<std::vector<std::string>> edges{{"-1", "19", "20", "21"},
                                                    {"2", "65536"},
                                                    {"-1", "1000", "1001"},
                                                    {},
                                                    {"3", "4", "2147483646"}};
  for (char field = 0; field < 5; ++field)
    for (char choices : {'\0', '\x30', '\x50', '\x70'})
      for (const std::string& edge : edges[std::size_t(field)])
        seeds.add("edge" + std::to_string(int(field)) + "-" + std::to_string(int(choices)) + "-" + edge,
                  std::string(1, char(field | choices)) + edge);
  // With bit 7: each text for each of the low bits given, with the selector's bits 5 and 6.
  const auto elsewhere = [&seeds](const std::string& name, std::initializer_list<char> lows, char selector,
                                  const std::vector<std::string>& typed) {
    for (char low : lows)
      for (std::size_t i = 0; i < typed.size(); ++i)
        seeds.add(name + std::to_string(int(low)) + "-" + std::to_string(i),
                  std::string(1, char(0x80 | selector | low)) + typed[i]);
  };
  // the magnification edits of streams 0 and 11, the memory reservation's boxes of the frame step (12) and
  // the number of averaged points (14)
  elsewhere("magnification", {0, 11}, 0, texts);
  elsewhere("memory-box", {12, 14}, 0, texts);
  // the magnifications in a locale whose decimal separator is a comma
  elsewhere("magnification-comma", {0, 11}, 0x20,
            {"1,5", " -0,25 ", "2,5e3", "1.5", ",5", "5,", "1e-3", "1,2,3"});
  // the magnifications at the edges of a float's range (its largest value, one beyond it, its smallest value
  // above 0 and one below half of that) and of the long double's that the reading reads into
  elsewhere("magnification-edge", {0}, 0,
            {"3.4028234e38", "-3.4028234e38", "3.4028236e38", "1.4e-45", "7e-46", "1.1e4932", "1.2e4932"});
  // the threshold asked when stream 0 (samples 0..31) or 5 (bins 0..16) is chosen as the Output stream,
  // with the last component of each and the one after it
  std::vector<std::string> components = texts;
  components.insert(components.end(), {"16", "17", "31", "32"});
  elsewhere("output-threshold", {0, 5}, 0x40, components);
  // a run's isolation (12) and elimination (14) thresholds: the edit's text, then the input box's answer
  elsewhere("run-threshold", {12, 14}, 0x40, {"7", " 12 ", "x", "x\n9", "x\n y", "x\n", "1.5\n-4", ""});
}

// The state the tree file's round trip makes: the flags (bit 0 Centroids, bit 1 a feature-file input, bit 2
// the leaf sets, bit 3 trial divisions), the vectors' size, nc, the events read (16 bits), the events
// announced beyond them (16 bits), the feature set's length and bytes and the number of divisions; the
// choices of the divisions, the values and the settings follow, from the generator once the input ends.
void treeRoundTripSeeds(Seeds seeds) {
  auto state = [](std::uint8_t flags, std::uint8_t size, std::uint8_t nc, std::uint16_t events,
                  std::string features, std::uint8_t divisions) {
    std::string s{char(flags), char(size), char(nc), char(events & 0xFF), char(events >> 8), 0, 0};
    s += char(features.size() - 1);
    return s + features + char(divisions);
  };
  for (std::uint8_t flags = 0; flags < 16; ++flags)
    seeds.add("flags" + std::to_string(flags), state(flags, 4, 4, 99, "\x1b", 6));
  // the root alone, one event, the largest vectors with nc at their last component and every feature,
  // the most events and divisions, an empty feature set
  seeds.add("root-alone", state(1, 2, 2, 9, "\x07", 0));
  seeds.add("one-event", state(5, 2, 1, 0, "\x03", 3));
  seeds.add("widest", state(3, 23, 23, 200, std::string(8, '\xff'), 12));
  seeds.add("largest", state(15, 5, 5, 1499, "\x3f", 39));
  seeds.add("no-features", state(1, 3, 2, 50, std::string(1, '\0'), 4));
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  setTextSeeds(Seeds(root / "set_text"));
  textEventsSeeds(Seeds(root / "text_events"));
  featureFileSeeds(Seeds(root / "feature_file"));
  {
    // 300 events whose first category takes a new value at each: the 256th value ends the reading
    tesmar::gen::SpeechFileOptions o = tesmar::gen::profileNamed("tiny");
    o.events = 300;
    tesmar::gen::SpcFile f = tesmar::gen::speechFeatureFile(o);
    for (std::size_t e = 0; e < f.events.size(); ++e)
      f.events[e].cats[0] = std::uint8_t(e);
    Seeds(root / "reading_run")
        .add("1000-tiny-300-values", std::string("\x10\x00", 2) + tesmar::gen::render(f));
  }
  // the threshold plus one and the break point first: 15 and none, -1 and 2, 254 and none
  for (std::string prefix :
       {std::string("\x10\x00", 2), std::string("\x00\x02", 2), std::string("\xff\x00", 2)})
    featureFileSeeds(Seeds(root / "reading_run"), prefix, 40);
  // The threshold at the last component of the Output stream (the file's last known one, d_count / 2 for
  // all but the signal) and one beyond it; and a file whose Output stream is the signal, whose rows take the
  // whole window whatever the threshold.
  for (std::string_view profile : {"tiny", "four"}) {
    tesmar::gen::SpeechFileOptions o = tesmar::gen::profileNamed(profile);
    o.events = 4;
    const std::string file = tesmar::gen::render(tesmar::gen::speechFeatureFile(o));
    const int last = o.d_count / 2;
    for (int nc : {last, last + 1})
      Seeds(root / "reading_run")
          .add(std::string(profile) + "-nc-" + std::to_string(nc), std::string{char(nc + 1), '\0'} + file);
    if (profile == "four") {
      o.streams = {1, 0};
      for (int nc : {-1, last, int(o.d_count) - 1, int(o.d_count)})
        Seeds(root / "reading_run")
            .add("signal-last-nc-" + std::to_string(nc),
                 std::string{char(nc + 1), '\0'} + tesmar::gen::render(tesmar::gen::speechFeatureFile(o)));
    }
  }
  // category names with line ends, which the options file written after the reading keeps on their lines
  {
    tesmar::gen::SpeechFileOptions o = tesmar::gen::profileNamed("four");
    o.events = 4;
    tesmar::gen::SpcFile f = tesmar::gen::speechFeatureFile(o);
    f.header.cathNames = {"ph\non", "\n", "a\rb\r", "age12\n\n3"};
    Seeds(root / "reading_run")
        .add("names-with-line-ends", std::string("\x10\x00", 2) + tesmar::gen::render(f));
  }
  // the break point at the events of a file and on either side of them, for 4 events and for 40
  for (std::uint32_t events : {4u, 40u})
    for (std::uint32_t breakAt : {events - 1, events, events + 1}) {
      tesmar::gen::SpeechFileOptions o = tesmar::gen::profileNamed("four");
      o.events = events;
      Seeds(root / "reading_run")
          .add("break-" + std::to_string(breakAt) + "-of-" + std::to_string(events),
               std::string{'\x10', char(breakAt)} + tesmar::gen::render(tesmar::gen::speechFeatureFile(o)));
    }
  treeFileSeeds(Seeds(root / "tree_file"), "");
  treeFileSeeds(Seeds(root / "first_centroids"), "\x01");
  treeRoundTripSeeds(Seeds(root / "tree_round_trip"));
  readerInitSeeds(Seeds(root / "reader_init"));
  mainInitSeeds(Seeds(root / "main_init"));
  optionFieldsSeeds(Seeds(root / "option_fields"));
  return 0;
}
