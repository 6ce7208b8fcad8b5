#pragma once
// The reader of text events files (the format is in text_events_format.hpp): the header, one event row at a
// time with the return to the file's start when the rows run out, the re-processing of stored events, and
// the reading loop that fills the event store while preprocessing and plotting each event.
//
// A header that fails marks the input unusable: its count becomes 0 and the reading loop reads nothing.
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct EventsContext;
struct EngineContext;
} // namespace tesmar

namespace tesmar::engine {

// Reads the header: EventNbr := the number of events; the vector size, the value range and the names of the
// four variables. A failure shows the format message (error100).
void txtDataParameters(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain);
// Reads event row n into the record and the store; a failure shows error100, keeps what was read and skips
// the rest of the row's line.
void txtInputer(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord);
// Rebuilds event n from its stored as-read vector and category values, without touching the file.
void txtPreprocessor(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord);
// The reading loop over events 0..eventNbr-1 with the procedure bound to inputer.
void TXTvectorAndCathListRead(EngineContext& ctx, std::uint32_t eventNbr);

// The format message (error100) quoting the text events file.
void txtFormatError(EventsContext& ctx);

// The highest component the analysis may use: vectorsSize - 1 when newVal is above it or 0, else newVal;
// shown in the threshold field (whose change handler runs) and its echoes.
std::int32_t checkIncludeTreshold(EventsContext& ctx, std::int32_t newVal);
// Clears the displays that only feature files fill.
void txtInputFileParameters(EventsContext& ctx, std::string_view callChain);
// The captions of the input-record plots of a text reading.
void txtGraphCaptions(EventsContext& ctx);

} // namespace tesmar::engine
