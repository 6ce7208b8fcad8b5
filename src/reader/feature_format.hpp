#pragma once
// The layout of a feature file. A record is item 0 (a 32-bit field), then the stream blocks (W items per
// stream, W = d_count div 2 + 1), then the category item (four bytes) and the F0 item. The first `head`
// records form the header; record head + e holds event e. The layout follows from the window width and the
// number of streams alone: the record length the header also states is only checked against it.
#include <bit>
#include <cstdint>
#include <vector>

#include "item_file.hpp"

namespace tesmar::reader {

using Items = std::vector<Item>;

// Header records before the record of event 0.
constexpr std::uint16_t head = 8;
// Stream numbers 0..maxStreamNbr - 1 have a plot box and an Output box; a stream numbered higher keeps its
// header values but is never drawn or chosen for output.
constexpr std::uint8_t maxStreamNbr = 12;

inline bool knownStream(std::uint8_t number) {
  return number < maxStreamNbr;
}

inline std::uint16_t lowHalf(Item v) {
  return std::uint16_t(v & 0xFFFFu);
}
inline std::uint16_t highHalf(Item v) {
  return std::uint16_t(v >> 16);
}
// Byte k (0..3) of an item, in file order.
inline std::uint8_t itemByte(Item v, int k) {
  return std::uint8_t(v >> (8 * k));
}
inline float itemReal(Item v) {
  return std::bit_cast<float>(v);
}

// The signal window's reading of one item: two signed 16-bit samples, the low half first.
struct TsingInt {
  std::int16_t lo = 0;
  std::int16_t hi = 0;
};
inline TsingInt singInt(Item v) {
  return {std::int16_t(lowHalf(v)), std::int16_t(highHalf(v))};
}

struct RecordLayout {
  std::uint32_t W = 0;       // items per stream block
  std::uint32_t streams = 0; // stream blocks per record
  std::uint64_t items = 0;   // R = streams x W + 3

  std::uint64_t streamItem(std::uint32_t s) const { return 1 + std::uint64_t(s) * W; }
  std::uint64_t cathItem() const { return 1 + std::uint64_t(streams) * W; }
  std::uint64_t f0Item() const { return cathItem() + 1; }
  std::uint64_t bytes() const { return items * sizeof(Item); }
  // The first item of record r (header records first).
  std::uint64_t recordStart(std::uint64_t r) const { return r * items; }
};

inline RecordLayout layoutOf(std::uint16_t d_count, std::uint32_t streams) {
  const std::uint32_t W = d_count / 2u + 1u;
  return {W, streams, std::uint64_t(streams) * W + 3};
}

} // namespace tesmar::reader
