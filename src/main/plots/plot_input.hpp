#pragma once
// The input-record plots: the event as read (Panel2) and standardised (Panel3), by the kind of the feature
// file's analysed stream or as a text event, and the preprocessed event with the running mean (Panel4;
// the procedure variable showModifiedInput, bound by the input's kind).
#include <array>
#include <cstdint>
#include <string>

#include "engine/events/event_store.hpp"
#include "platform/controls.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin::plots {

// The record's four category values are shown in the category labels.
void showSpcInputRecord(ProgramContext& ctx, Panel& panel, const engine::TdataRecord& record,
                        std::uint16_t count, std::uint16_t yRange, bool stndrd, std::string& xDescr);
void showTxtInputRecord(ProgramContext& ctx, Panel& panel, const engine::TdataRecord& record,
                        std::int16_t txtStretch, std::string& xDescr);
void showModifiedSpcInput(ProgramContext& ctx, Panel& panel, bool stndrd, std::string& xDescr);
void showModifiedTxtInput(ProgramContext& ctx, Panel& panel, bool stndrd, std::string& xDescr);

} // namespace tesmar::mainwin::plots
