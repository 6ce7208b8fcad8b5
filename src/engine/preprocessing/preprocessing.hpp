#pragma once
// The transformations of an event before it is stored for division, as the reading loops call them for each
// event in this order: the event is built (and standardised within that step), the time-constant
// contribution is removed, the result is stored in vectList, the extremes are updated, and the loop waits
// when stepwise reading is on.
//
// A feature component is a component j, 0 <= j <= nc, that is a member of featureMegaSet.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/events/event_store.hpp"

namespace tesmar {
struct EventsContext;
struct PreprocessContext;
class Panel;
} // namespace tesmar

namespace tesmar::engine {

// Standardises one vector over its own feature components ("Standardise events"): with "y[0]:=0" component 0
// becomes 0 first; then, with the population variance over the feature components, each feature component
// becomes (value - mean) / deviation and every other component up to nc becomes 0. When the variance is not
// positive every component up to nc becomes 0. Components above nc are not touched.
void standardise(EventsContext& ctx, TsingleArr& vect);

// Removes the running mean of the last NbrOfFrames events from event n ("Remove Time Constant Contribution")
// over the feature-set members 0..vectorsSize, stores the result in vectList[n] (within its row), and draws
// the preprocessed event through the main window's hooks when "Show input  graphics" is checked.
void constantContributionRemove(PreprocessContext& ctx, Panel& panel, TsingleArr& vect, std::uint32_t n,
                                std::string& xDescr);

// Starts the per-component extremes of a reading; the first event then sets them.
void minMaxReset(PreprocessContext& ctx);
// Takes event i's components 0..nc into the extremes and its category values into the record. A component's
// extremes start from its first value that is a number.
void minMaxDetermination(PreprocessContext& ctx, TdataRecord& dataRecord, std::uint32_t i);

// With "Stepwise reading" checked, lets the window messages run until it is cleared or "Show next features
// vector" is pressed.
void stepWait(EventsContext& ctx);

} // namespace tesmar::engine
