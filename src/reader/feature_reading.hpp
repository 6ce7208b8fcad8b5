#pragma once
// Reading a feature file: one record at a time, and the header in its order (record 0, the category names,
// the stream names, the drawing parameters, the value sets, the averaging list and the two paths).
#include <cstdint>
#include <string>

#include "engine/events/events_context.hpp"
#include "reader_state.hpp"

namespace tesmar::reader {

// Reads the record at the file's position into inPutRecord. At the end of the file (or a failed read) it
// shows where the record broke off and returns false; the fields already read keep their new values.
bool inputRecordFromFile(ErrorsContext& ctx, ReaderState& rs);

enum class HeaderRead {
  Read,    // the header values are set and the file stands at the record of event 0
  Refused, // the file cannot be read on: its message was shown and the file is closed
};

// Reads and decodes the header of the open file into the program's header values (ctx.featureHeader), showing
// each fault as it is met, and writes the window width line into the report. The values start from their
// start values, so a refused file leaves none of an earlier file's. A stream count above 255 ends the program
// (ProgramHalt) after its message.
HeaderRead readHeader(EventsContext& ctx, ReaderState& rs);

// The text of one whole record (of the layout of header h) read from the file's position, up to its first
// zero byte.
std::string pathRetrieve(const FeatureHeader& h, ReaderState& rs);

// The number of complete event records in the open file, whose header is h.
std::uint64_t eventRecordsInFile(const FeatureHeader& h, const ReaderState& rs);
// Moves the file, whose header is h, to the record of event e.
void seekEvent(const FeatureHeader& h, ReaderState& rs, std::uint64_t e);

} // namespace tesmar::reader
