/*
 * Picks header values and event records out of the raw bytes by item arithmetic alone.
 * decodeHeader() comes first, because its W and R locate everything that eventRecords() and
 * recordOf() address later.
 */
#include "feature_decoder.hpp"

namespace tesmar::fuzz {

// Does no bounds check: the caller must know that item index lies whole in the data.
std::uint32_t itemAt(const std::uint8_t* data, std::size_t index) {
  const std::uint8_t* p = data + 4 * index;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::optional<DecodedHeader> decodeHeader(const std::uint8_t* data, std::size_t size) {
  if (size < 4)
    return std::nullopt;
  DecodedHeader d;
  d.d_count = std::uint16_t(itemAt(data, 0));
  d.streams = std::uint16_t(itemAt(data, 0) >> 16);
  // A width of 10 with 2 streams gives W = 6 and R = 15.
  d.W = d.d_count / 2 + 1;
  d.R = std::size_t(d.streams) * d.W + 3;
  const std::size_t W = d.W, R = d.R;
  if (size / 4 < 4 * R)
    return std::nullopt;
  d.announced = itemAt(data, 2 * R);
  const std::size_t record3 = 3 * R;
  d.f0Panel = itemAt(data, record3);
  d.x1range = itemAt(data, record3 + R - 1) & 0xFFFF;
  for (std::size_t s = 0; s < d.streams; ++s) {
    const std::size_t block = record3 + 1 + s * W;
    const std::uint32_t looks = itemAt(data, block), ranges = itemAt(data, block + 1);
    engine::TdrawingsParam p{std::uint8_t(looks),
                             std::uint8_t(looks >> 8),
                             (looks >> 16 & 0xFF) != 0,
                             (looks >> 24) != 0,
                             std::uint16_t(ranges),
                             std::uint16_t(ranges >> 16),
                             0};
    std::pair<std::uint16_t, std::uint16_t> tree{0, 0};
    // Below a width of 6 a block has fewer than four items, and these reads would run past it;
    // colour and tree values then stay 0.
    if (W >= 4) {
      p.chartColor = std::int32_t(itemAt(data, block + 2));
      const std::uint32_t cd = itemAt(data, block + 3);
      tree = {std::uint16_t(cd), std::uint16_t(cd >> 16)};
    }
    d.drawings.push_back(p);
    d.treeValues.push_back(tree);
  }
  return d;
}

std::size_t eventRecords(const DecodedHeader& d, std::size_t size) {
  const std::size_t records = size / 4 / d.R;
  // Guards the unsigned subtraction from wrapping. With R = 15, 600 bytes make 10 records and so 2
  // events.
  return records > 8 ? records - 8 : 0;
}

std::array<std::uint8_t, 4> DecodedRecord::categories(std::size_t streams) const {
  const std::uint32_t v = itemAt(data, first + 1 + streams * W);
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// The record borrows data without checking that it lies within the file.
DecodedRecord recordOf(const std::uint8_t* data, const DecodedHeader& d, std::size_t record) {
  return {data, record * d.R, d.W};
}

} // namespace tesmar::fuzz
