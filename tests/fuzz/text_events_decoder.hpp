#pragma once
// The text_events target's own reading of the file, independent of the program's reader, and its comparison
// with the events the program read. Built without the fuzzer's instrumentation, as the support library is:
// its checks are not what the target explores.
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"

namespace tesmar::fuzz {

// Each event read from a row of the first pass over the rows has that row's categories and, when the row
// is good, its values: the rest of a bad row is never an event of its own. The values are those of the list
// as read and, when neither the time constant's removal nor the standardising changes them (asRead), of the
// list the run divides.
void compareWithDecoder(const engine::EventStore& st, std::string_view file, std::uint32_t counted,
                        std::uint64_t announced, bool asRead);

} // namespace tesmar::fuzz
