#pragma once
// The stream radio groups of the main window: the streams of the feature file read, each at the item of its
// stream number, the chosen one selected; for a text events file no stream is chosen.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tesmar {
struct EventsContext;
class RadioGroup;
} // namespace tesmar

namespace tesmar::mainwin {

// The item of a stream name "number. caption": the number before the first ".", blanks removed, mapped by
// the groups' order. No item for a name without such a number or with a number outside 0..11.
std::optional<std::uint8_t> radiogroupIdx(std::string_view s);
// Fills one group: "XXXXXX" in every item, then the file's streams at their items.
void radDescr(EventsContext& ctx, RadioGroup& radio);
// RadioGroup2 disabled and filled; RadioGroup8 in two columns and filled.
void streamRadiodescr(EventsContext& ctx);

} // namespace tesmar::mainwin
