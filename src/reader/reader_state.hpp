#pragma once
// The Data Reader's state of a feature file: the open file with the record last read. The header values that
// the decoders fill are the program's (EventsContext::featureHeader, engine/events/feature_header.hpp).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/events/feature_header.hpp"
#include "feature_format.hpp"
#include "item_file.hpp"

namespace tesmar::reader {

// The header values live in the program's events layer, where the layers below the Data Reader read them.
using engine::FeatureHeader;
using engine::TcathNamesArr;
using engine::TcountsRec;
using engine::TdrawingsParam;
using engine::TpanelDecHalfRev;
using engine::TparamRec;
using engine::TratePeriods;

constexpr std::size_t maxTextLength = 255; // names and paths of the header keep at most this many bytes

// The record layout the header's window width and stream count give.
inline RecordLayout layoutOf(const FeatureHeader& h) {
  return layoutOf(h.d_count, h.nbrOfStreams);
}

// One record as read: its items as they stand in the file, and the fields of an event record.
struct TinPutRecord {
  Items items; // the whole record; header items that are not reals are reinterpreted by the decoders
  RecordLayout layout;
  std::uint32_t IsliceNbr = 0;
  std::uint8_t Iphon = 0, Iperson = 0, Igender = 0, Iage = 0;
  float IF0 = 0;

  // The W items of stream s (file order).
  std::span<const Item> IstreamArray(std::uint32_t s) const {
    return std::span<const Item>(items).subspan(layout.streamItem(s), layout.W);
  }
  std::uint8_t Icath(int k) const {
    const std::array<std::uint8_t, 4> v{Iphon, Iperson, Igender, Iage};
    return v[engine::cathIndex(k)];
  }
};

struct ReaderState {
  ItemFile inpFile;         // the feature file being read
  TinPutRecord inPutRecord; // the record last read
  Items singleArr;          // a whole header record, for the decoders that read one
};

} // namespace tesmar::reader
