#pragma once
// The stream chosen for analysis among a feature file's streams, as the reading and the record plots both
// see it: its slot in the file's header, its drawing parameters and what it holds.
#include <cstddef>

#include "engine/events/feature_header.hpp"

namespace tesmar {
struct EventsContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The chosen stream's slot among the file's streams: the first stream of the chosen number.
std::size_t chosenSlot(const EventsContext& ctx);
// The chosen stream's drawing parameters; none when the file's header holds none for it.
const engine::TdrawingsParam* chosenDrawing(const EventsContext& ctx);

// What a stream holds, by its number: the signal window, a spectrum, a cepstrum, or another kind (the
// phase), which the record plots do not draw.
enum class StreamKind { Signal, Spectrum, Cepstrum, Other };
StreamKind kindOf(int stream);

} // namespace tesmar::mainwin
