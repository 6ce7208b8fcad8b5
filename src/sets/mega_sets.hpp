#pragma once
// Mega sets: sets of non-negative integers far larger than a built-in set (feature components, event numbers,
// node numbers, step numbers), held as bit arrays.
//
// The byte layout is also a file format (the tree file stores the exclude set byte by byte): member i is bit
// (i mod 8) of byte (i div 8), bit 0 the least significant, with no header and no count. A set always has at
// least one byte; its capacity is 8 x length.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dialogs.hpp"
#include "zeroed_bytes.hpp"

namespace tesmar::sets {

class TarrSet {
public:
  // One zero byte: the empty set with capacity 8.
  TarrSet() : bytes_(1, 0) {}
  // `length` zero bytes; a length of 0 is a programming error (RangeError).
  explicit TarrSet(std::size_t length);

  std::size_t length() const { return bytes_.size(); }
  std::uint64_t capacity() const { return 8 * std::uint64_t(bytes_.size()); }
  // Keeps the first bytes; added bytes are 0. A length of 0 is a programming error (RangeError).
  void setLength(std::size_t length);

  // Every byte, to be written as the caller likes: any of them may hold members afterwards.
  std::span<std::uint8_t> bytes() {
    heldFrom_ = 0;
    heldEnd_ = bytes_.size();
    return bytes_;
  }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // The bytes from `heldFrom()` on that may hold members; every byte outside them is 0. A set's length
  // follows its largest member while its members may be few: what walks the members walks these.
  std::size_t heldFrom() const { return heldFrom_; }
  std::span<const std::uint8_t> heldBytes() const {
    return std::span<const std::uint8_t>(bytes_).subspan(heldFrom_, heldEnd_ - heldFrom_);
  }
  // Bytes first..end - 1 (within the length), to be written.
  std::span<std::uint8_t> bytesToSet(std::size_t first, std::size_t end);
  // Every byte 0; the length stays.
  void clear();

  friend bool operator==(const TarrSet& a, const TarrSet& b) { return a.bytes_ == b.bytes_; }

private:
  std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> bytes_;
  std::size_t heldFrom_ = 0, heldEnd_ = 0; // empty: no byte holds a member
};

// True when member i is in s; false when byte i div 8 lies beyond s.
inline bool inMegaSet(std::uint32_t i, const TarrSet& s) {
  std::size_t b = i / 8;
  return b < s.length() && (s.bytes()[b] >> (i % 8) & 1u);
}

// Sets member i; beyond the capacity the set stays unchanged and the program error is shown.
void includeToMegaSet(Dialogs& dialogs, TarrSet& s, std::uint32_t i);
// Sets the members lo..hi byte by byte; hi beyond the capacity is a programming error (RangeError).
void includeRange(TarrSet& s, std::uint32_t lo, std::uint32_t hi);
// Clears member i; beyond the capacity nothing happens.
void excludeFromMegaSet(std::uint32_t i, TarrSet& s);
std::uint32_t cardMegaSet(const TarrSet& s);
// Every byte 0; the length stays.
void emptyMegaSet(TarrSet& s);
// Copies set2 into the first bytes of set1, which keeps its length and its further bytes; a longer set2 is
// cut, with a message.
void copyMegaSet(Dialogs& dialogs, TarrSet& set1, const TarrSet& set2);
// Union; the result has the larger length. The result may be one of the operands.
void sumMegaSet(const TarrSet& set1, const TarrSet& set2, TarrSet& result);
// Intersection; the product has the smaller length. The product may be one of the operands.
void MegaSetInterSection(const TarrSet& set1, const TarrSet& set2, TarrSet& product);
// set1 without the members of set2, in set1's length.
TarrSet diffMegaSet(const TarrSet& set1, const TarrSet& set2);

// The program-wide sets of the options, each starting as one zero byte.
struct SetsState {
  TarrSet featureMegaSet;     // the resulting feature components
  TarrSet featMegaSetInclude; // the components the user includes
  TarrSet featMegaSetExclude; // the components the user excludes
  TarrSet InsertMegaSet;      // steps after which leaf parameters go into the report
  TarrSet fissionMegaSet;     // nodes whose fissions are reported
};

} // namespace tesmar::sets
