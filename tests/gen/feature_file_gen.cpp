/*
 * Turns a description of a feature file into its exact bytes and writes them to disk. A layout
 * computed from the window width and the number of streams fixes every offset; a zero-filled
 * string is then sized for eight header records plus one record per event, and a small helper
 * fills each record within its bounds. Deliberate faults come in at two points: some fields are
 * replaced while their record is filled, and the tail, single-byte changes and final cut are
 * applied afterwards in that order. The long-file writer renders the short description once and
 * repeats its event records.
 */
#include "feature_file_gen.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tesmar::gen {
namespace {

// A record being filled: little-endian fields at byte offsets; what falls outside the record is dropped.
class RecordBytes {
public:
  // The bound checked later is the record's length, not the string's, so the string must already
  // reach start + length. Rendering sizes it in full before it makes any of these.
  RecordBytes(std::string& file, std::uint64_t start, std::uint64_t length)
      : file_(file), start_(start), length_(length) {}

  void byte(std::uint64_t at, std::uint8_t v) {
    if (at < length_)
      file_[start_ + at] = char(v);
  }
  // The low byte goes first whatever the host's byte order: 276 is stored as 14 01 in hexadecimal.
  // Each byte is checked on its own, so a field across the record's end keeps its first part.
  void u16(std::uint64_t at, std::uint16_t v) {
    byte(at, std::uint8_t(v));
    byte(at + 1, std::uint8_t(v >> 8));
  }
  void u32(std::uint64_t at, std::uint32_t v) {
    u16(at, std::uint16_t(v));
    u16(at + 2, std::uint16_t(v >> 16));
  }
  // The text and its zero byte, both cut to the area of `area` bytes from `at`.
  void text(std::uint64_t at, std::string_view s, std::uint64_t area) {
    std::string z(s);
    z += '\0';
    // The area limit protects the next stream's block, which the record check alone would not. A
    // text of exactly `area` bytes fills it and loses its zero byte.
    for (std::uint64_t k = 0; k < z.size() && k < area; ++k)
      byte(at + k, std::uint8_t(z[k]));
  }
  void items(std::uint64_t at, const std::vector<std::uint32_t>& v) {
    for (std::size_t k = 0; k < v.size(); ++k)
      u32(at + 4 * k, v[k]);
  }

private:
  std::string& file_;
  std::uint64_t start_;
  std::uint64_t length_;
};

void recordZero(RecordBytes r, const SpcFile& f, const SpcLayout& L) {
  const SpcHeader& h = f.header;
  r.u16(0, h.d_count);
  // The replacement changes this field alone; offsets still follow the real number of streams.
  r.u16(2, f.raw.streamCount.value_or(std::uint16_t(h.streams.size())));
  // Stream 0's first three items, as far as its block reaches.
  const std::uint64_t s0 = L.streamByte(0);
  const std::uint64_t s0end = s0 + 4 * std::uint64_t(L.W);
  // A block has d_count / 2 + 1 items, so a window of 3 samples leaves room for two of the three
  // and a window of 1 for just one. Without this test the later items would land in the next
  // stream's block.
  auto inStream0 = [&](std::uint64_t at) { return at < s0end; };
  if (inStream0(s0)) {
    r.u16(s0, f.raw.count1.value_or(std::uint16_t(L.recordBytes)));
    r.u16(s0 + 2, h.F0Count);
  }
  if (inStream0(s0 + 4)) {
    r.byte(s0 + 4, h.pWinShape);
    r.byte(s0 + 5, h.pF0WinShape);
    r.byte(s0 + 6, h.p0component);
    r.byte(s0 + 7, h.pJump);
  }
  if (inStream0(s0 + 8)) {
    r.u16(s0 + 8, h.allNormChecksStatesCode);
    r.u16(s0 + 10, h.allOutChecksStatesCode);
  }
  // Written after stream 0's items on purpose of order: in a file without streams these last two
  // items lie where stream 0 would start, and the later writes win.
  for (int k = 0; k < 4; ++k)
    r.byte(L.cathByte() + std::uint64_t(k), h.cathNbrs[std::size_t(k)]);
  r.u16(L.f0Byte(), h.rate);
  // The count field is one byte, so a longer list is announced as 255.
  r.byte(L.f0Byte() + 2, std::uint8_t(std::min<std::size_t>(h.multiMean.size(), 255)));
  r.byte(L.f0Byte() + 3, h.rFrameNbr);
}

void recordOne(RecordBytes r, const SpcFile& f) {
  std::string names;
  if (f.raw.namesRecord) {
    names = *f.raw.namesRecord;
  } else {
    // Names are packed one after another with no fixed areas. The default four take 5 + 7 + 7 + 4
    // = 23 bytes, and what exceeds the record is dropped.
    for (const std::string& n : f.header.cathNames)
      names += n + '\0';
  }
  for (std::size_t k = 0; k < names.size(); ++k)
    r.byte(k, std::uint8_t(names[k]));
}

void recordTwo(RecordBytes r, const SpcFile& f, const SpcLayout& L) {
  // Without an explicit count the header agrees with the events described; an explicit one may
  // announce more or fewer.
  r.u32(0, f.header.sliceNbr.value_or(std::uint32_t(f.events.size())));
  for (std::size_t s = 0; s < f.header.streams.size(); ++s)
    r.text(L.streamByte(s), f.header.streams[s].name(), 4 * std::uint64_t(L.W));
  r.byte(L.cathByte(), f.header.radioByte);
}

void recordThree(RecordBytes r, const SpcFile& f, const SpcLayout& L) {
  const SpcHeader& h = f.header;
  for (int k = 0; k < 4; ++k)
    r.byte(std::uint64_t(k), h.F0drawing[std::size_t(k)]);
  r.u16(L.f0Byte(), h.x1range);
  r.u16(L.f0Byte() + 2, h.cpstrPoint);
  for (std::size_t s = 0; s < h.streams.size(); ++s) {
    const SpcDrawing& d = h.streams[s].drawing;
    const std::uint64_t at = L.streamByte(s);
    // Only the items the stream block has: a narrow window holds no colour.
    const std::array<std::uint32_t, 4> items{std::uint32_t(d.panel) | std::uint32_t(d.decimals) << 8 |
                                                 std::uint32_t(d.half) << 16 | std::uint32_t(d.rev) << 24,
                                             std::uint32_t(d.xrange) | std::uint32_t(d.yrange) << 16,
                                             std::uint32_t(d.color),
                                             std::uint32_t(d.c) | std::uint32_t(d.d) << 16};
    // Stopping at W keeps a narrow stream from writing over its neighbour. In item 0 the panel is
    // the lowest byte, so panel 4 with 1 decimal gives 4 + 256 = 260.
    for (std::uint32_t k = 0; k < items.size() && k < L.W; ++k)
      r.u32(at + 4 * std::uint64_t(k), items[k]);
  }
}

void recordFour(RecordBytes r, const SpcFile& f) {
  // Each category has 32 bytes, one bit per possible value. The character 'a' (97) in the second
  // category sets bit 97 % 8 = 1 of byte 32 + 97 / 8 = 44.
  std::array<std::uint8_t, 128> sets{};
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t v = 0; v < 256; ++v)
      if (f.header.sets[k][v])
        sets[32 * k + v / 8] |= std::uint8_t(1u << (v % 8));
  for (std::size_t i = 0; i < sets.size(); ++i)
    r.byte(i, sets[i]);
}

