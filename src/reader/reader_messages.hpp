#pragma once
// The messages of the Data Reader: of feature-file reading, the memory sizing, the init file, the reading run
// and the window. Each is a plain message box with an OK button unless its caller shows it in another dialog;
// those of the memory sizing and error 7 are also copied into the report. The texts are templates whose
// {name} places the caller fills.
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
  // The memory sizing; shown and copied into the report.
  Error10,       // {bytes} {P}
  TooMuchEvents, // {half} {whole}
  StillTooMuch,  //
  BreakCut,      // {page} {box} {edit}
  NoEventFits,   // {name} {budget}
  // The Data Reader's init file.
  InitReadFailed,  // {InitDir}
  InitWriteFailed, // {InitDir}
  // The reading run.
  BreakNote,      // {page} {box} {edit}
  InputNotOpened, // {inpFileDir}
  NoExistingFile, // {FileDir}
  InputMissing,   // {inpFileDir}
  InitFallback,   // {InitDir} {name}
  Error7,         // {InitDir} {checkedStreamNbr} {lock}
  InTotal,        // {i}
  FewerRecords,   // {announced} {held}
  SetsDiffer,     // {name}
  SetsSummary,    // {name1} {counter1} {nbr1} ... {name4} {counter4} {nbr4}
  TooManyValues,  // {name} {event} {value} {events}
  // The window.
  ScreenSize,          // {width} {height}
  FinishQuestion,      //
  NoStreamChosen,      //
  StreamChosen,        // {l} {k} {name} {lock} {label} {nc} {setLabel} {set}
  NotAnInteger,        // {s}
  NcBeyondStream,      // {s} {name} {max}
  OutputUnlocked,      //
  NoStreamPointed,     // {processed} {lock}
  TooManyStreams,      // {processed} {lock}
  MagnifierNotANumber, // {text}
};

// The text of a message with its places filled.
std::string messageText(Msg id, const errors::Values& values);
// Shows the message.
void showMessage(ErrorsContext& ctx, Msg id, const errors::Values& values);
// Shows the message and writes it, followed by `tail`, as one line into the report, flushed.
void showAndReport(ErrorsContext& ctx, Msg id, const errors::Values& values, std::string_view tail);

} // namespace tesmar::reader
