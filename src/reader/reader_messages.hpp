#pragma once
// The messages of feature-file reading. Each is a plain message box with an OK button; none is copied into
// the report. The texts are templates whose {name} places the caller fills.
#include <cstdint>

#include "errors/catalogue_frame.hpp"
#include "errors/errors_context.hpp"

namespace tesmar::reader {

enum class Msg : std::uint8_t {
  IncapableReading,       // {i}
  ImproperStreamsNumber,  // {nbrOfStreams}
  RecordSizeDiffers,      // {RecSizeCounter} {recSize}
  RecordSizeNotMultiple,  // {recSize}
  StreamNumberNotANumber, // {number} {name}
  StreamNumberTooHigh,    // {number} {name}
  NoSlices,
  NoColours,            // {name}
  NoGraphicsParameters, // {d_count}
  SetsCut,              // {d_count} {encodedSet}
  MultiMeanCut,         // {items} {NbrOfMultiMean}
  // A file the reading cannot go on with: the reading run ends and the file is closed.
  NoHeaderItem,    // {file} {size}
  HeaderCut,       // {file} {size} {header} {record}
  NoStreams,       // {file}
  WindowTooNarrow, // {file} {d_count}
  RateZero,        // {file}
  NoKnownStream,   // {file} {streams}
};

// The text of a message with its places filled.
std::string messageText(Msg id, const errors::Values& values);
// Shows the message.
void showMessage(ErrorsContext& ctx, Msg id, const errors::Values& values);

} // namespace tesmar::reader
