// The catalogue of malformed and unusual feature files, each a named change of a valid description.
#include <stdexcept>

#include "feature_file_gen.hpp"

namespace tesmar::gen {
namespace {

SpcLayout layout(const SpcFile& f) {
  return layoutOf(f.header);
}

// The byte offset of the last event's record; a file without events gets one event first.
std::uint64_t lastEvent(SpcFile& f) {
  // The added event is a default one, so its record holds slice number 0 and zeros. Unless the
  // slice count is set, the header then announces one event, which the cuts built on this offset
  // go on to truncate.
  if (f.events.empty())
    f.events.emplace_back();
  // With 2 streams and a 64-sample window, a record has 276 bytes and the header 2208, so the last
  // of 3 events starts at 2208 + 2 * 276 = 2760. Callers add to this offset to place a cut: item 0
  // is cut at 2762. The layout depends on the header alone, so adding an event here doesn't
  // disturb a layout taken in the same expression.
  return layout(f).eventByte(f.events.size() - 1);
}

SpcStream& lastStream(SpcFile& f) {
  // Calling back() on an empty vector is undefined, so a description without streams is refused
  // before anything is changed.
  if (f.header.streams.empty())
    throw std::invalid_argument("the change needs a file with streams");
  return f.header.streams.back();
}

// Each entry needs a lambda without captures, since apply is a plain function pointer. Entries
// that set header or event fields move the layout along with them, while those that set raw fields
// make the bytes disagree with it. Texts with inner zero bytes are built with an explicit length,
// because a bare literal would end at its first zero. The unterminated texts are made longer than
// their area, so that rendering cuts off the closing zero.
constexpr SpcChange changes[] = {
    {"empty", "no byte at all", [](SpcFile& f) { f.raw.size = 0; }},
    {"first-item-cut", "3 bytes: not even the first item", [](SpcFile& f) { f.raw.size = 3; }},
    {"header-cut", "cut in the middle of the header",
     [](SpcFile& f) { f.raw.size = layout(f).headerBytes / 2; }},
    {"header-only", "the header and no event record",
     [](SpcFile& f) {
       f.raw.size = layout(f).headerBytes;
       // Pinning the count to the events described makes the header announce records that the cut
       // removes, even if the description carried another slice count.
       f.header.sliceNbr = std::uint32_t(f.events.size());
     }},
    {"streams-300", "the stream count field says 300", [](SpcFile& f) { f.raw.streamCount = 300; }},
    {"streams-0", "the stream count field says 0", [](SpcFile& f) { f.raw.streamCount = 0; }},
    {"window-3", "a window of 3 samples (2 items per stream)", [](SpcFile& f) { f.header.d_count = 3; }},
    {"window-2048", "a window of 2048 samples: a header above 65535 items with 12 streams",
     [](SpcFile& f) { f.header.d_count = 2048; }},
    {"rate-0", "a sampling rate of 0", [](SpcFile& f) { f.header.rate = 0; }},
    {"count1-differs", "the record length field 4 bytes longer than the record",
     [](SpcFile& f) { f.raw.count1 = std::uint16_t(layout(f).recordBytes + 4); }},
    {"count1-not-multiple-of-4", "the record length field 2 bytes longer than the record",
     [](SpcFile& f) { f.raw.count1 = std::uint16_t(layout(f).recordBytes + 2); }},
    {"names-double-zero", "two zero bytes after the first category name",
     [](SpcFile& f) { f.raw.namesRecord = std::string("a\0\0b\0c\0d\0", 9); }},
    {"names-trailing-bytes", "bytes other than zero after the fourth name",
     [](SpcFile& f) { f.raw.namesRecord = std::string("ph\0pe\0ge\0ag\0junk\0more", 21); }},
    {"stream-name-without-dot", "the last stream's name has no \".\"",
     [](SpcFile& f) { lastStream(f).nameText = "7 Power Cepstrum"; }},
    {"stream-number-word", "the last stream's number is a word",
     [](SpcFile& f) { lastStream(f).nameText = "x. Foo"; }},
    {"stream-number-signed", "the last stream's number has a sign",
     [](SpcFile& f) { lastStream(f).nameText = "+3. Foo"; }},
    {"stream-number-hex", "the last stream's number is written in hexadecimal",
     [](SpcFile& f) { lastStream(f).nameText = "$3. Foo"; }},
    {"stream-number-300", "the last stream is numbered 300",
     [](SpcFile& f) { lastStream(f).nameText = "300. Foo"; }},
    {"stream-name-blanks-dollar", "the last stream's name \" 3 . $X\": number 3 and magnification 20",
     [](SpcFile& f) { lastStream(f).nameText = " 3 . $X"; }},
    {"stream-numbered-12", "the last stream numbered 12", [](SpcFile& f) { lastStream(f).number = 12; }},
    {"streams-above-11", "every stream numbered 12 or more",
     [](SpcFile& f) {
       // Three streams become 12, 13 and 14. A signal stream loses its 0 as well, so its block is
       // then filled from the event's values and no longer from its samples.
       for (std::size_t s = 0; s < f.header.streams.size(); ++s)
         f.header.streams[s].number = std::uint8_t(12 + s);
     }},
    {"stream-name-unterminated", "the last stream's name fills its block without a zero byte",
     [](SpcFile& f) { lastStream(f).nameText = "9. " + std::string(4 * std::size_t(layout(f).W), 'n'); }},
    {"path-unterminated", "the wave file path fills its record without a zero byte",
     [](SpcFile& f) { f.header.waveFileDir = std::string(layout(f).recordBytes + 10, 'p'); }},
    {"slices-0", "the slice count is 0", [](SpcFile& f) { f.header.sliceNbr = 0; }},
    {"slices-beyond-file", "the slice count is 7 more than the event records",
     [](SpcFile& f) { f.header.sliceNbr = std::uint32_t(f.events.size() + 7); }},
    {"last-event-cut-in-item-0", "the last event record ends inside its item 0",
     [](SpcFile& f) { f.raw.size = lastEvent(f) + 2; }},
    {"last-event-cut-in-stream-1", "the last event record ends inside stream 1",
     [](SpcFile& f) { f.raw.size = lastEvent(f) + layout(f).streamByte(1) + 9; }},
    {"last-event-cut-in-f0", "the last event record ends inside its F0 item",
     [](SpcFile& f) { f.raw.size = lastEvent(f) + layout(f).f0Byte() + 1; }},
    {"trailing-partial-item", "3 bytes after the last record",
     [](SpcFile& f) { f.raw.tail = "\x01\x02\x03"; }},
    {"radio-200", "the CCR-bundle byte 200 (-56 as signed)", [](SpcFile& f) { f.header.radioByte = 200; }},
    {"radio-7", "the CCR-bundle byte 7", [](SpcFile& f) { f.header.radioByte = 7; }},
    {"multimean-255", "an averaging list of 255 frames (64 items)",
     [](SpcFile& f) {
       // The list holds 1 to 255, the largest length its count byte can express. It takes 255
       // bytes of record 5, so a shorter record keeps just the start of it: one stream with a
       // 64-sample window has 144-byte records and stores the first 144 entries.
       f.header.multiMean.resize(255);
       for (std::size_t k = 0; k < 255; ++k)
         f.header.multiMean[k] = std::uint8_t(k + 1);
     }},
};

} // namespace

std::span<const SpcChange> spcChanges() {
  return changes;
}

// The returned reference points into the static table and stays valid for the whole run. Names are
// compared exactly, and the first match wins if two entries share one.
const SpcChange& spcChange(std::string_view name) {
  for (const SpcChange& c : changes)
    if (c.name == name)
      return c;
  throw std::invalid_argument("no change named " + std::string(name));
}

// The description is taken by value, so the caller's own stays as it was and one valid base can
// serve many changes. An unknown name throws before anything is altered.
SpcFile changed(SpcFile file, std::string_view name) {
  // Order matters when changes are stacked, because a cut is computed from the layout at this
  // moment. For 2 streams and 64 samples, "header-cut" followed by "window-3" keeps the cut at
  // 1104 bytes; the other way round it falls at 112.
  spcChange(name).apply(file);
  return file;
}

} // namespace tesmar::gen