void eventRecord(RecordBytes r, const SpcFile& f, const SpcLayout& L, std::size_t e) {
  const SpcEvent& ev = f.events[e];
  r.u32(0, std::uint32_t(e));
  for (std::size_t s = 0; s < f.header.streams.size(); ++s) {
    // The number decides which source is used, but values are looked up by the stream's position
    // in the file. A stream without values keeps the zeros the string was created with.
    if (f.header.streams[s].number == 0)
      r.items(L.streamByte(s), signalItems(ev.signal, L.W));
    else if (s < ev.values.size())
      r.items(L.streamByte(s), realItems(ev.values[s], L.W));
  }
  for (int k = 0; k < 4; ++k)
    r.byte(L.cathByte() + std::uint64_t(k), ev.cats[std::size_t(k)]);
  r.u32(L.f0Byte(), std::bit_cast<std::uint32_t>(ev.F0));
}

} // namespace

std::string SpcStream::name() const {
  // A given text wins even when it is empty. The number is converted as an integer, so 7 with
  // caption "Power" gives "7. Power".
  return nameText ? *nameText : std::to_string(number) + ". " + caption;
}

SpcLayout layoutOf(const SpcHeader& h) {
  SpcLayout L;
  // Integer division gives 33 for 64 samples and 2 for 3 samples. The 3 added items are the one
  // before the streams and the two after them, so 2 streams of 33 give 69 items, or 276 bytes.
  L.W = h.d_count / 2u + 1u;
  L.items = std::uint64_t(h.streams.size()) * L.W + 3;
  L.recordBytes = 4 * L.items;
  L.headerBytes = 8 * L.recordBytes;
  return L;
}

