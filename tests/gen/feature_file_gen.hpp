#pragma once
// A generator of feature files (.spc) for the tests and the benchmarks: a file is a plain description of its
// header and its events, rendered byte for byte in the layout the reader expects. Malformed files are named
// changes of a valid description (a header field, a text, a cut or a changed byte), so that a test names the
// fault it builds.
#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesmar::gen {

// The drawing parameters of one stream as record 3 holds them.
struct SpcDrawing {
  std::uint8_t panel = 3; // 2 wave, 3 spectra, 4 cepstra, 5 angles
  std::uint8_t decimals = 0;
  std::uint8_t half = 0;
  std::uint8_t rev = 0;
  std::uint16_t xrange = 0;
  std::uint16_t yrange = 0;
  std::int32_t color = 0; // 0x00BBGGRR
  std::uint16_t c = 0;
  std::uint16_t d = 0;
};

struct SpcStream {
  std::uint8_t number = 1; // 0 is the signal window; 1..11 spectra, phases and cepstra
  std::string caption;     // the name is written "number. caption"
  SpcDrawing drawing;
  std::optional<std::string> nameText; // the whole name instead, for names that break the rule

  std::string name() const;
};

struct SpcHeader {
  std::uint16_t d_count = 64; // window width in samples
  std::vector<SpcStream> streams;
  std::uint16_t F0Count = 512;
  std::uint8_t pWinShape = 0;
  std::uint8_t pF0WinShape = 0;
  std::uint8_t p0component = 0;
  std::uint8_t pJump = 160;
  std::uint16_t allNormChecksStatesCode = 0;
  std::uint16_t allOutChecksStatesCode = 0;
  std::array<std::uint8_t, 4> cathNbrs{}; // announced value counts of categories 1..4
  std::uint16_t rate = 16000;
  std::vector<std::uint8_t> multiMean; // the averaging list; its length is NbrOfMultiMean (at most 255)
  std::uint8_t rFrameNbr = 0;
  std::array<std::string, 4> cathNames{"phon", "person", "gender", "age"};
  std::optional<std::uint32_t> sliceNbr;             // nothing: the number of events
  std::uint8_t radioByte = 0;                        // the CCR-bundle index as the raw byte
  std::array<std::uint8_t, 4> F0drawing{1, 1, 1, 1}; // panel, decimals, half, reverse of the T0 plot
  std::uint16_t x1range = 500;
  std::uint16_t cpstrPoint = 40;
  std::array<std::bitset<256>, 4> sets; // the values of categories 1..4
  std::string waveFileDir;
  std::string cathFileDir;
};

struct SpcEvent {
  std::vector<std::int16_t> signal;       // the window, d_count samples, for a stream numbered 0
  std::vector<std::vector<float>> values; // per stream in file order, W values (ignored for the signal)
  std::array<std::uint8_t, 4> cats{};     // categories 1..4
  float F0 = 0;                           // Hz, 0 when unvoiced
};

// Changes below the description: header fields that disagree with the layout, raw record bytes, a cut.
struct SpcRaw {
  std::optional<std::uint16_t> streamCount; // the stream count field instead of the number of streams
  std::optional<std::uint16_t> count1;      // the record length field instead of the record's length
  std::optional<std::string> namesRecord;   // the bytes of record 1 instead of the four names
  std::vector<std::pair<std::uint64_t, std::uint8_t>> bytes; // bytes changed after rendering
  std::string tail;                                          // bytes after the last record
  std::optional<std::uint64_t> size;                         // the file cut to this many bytes
};

struct SpcFile {
  SpcHeader header;
  std::vector<SpcEvent> events;
  SpcRaw raw;
};

struct SpcLayout {
  std::uint32_t W = 0;     // items per stream
  std::uint64_t items = 0; // items per record
  std::uint64_t recordBytes = 0;
  std::uint64_t headerBytes = 0; // the eight header records
  std::uint64_t streamByte(std::size_t s) const { return 4 * (1 + std::uint64_t(s) * W); }
  std::uint64_t cathByte() const { return items * 4 - 8; }
  std::uint64_t f0Byte() const { return items * 4 - 4; }
  std::uint64_t eventByte(std::uint64_t e) const { return headerBytes + e * recordBytes; }
};
SpcLayout layoutOf(const SpcHeader& h);

// The bytes of a file. Texts longer than their area are cut without their zero byte; bytes of a header
// record that no field names are 0.
std::string render(const SpcFile& file);
void writeFile(const std::filesystem::path& path, const SpcFile& file);
// A long file made from a short one: its header announcing `events` events, then its event records over and
// over (each with its own slice number) until there are that many. For benchmarks of files far larger than a
// description would hold in memory.
void writeRepeated(const std::filesystem::path& path, const SpcFile& file, std::uint32_t events);

// The items of stream values as the file holds them: the signal as pairs of samples, the rest as reals.
std::vector<std::uint32_t> signalItems(std::span<const std::int16_t> samples, std::uint32_t W);
std::vector<std::uint32_t> realItems(std::span<const float> values, std::uint32_t W);

// A named change of a valid file, for the catalogue of malformed and unusual files.
struct SpcChange {
  std::string_view name;
  std::string_view what;
  void (*apply)(SpcFile& file);
};
std::span<const SpcChange> spcChanges();
// The change of a name; std::invalid_argument for an unknown one.
const SpcChange& spcChange(std::string_view name);
SpcFile changed(SpcFile file, std::string_view name);

} // namespace tesmar::gen
