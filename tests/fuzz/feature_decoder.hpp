#pragma once
// A feature file as a person reads it, independently of the program's decoders, for the targets that check
// what the program read: little-endian 32-bit items; item 0 holds the window width (low half) and the stream
// count (high half), which give the record length R = streams x (width div 2 + 1) + 3 items. Records 0..7
// are the header, record 8 + e holds event e.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/events/feature_header.hpp"

namespace tesmar::fuzz {

std::uint32_t itemAt(const std::uint8_t* data, std::size_t index);

// Record 3 holds the drawing parameters: item 0 those of the F0 plot, in each stream's block item 0 its
// panel, decimals, half and reverse bytes, item 1 its x range (low half) and y range (high half), item 2 its
// colour and item 3 its two tree-file values, and in the record's last item the T0 plot's range (low half).
// Record 2's item 0 announces the number of events.
struct DecodedHeader {
  std::uint16_t d_count = 0, streams = 0;
  std::size_t W = 0, R = 0; // items per stream block, per record
  std::uint32_t f0Panel = 0, x1range = 0, announced = 0;
  std::vector<engine::TdrawingsParam> drawings;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> treeValues;
};

// Only for a file that holds the first four records whole.
std::optional<DecodedHeader> decodeHeader(const std::uint8_t* data, std::size_t size);

// The events the file holds: whole records after the eight of the header.
std::size_t eventRecords(const DecodedHeader& d, std::size_t size);

// A record: the items of stream s, the four category bytes (after the stream blocks) and F0's bits (the item
// after them).
struct DecodedRecord {
  const std::uint8_t* data = nullptr;
  std::size_t first = 0; // the record's first item
  std::size_t W = 0;
  std::uint32_t streamItem(std::size_t s, std::size_t j) const { return itemAt(data, first + 1 + s * W + j); }
  std::array<std::uint8_t, 4> categories(std::size_t streams) const;
  std::uint32_t f0Bits(std::size_t streams) const { return itemAt(data, first + 2 + streams * W); }
};
DecodedRecord recordOf(const std::uint8_t* data, const DecodedHeader& d, std::size_t record);
// The record of event e.
inline DecodedRecord eventOf(const std::uint8_t* data, const DecodedHeader& d, std::size_t e) {
  return recordOf(data, d, 8 + e);
}

} // namespace tesmar::fuzz
