/*
 * Takes header records apart: bytes become texts and value sets, half items become ranges, and
 * digits become stream numbers. The functions read no file and keep no state; readHeader hands
 * them the items of one record or stream block, in record order. That order matters, because the
 * averaging list and the drawing parameters go into arrays that the decoding of record 0 has
 * sized. Names and stream names both come from bytes taken in file order, low byte first.
 */
#include "header_decoders.hpp"

#include <algorithm>
#include <array>

#include "platform/checked.hpp"
#include "reader_messages.hpp"

namespace tesmar::reader {

using std::to_string;

std::string textUpToZero(std::span<const Item> items) {
  std::string text;
  for (Item v : items)
    for (int k = 0; k < 4; ++k) {
      const char ch = char(itemByte(v, k));
      if (ch == '\0' || text.size() == maxTextLength)
        return text;
      text += ch;
    }
  return text;
}

// Each zero byte moves on to the next name, so the bytes "ab", 0, 0, "cd", 0 give "ab", an empty
// name and "cd".
TcathNamesArr cathNameDecoder(const Items& singleArr, std::uint32_t recSize, std::uint8_t cathNbr) {
  TcathNamesArr names;
  const std::size_t n = std::min<std::size_t>(recSize / 4, singleArr.size());
  const std::size_t wanted = std::min<std::size_t>(cathNbr, names.size());
  std::size_t k = 0; // the name being built
  // Both loops test k, since the last name can end in the middle of an item and names[k] must not
  // be reached after it.
  for (std::size_t i = 0; i < n && k < wanted; ++i)
    for (int b = 0; b < 4 && k < wanted; ++b) {
      const char ch = char(itemByte(singleArr[i], b));
      // Bytes beyond maxTextLength are dropped but still scanned, so the next name starts after
      // the right zero byte.
      if (ch == '\0')
        ++k;
      else if (names[k].size() < maxTextLength)
        names[k] += ch;
    }
  return names;
}

engine::TcharSet setRetriev(ErrorsContext& ctx, const Items& singleArr, std::size_t position,
                            std::uint16_t d_count, std::string_view encodedSet) {
  // A set whose items lie beyond the record keeps no bytes of another set: what is missing stays empty.
  std::array<std::uint8_t, 32> buffer{};
  // Items found before the record ends are kept, and the break limits the message to one per set.
  for (std::size_t i = 0; i < 8; ++i) {
    if (position + i >= singleArr.size()) {
      showMessage(ctx, Msg::SetsCut, {{"d_count", to_string(d_count)}, {"encodedSet", encodedSet}});
      break;
    }
    for (int b = 0; b < 4; ++b)
      buffer[4 * i + std::size_t(b)] = itemByte(singleArr[position + i], b);
  }
  engine::TcharSet set;
  // Value v is bit v mod 8 of byte v div 8: value 65 is bit 1 of byte 8, the lowest byte of the
  // set's third item.
  for (std::size_t v = 0; v < set.size(); ++v)
    set[v] = (buffer[v / 8] >> (v % 8)) & 1u;
  return set;
}

void cathSetsDecoder(ErrorsContext& ctx, FeatureHeader& h, const Items& singleArr) {
  constexpr std::array<std::string_view, 4> setNames{"phonSet", "personSet", "genderSet", "ageSet"};
  std::size_t position = 0;
  for (int k = 1; k <= 4; ++k) {
    h.headerSet(k) = setRetriev(ctx, singleArr, position, h.d_count, setNames[std::size_t(k - 1)]);
    position += 8;
  }
}

void retrieveMultiMeanList(ErrorsContext& ctx, FeatureHeader& h, const Items& singleArr,
                           std::uint8_t nbrOfMultiMean) {
  // Rounded up to whole items: 5 entries take 2 items and write 8 bytes, which is why frameNbrArr
  // is sized with spare room when the count is no multiple of 4.
  const std::size_t items = (std::size_t(nbrOfMultiMean) + 3) / 4;
  for (std::size_t i = 0; i < items; ++i) {
    if (i >= singleArr.size()) {
      showMessage(ctx, Msg::MultiMeanCut,
                  {{"items", to_string(singleArr.size())}, {"NbrOfMultiMean", to_string(nbrOfMultiMean)}});
      return;
    }
    for (int j = 0; j < 4; ++j)
      at(h.frameNbrArr, 4 * i + std::size_t(j)) = itemByte(singleArr[i], j);
  }
}

std::string streamsNamesRetrieve(std::span<const Item> stream) {
  return textUpToZero(stream);
}

StreamNumber streamNumberOf(std::string_view name) {
  StreamNumber n;
  const std::size_t dot = name.find('.');
  for (char ch : name.substr(0, dot == std::string_view::npos ? 0 : dot))
    if (ch != ' ')
      n.text += ch;
  if (n.text.empty() ||
      !std::all_of(n.text.begin(), n.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return n;
  unsigned value = 0;
  for (char ch : n.text) {
    value = value * 10 + unsigned(ch - '0');
    // Testing after every digit keeps value from overflowing, however long the number text is.
    if (value > 255) {
      n.kind = StreamNumber::Kind::TooHigh;
      return n;
    }
  }
  n.kind = StreamNumber::Kind::Number;
  n.value = std::uint8_t(value);
  return n;
}

bool dollarCaption(std::string_view name) {
  const std::size_t dot = name.find('.');
  // In "3.a$" the dot is at 1 and the "$" at 3, so it counts; "3.$" is too short.
  return dot != std::string_view::npos && dot + 2 < name.size() && name[dot + 2] == '$';
}

std::int8_t radioIndexOf(std::uint8_t byte) {
  // The cast comes first, so byte 255 is -1 and byte 200 (-56) also becomes -1, while 7 becomes 3.
  return std::int8_t(std::clamp<int>(std::int8_t(byte), -1, 3));
}

void drawingParamsDecode(ErrorsContext& ctx, FeatureHeader& h, std::uint32_t s,
                         std::span<const Item> stream) {
  TdrawingsParam& p = at(h.drawingsArr, s);
  if (!stream.empty()) {
    p.rPanelNbr = itemByte(stream[0], 0);
    p.rDecimals = itemByte(stream[0], 1);
    p.rHalf = itemByte(stream[0], 2) != 0;
    p.rRev = itemByte(stream[0], 3) != 0;
  }
  if (stream.size() < 2) {
    showMessage(ctx, Msg::NoGraphicsParameters, {{"d_count", to_string(h.d_count)}});
    return;
  }
  p.xrange = lowHalf(stream[1]);
  p.yrange = highHalf(stream[1]);
  // A window width of 4 or 5 gives blocks of 3 items, which end here with c[s] and d[s] untouched.
  if (stream.size() < 4) {
    p.chartColor = 0;
    showMessage(ctx, Msg::NoColours, {{"name", at(h.StreamNamesArr, s)}});
    return;
  }
  p.chartColor = std::int32_t(stream[2]);
  at(h.c, s) = lowHalf(stream[3]);
  at(h.d, s) = highHalf(stream[3]);
}

} // namespace tesmar::reader
