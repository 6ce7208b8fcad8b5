#pragma once
// A feature file as the event source of a reading: its header values taken into the options and the
// displays, and the reading loop that builds each event from what the Data Reader stored (the chosen
// stream's vectors, the category values and the fundamental frequencies) and preprocesses it.
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct EventsContext;
struct EngineContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The header values of a feature file (bound to DataParameters): the event count, the threshold nc, the
// window width, the value counts, the window shapes, the frame step, the wave file line of the report and
// the averaging displays.
void spcDataParameters(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain);
// The window shapes, then lifterCutOffChecker.
void spcInputFileParameters(EventsContext& ctx, std::string_view callChain);
// nc no larger than the vector size (error71 and the clamp), then the init file written.
void lifterCutOffChecker(EventsContext& ctx, std::string_view callChain);
// Builds event k from the stored lists (bound to inputer): the feature components, the category values, F0;
// standardised when asked.
void spcPreprocessor(EventsContext& ctx, std::uint32_t k, engine::TdataRecord& dataRecord);
// The reading loop over events 0..eventNbr-1; a loop stopped early leaves eventNbr the events preprocessed.
void SPCvectorAndCathListRead(EngineContext& ctx, std::uint32_t& eventNbr);
// The captions of the input-record plots of a feature-file reading.
void spcGraphCaptions(EventsContext& ctx);

} // namespace tesmar::mainwin
