#pragma once
// Reading a feature file: one record at a time, and the header in its order (record 0, the category names,
// the stream names, the drawing parameters, the value sets, the averaging list and the two paths).
#include <cstdint>
#include <string>

#include "errors/errors_context.hpp"
#include "reader_state.hpp"

namespace tesmar::reader {

// Reads the record at the file's position into inPutRecord. At the end of the file (or a failed read) it
// shows where the record broke off and returns false; the fields already read keep their new values.
bool inputRecordFromFile(ErrorsContext& ctx, ReaderState& rs);

enum class HeaderRead {
  Read,    // the header values are set and the file stands at the record of event 0
  Refused, // the file cannot be read on: its message was shown and the file is closed
};

// Reads and decodes the header of the open file into rs.header, showing each fault as it is met, and writes
// the window width line into the report. A stream count above 255 ends the program (ProgramHalt) after its
// message.
HeaderRead readHeader(ErrorsContext& ctx, ReaderState& rs);

// The text of one whole record read from the file's position, up to its first zero byte.
std::string pathRetrieve(ReaderState& rs);

// The number of complete event records in the open file.
std::uint64_t eventRecordsInFile(const ReaderState& rs);
// Moves the file to the record of event e.
void seekEvent(ReaderState& rs, std::uint64_t e);

} // namespace tesmar::reader
