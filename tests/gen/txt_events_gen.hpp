#pragma once
// A generator of text events files for the tests and benchmarks: a file is a plain description (preamble,
// count line, vector size line, value range line, header, rows) rendered to bytes, so that a test can build
// any malformed case by changing one field of a valid file. Random valid files come with the model of what a
// reader must store from them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tesmar::gen {

struct TxtRow {
  std::array<std::uint8_t, 4> cats{'a', 'a', 'a', 'a'};
  std::vector<std::string> comps; // component texts
  std::string catSep = " ";       // between the category values (may be empty)
  std::string compSep = " ";      // before each component
  std::string tail;               // after the components, up to the line end
  // Line breaks inside the row: after category value k (1..3) or before component j (> 0), so the row goes
  // on on the next line.
  int breakAfterCat = 0;
  int breakBeforeComp = 0;
};

struct TxtFile {
  std::vector<std::string> preamble{"Test events"};
  std::string countLine = "4 events";
  std::vector<std::string> beforeSize; // lines of blanks and tabs before the vector size line
  std::string sizeLine = "3";
  std::vector<std::string> beforeRange;
  std::string rangeLine = "100";
  std::string header = "phon person gender age";
  std::vector<std::string> beforeRows; // blank lines between the header and the first row
  std::vector<TxtRow> rows;
  std::string eol = "\r\n";
  bool finalEol = true;
};

// The bytes of a file.
std::string render(const TxtFile& file);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
void writeFile(const std::filesystem::path& path, const TxtFile& file);

// A row of the given category characters and component texts.
TxtRow row(std::string_view cats, std::vector<std::string> comps);
// A small valid file: count rows announced, size components per row, rows with the categories of cats (one
// string of four characters per row) and the components row r: r.1, r.2, ...
TxtFile simpleFile(std::uint32_t count, int size, const std::vector<std::string>& cats);

// What a reader must store from a file read with `readComponents` components per row (nc + 1 once clamped).
struct TxtModel {
  std::uint32_t count = 0;
  int vectorsSize = 0;
  int range = 0;
  std::array<std::string, 4> names;
  std::vector<std::array<std::uint8_t, 4>> cats;      // per event
  std::vector<std::vector<float>> vects;              // per event, readComponents values
  std::array<std::vector<std::uint8_t>, 4> codeOrder; // per variable the values in order of first appearance
};

struct RandomFileOptions {
  std::uint32_t count = 100; // events announced
  std::uint32_t rows = 100;  // rows in the file (fewer rows than events are reused cyclically)
  int size = 8;              // components per row in the file
  int readComponents = 8;    // components the reader reads per row (nc + 1), at most size
  std::array<std::string, 4> values{"ab", "xyz", "mf", "0123"}; // the values of each variable
  double noise = 1.0;      // spread of the components around their category's centre
  bool formatNoise = true; // vary separators, line ends, number forms, comments and line layout
};

// A random valid file and its model.
struct Generated {
  TxtFile file;
  TxtModel model;
};
Generated randomFile(const RandomFileOptions& opts, std::mt19937& rng);

// A large plain file for benchmarks: rows of four categories and `size` components with six decimals.
void writeLargeFile(const std::filesystem::path& path, std::uint32_t events, int size, std::uint32_t seed);

} // namespace tesmar::gen
