// Writes the seed corpus of every fuzz target into <dir>/<target>/: valid inputs of the generators and
// every malformed case they know by name, so that each target starts from what the tests already build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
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
                                       "1048576", "[1048574..1048576]"};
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

// A prefix, then the file: the tree file's reader and the first centroids' (whose first byte is the
// dividing method) take the same files.
void treeFileSeeds(Seeds seeds, const std::string& prefix) {
  const std::vector<std::string> lines = tesmar::gen::treeFileLines(treeOfARun());
  seeds.add("valid", prefix + joined(lines));
  seeds.add("valid-lf", prefix + joined(lines, "\n"));
  for (const tesmar::gen::TreeChange& c : tesmar::gen::treeChanges())
    seeds.add(std::string(c.name), prefix + joined(tesmar::gen::treeChanged(lines, c.name)));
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
