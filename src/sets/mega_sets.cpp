/*
 * Keeps mega sets as byte arrays together with a window, heldFrom_ to heldEnd_, outside which
 * every byte is 0. Single members and ranges are written through bytesToSet, which widens the
 * window first, so that clearing and counting need to visit only the window. The operations on two
 * whole sets write through bytes(), which widens it to the full length. A write that bypassed both
 * would leave members that cardMegaSet misses and clear does not remove.
 */
#include "mega_sets.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/checked.hpp"

namespace tesmar::sets {

TarrSet::TarrSet(std::size_t length) : bytes_(length) {
  if (length == 0)
    throw RangeError("a mega set needs at least one byte");
}

void TarrSet::setLength(std::size_t length) {
  if (length == 0)
    throw RangeError("a mega set needs at least one byte");
  // Both are read before the resize, which may change them: kept is where the added bytes start,
  // held is where the old storage ends.
  const std::size_t kept = bytes_.size(), held = bytes_.capacity();
  bytes_.resize(length);
  // A shorter length cuts the window too: 2..9 cut to 5 bytes becomes 2..5, and 6..9 becomes the
  // empty 5..5.
  heldEnd_ = std::min(heldEnd_, length);
  heldFrom_ = std::min(heldFrom_, heldEnd_);
  // Storage held from a longer length keeps its old bytes; storage taken anew comes zeroed.
  if (length > kept)
    std::fill(bytes_.begin() + std::ptrdiff_t(kept), bytes_.begin() + std::ptrdiff_t(std::min(length, held)),
              std::uint8_t(0));
}

std::span<std::uint8_t> TarrSet::bytesToSet(std::size_t first, std::size_t end) {
  if (first >= end)
    return {};
  // An empty window takes first as it is; a minimum with its old start, often 0, would stretch it
  // over bytes without members.
  heldFrom_ = heldFrom_ < heldEnd_ ? std::min(heldFrom_, first) : first;
  heldEnd_ = std::max(heldEnd_, end);
  return std::span<std::uint8_t>(bytes_).subspan(first, end - first);
}

void TarrSet::clear() {
  std::fill(bytes_.begin() + std::ptrdiff_t(heldFrom_), bytes_.begin() + std::ptrdiff_t(heldEnd_),
            std::uint8_t(0));
  heldFrom_ = heldEnd_ = 0;
}

void includeToMegaSet(Dialogs& dialogs, TarrSet& s, std::uint32_t i) {
  if (i / 8 >= s.length()) {
    dialogs.message(
        "Procedure \"IncludeToMegaSet\", program error.\r\nNumber " + std::to_string(i) +
        " could not be included to set because was too big (because of lack of the target container "
        "capacity).\r\nNumbers should be<=" +
        std::to_string(std::int64_t(s.capacity()) - 1));
    return;
  }
  // Number 20 is bit 4 of byte 2, so the mask is 16.
  s.bytesToSet(i / 8, i / 8 + 1)[0] |= std::uint8_t(1u << (i % 8));
}

void includeRange(TarrSet& s, std::uint32_t lo, std::uint32_t hi) {
  if (lo > hi)
    return;
  // lo is not above hi, so testing hi covers both. It must precede bytesToSet, which does not
  // check the length before moving the window.
  if (hi / 8 >= s.length())
    throw RangeError("mega set range beyond the capacity");
  const std::size_t first = lo / 8, last = hi / 8;
  auto bytes = s.bytesToSet(first, last + 1);
  auto maskFrom = [](unsigned bit) { return std::uint8_t(0xFFu << bit); };
  auto maskTo = [](unsigned bit) { return std::uint8_t(0xFFu >> (7 - bit)); };
  // Within one byte the two masks must be intersected: 2..5 gives 0xFC & 0x3F = 0x3C. Applied one
  // after the other they would set the whole byte.
  if (first == last) {
    bytes.front() |= maskFrom(lo % 8) & maskTo(hi % 8);
    return;
  }
  // For 5..18 the first byte gets 0xE0, byte 1 becomes 0xFF and the last gets 0x07. Bits already
  // set stay set.
  bytes.front() |= maskFrom(lo % 8);
  std::fill(bytes.begin() + 1, bytes.end() - 1, std::uint8_t(0xFF));
  bytes.back() |= maskTo(hi % 8);
}

void excludeFromMegaSet(std::uint32_t i, TarrSet& s) {
  // Testing membership first keeps the window from growing for a number that is not there.
  if (i / 8 < s.length() && inMegaSet(i, s))
    s.bytesToSet(i / 8, i / 8 + 1)[0] &= std::uint8_t(~(1u << (i % 8)));
}

std::uint32_t cardMegaSet(const TarrSet& s) {
  auto bytes = s.heldBytes();
  std::uint64_t n = 0;
  std::size_t b = 0;
  for (std::uint64_t w; b + 8 <= bytes.size(); b += 8) {
    // The window may start at any byte, so the word is copied out rather than read in place.
    std::memcpy(&w, bytes.data() + b, 8);
    n += unsigned(std::popcount(w));
  }
  for (; b < bytes.size(); ++b)
    n += unsigned(std::popcount(bytes[b]));
  return narrow<std::uint32_t>(n);
}

void emptyMegaSet(TarrSet& s) {
  s.clear();
}

void copyMegaSet(Dialogs& dialogs, TarrSet& set1, const TarrSet& set2) {
  std::size_t n = std::min(set1.length(), set2.length());
  std::copy_n(set2.bytes().begin(), n, set1.bytes().begin());
  if (set2.length() > set1.length())
    dialogs.message(
        "MegaSetCopier: Set2 is of greater capacity than Set1, so, may be, not all components from "
        "the Set2 were copied to the Set1");
}

void sumMegaSet(const TarrSet& set1, const TarrSet& set2, TarrSet& result) {
  // The union is built apart and moved in at the end, because result may be set1 or set2.
  TarrSet r(std::max(set1.length(), set2.length()));
  auto out = r.bytes();
  for (std::size_t b = 0; b < set1.length(); ++b)
    out[b] |= set1.bytes()[b];
  for (std::size_t b = 0; b < set2.length(); ++b)
    out[b] |= set2.bytes()[b];
  result = std::move(r);
}

void MegaSetInterSection(const TarrSet& set1, const TarrSet& set2, TarrSet& product) {
  TarrSet r(std::min(set1.length(), set2.length()));
  auto out = r.bytes();
  for (std::size_t b = 0; b < r.length(); ++b)
    out[b] = set1.bytes()[b] & set2.bytes()[b];
  product = std::move(r);
}

TarrSet diffMegaSet(const TarrSet& set1, const TarrSet& set2) {
  TarrSet r = set1;
  auto out = r.bytes();
  // Bytes of set1 beyond set2's length have nothing to lose and stay as copied.
  std::size_t n = std::min(set1.length(), set2.length());
  for (std::size_t b = 0; b < n; ++b)
    out[b] &= std::uint8_t(~set2.bytes()[b]);
  return r;
}

} // namespace tesmar::sets