std::vector<std::uint32_t> signalItems(std::span<const std::int16_t> samples, std::uint32_t W) {
  std::vector<std::uint32_t> items(W, 0);
  // The even sample takes the low half, so 1 and -2 become 0xFFFE0001. Going through uint16_t
  // first stops a negative sample's sign bits from filling the upper half. Samples beyond W items
  // are ignored and missing ones stay 0.
  for (std::size_t k = 0; k < samples.size() && k / 2 < W; ++k)
    items[k / 2] |= std::uint32_t(std::uint16_t(samples[k])) << (k % 2 == 0 ? 0 : 16);
  return items;
}

std::vector<std::uint32_t> realItems(std::span<const float> values, std::uint32_t W) {
  std::vector<std::uint32_t> items(W, 0);
  for (std::size_t k = 0; k < values.size() && k < W; ++k)
    items[k] = std::bit_cast<std::uint32_t>(values[k]);
  return items;
}

std::string render(const SpcFile& f) {
  const SpcLayout L = layoutOf(f.header);
  std::string bytes(L.headerBytes + f.events.size() * L.recordBytes, '\0');
  auto record = [&](std::uint64_t r) { return RecordBytes(bytes, r * L.recordBytes, L.recordBytes); };
  recordZero(record(0), f, L);
  recordOne(record(1), f);
  recordTwo(record(2), f, L);
  recordThree(record(3), f, L);
  recordFour(record(4), f);
  for (std::size_t k = 0; k < f.header.multiMean.size(); ++k)
    record(5).byte(k, f.header.multiMean[k]);
  record(6).text(0, f.header.waveFileDir, L.recordBytes);
  record(7).text(0, f.header.cathFileDir, L.recordBytes);
  for (std::size_t e = 0; e < f.events.size(); ++e)
    eventRecord(record(8 + e), f, L, e);
  // The tail comes before the byte changes, so their offsets count from the start of the file and
  // may reach into it; offsets past the end are ignored. The cut comes last and can shorten the
  // file but not lengthen it.
  bytes += f.raw.tail;
  for (const auto& [at, v] : f.raw.bytes)
    if (at < bytes.size())
      bytes[at] = char(v);
  if (f.raw.size && *f.raw.size < bytes.size())
    bytes.resize(*f.raw.size);
  return bytes;
}

void writeRepeated(const std::filesystem::path& path, const SpcFile& file, std::uint32_t events) {
  if (file.events.empty())
    throw std::invalid_argument("a file to repeat needs events");
  // The copy lets the header announce the repeated total while the caller's description stays
  // unchanged. The tail is rendered but not written.
  SpcFile announced = file;
  announced.header.sliceNbr = events;
  const std::string bytes = render(announced);
  const SpcLayout L = layoutOf(file.header);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(L.headerBytes));
  for (std::uint32_t e = 0; e < events; ++e) {
    // The event is picked in rotation: with 3 events, record 7 repeats event 1. Its first four
    // bytes are then overwritten with the running number, low byte first, so numbering doesn't
    // restart with each round.
    std::string record = bytes.substr(L.eventByte(e % file.events.size()), L.recordBytes);
    for (int k = 0; k < 4; ++k)
      record[std::size_t(k)] = char(e >> (8 * k));
    out.write(record.data(), std::streamsize(record.size()));
  }
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const SpcFile& file) {
  // Rendering comes before opening, so an exception there leaves an existing file untouched by the
  // truncation.
  const std::string bytes = render(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace tesmar::gen
