/*
 * Turns a message number and a set of named values into finished text, and shows that text in a
 * dialog, with a copy in the report where the caller wants one. The wording sits in one constant
 * table whose row position is the message number, which the compiler verifies. On first use every
 * row is cut into a template, and later calls only fill the one they need. Both showing functions
 * go through messageText, and callers that need another dialog or a label call it directly.
 */
#include "reader_messages.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/events/report_lines.hpp"

namespace tesmar::reader {
namespace {

// One row of the table. Rows are found by position and not searched, so a new message needs its
// enumerator in Msg, its row at the same position here and a larger array count.
struct MsgDef {
  // Read only by the compile-time check below; the lookup at run time never compares it. It ties
  // each text visibly to its message.
  Msg id;
  // A view of a string literal, which lives as long as the program, so the row owns nothing. The
  // names in braces are the keys under which callers pass their values: renaming one here means
  // renaming it at each caller, and the compiler does not notice a mismatch.
  std::string_view text;
};

// The texts the file's writer and its users know are kept word for word, faults of language included.
constexpr std::array<MsgDef, 45> messages{{
    {Msg::IncapableReading,
     "Incapable reading, break at {i}-th stream. Probably end of file has been encountered"},
    {Msg::ImproperStreamsNumber,
     "Improper number of streams - probably too high. It is equal to {nbrOfStreams}, however it can not "
     "exceed 255.\r\nCheck data; program will be halted now."},
    {Msg::RecordSizeDiffers,
     "There is a difference between computed record size (={RecSizeCounter}) and this writed down as "
     "output data info (={recSize}). It must be explained, turn to the author"},
    {Msg::RecordSizeNotMultiple,
     "Record size (={recSize}) is not a multiplicity of 4, it is wrong value, because the output record "
     "is encoded as single type container"},
    {Msg::StreamNumberNotANumber,
     "Error, proc. \"dataProcess\".\r\nThe \"{number}\" in the string name \"{name}\" is not a number; "
     "correct it in the \"Fathomer\" program (turn to the author)!\r\nProcedure will be exited now"},
    {Msg::StreamNumberTooHigh,
     "Error, proc. \"dataProcess\".\r\nThe \"{number}\" in the string name \"{name}\" is not a stream "
     "number, which can not exceed 255; correct it in the \"Fathomer\" program (turn to the "
     "author)!\r\nProcedure will be exited now"},
    {Msg::NoSlices,
     "Number of slices is = 0. Probably The \"Fathomer\" program was closed incorrectly. The true number "
     "you will see after data will be read entirely"},
    {Msg::NoColours,
     "Streams are too short to encode the streams colors. We accept black for the \"{name}\" stream plot "
     "instead."},
    {Msg::NoGraphicsParameters,
     "Some graphics parameters were not retrieved, some graph can be not correct drawed probably due to "
     "too narrow window width(={d_count}; 4 at least is necessary)"},
    {Msg::SetsCut,
     "signal streams were too short (i.e. the windows width={d_count} was too narrow) to encode all "
     "cathegories values sets; it was broken at decoding of the \"{encodedSet}\" stage"},
    {Msg::MultiMeanCut,
     "Some program structure error was encountered.\r\nOnly {items} of {NbrOfMultiMean} average constant "
     "from entire list could be retrieved.\r\nTurn to the author"},
    {Msg::NoHeaderItem,
     "The file \"{file}\" is not a feature file: it holds {size} bytes, too few for the first item of a "
     "header.\r\nReading is stopped."},
    {Msg::HeaderCut,
     "The file \"{file}\" is not a complete feature file: it holds {size} bytes, while its header alone "
     "takes {header} bytes (8 records of {record} bytes).\r\nReading is stopped."},
    {Msg::NoStreams,
     "The file \"{file}\" declares 0 streams per record, so it holds no data to read.\r\nReading is "
     "stopped."},
    {Msg::WindowTooNarrow,
     "The file \"{file}\" declares a window width of {d_count} points; at least 4 are necessary to read "
     "its records.\r\nReading is stopped."},
    {Msg::RateZero, "The file \"{file}\" declares a sampling rate of 0 Hz, so its time axes can not be "
                    "computed.\r\nReading is stopped."},
    {Msg::NoKnownStream,
     "None of the {streams} streams of the file \"{file}\" has a number from 0 to 11, so none of them can "
     "be shown or analysed.\r\nReading is stopped."},
    {Msg::Error10,
     "Error10\r\nThe \"Out of memory\" error occured, because a bite of the size of {bytes} bytes (for "
     "registering of {P} events) is too big.\r\nNow we will try to find the bigest reachable (due to this 32 "
     "bytes software) bite in an iteration process.\r\nIt can at least give you an estimate how to prepare "
     "adequate data sample"},
    {Msg::TooMuchEvents, "dataRAMallocator\r\nToo much events! We will try 2-times smaller sample, i.e. "
                         "{half} instead of {whole}"},
    {Msg::StillTooMuch, "dataRAMallocator\r\nStill too much events..."},
    {Msg::BreakCut,
     "dataRAMallocator. Data reading (due to current choice at: \"{page}>{box}\") will be broken "
     "at {edit}-th slices."},
    {Msg::NoEventFits,
     "dataRAMallocator\r\nNot even one event of the stream \"{name}\" fits into the memory the program may "
     "take ({budget} bytes): 0 events fit.\r\nReading is stopped."},
    {Msg::InitReadFailed,
     "There was something wrong with reading initial informations, check the \"{InitDir}\" file, or delete "
     "it\r\nTurn to the author if problem will repeat"},
    {Msg::InitWriteFailed,
     "There was something wrong with writing initial informations, check the \"{InitDir}\" file (open, "
     "inspect and save, resaving helps, may be the file was corrupted in some way or had been already opened "
     "by some other program), or delete it\r\nTurn to the author if problem will repeat"},
    {Msg::BreakNote,
     "Data reading (due to your choice at: \"{page}>{box}\") will be broken at {edit}-th slice."},
    {Msg::InputNotOpened,
     "Procedure dataProcess; input file, i.e. \"{inpFileDir}\" was not opened; turn to the "
     "author"},
    {Msg::NoExistingFile,
     "You have not pointed an existing data file, or a default file\r\n{FileDir}\r\ndoes not exist"},
    {Msg::InputMissing,
     "The events input file, i.e. the \r\n\"{inpFileDir}\"\r\ndoes not exists choose proper "
     "one!"},
    {Msg::InitFallback,
     "The init file, i.e. the \"{InitDir}\" could not succesfully be read, so a defauld stream, i.e. "
     "\"{name}\" was chosed.\r\nChange it if necessary"},
    {Msg::Error7,
     "Error 7, procedure dataProcess.\r\nThere was read an erronous value of the \"checked stream number\" "
     "from the init file, i.e. from the \"{InitDir}\". The value was ={checkedStreamNbr}, which was not "
     "contained in the array of the data events streams numbers the last of the streams will be chosen for "
     "analyses instead.\r\nTry to select a proper stream once again (uncheck the \" {lock}\" "
     "checkBox).\r\nTurn to the author if it falls.\r\nEnd of the \"Error 7\" description"},
    {Msg::InTotal, "In total {i} data record|s was|were read."},
    {Msg::FewerRecords,
     "The header of the file announces {announced} data records, but the file holds only {held}; the "
     "records it holds were read."},
    {Msg::SetsDiffer, "\"{name}\" cathegory sets differ, i.e. the \"{name}\"-set<>check-\"{name}\"-set"},
    {Msg::SetsSummary,
     "\"{name1}\" cathegory set contains {counter1} values vs {nbr1} values,\r\n\"{name2}\" cathegory set "
     "contains {counter2} values vs {nbr2} values,\r\n\"{name3}\" cathegory set contains {counter3} values "
     "vs {nbr3} values,\r\n\"{name4}\" cathegory set contains {counter4} values vs {nbr4} values."},
    {Msg::TooManyValues,
     "The \"{name}\" cathegory of the event {event} has the value {value}, its 256th distinct value, while a "
     "cathegory can hold at most 255 values.\r\nReading is stopped at this event; the {events} events read "
     "before it are kept."},
    {Msg::ScreenSize,
     "The interface of the program was prepared for the 1920x1080 screen resolution!\r\nYour screen "
     "parameters are: {width}x{height}.\r\nTry to change your graphic card parameters to these "
     "values.\r\nChange the \"vertScrollBar.Range\" and the \"HorzScrollBar.Range\" to adapt the scrolling "
     "ranges to other resolution\r\nCommand \"Repaint frames\" in the step mode can help if you can't to do "
     "this and graphs are going out of their frames."},
    {Msg::FinishQuestion,
     "Break data reading?\r\nNOTE, You should use the \"Sievel\" program from the \"Oakum\" package to "
     "prepare smaller teaching sample when you like to keep proportional contribution\r\n of all cathegories "
     "in the whole sample."},
    {Msg::NoStreamChosen, "No stream was chosen yet..."},
    {Msg::StreamChosen,
     "There was chosen a stream nbr {l} labelled with a number \"{k}\", ie. \"{name}\"\r\nDouble Click the "
     "\"{lock}\" checkbox to change the selection.\r\nCurrent parameters: \"{label}\"={nc}, "
     "\"{setLabel}\"={set}.\r\nClick Yes, if you like to change this parameter..."},
    {Msg::NotAnInteger, "\"{s}\" is not an integer number! Correct it."},
    {Msg::NcBeyondStream,
     "\"{s}\" does not lie within the stream \"{name}\": its components are numbered from 0 to {max}. "
     "Correct it."},
    {Msg::OutputUnlocked, "Any selection change of the output stream will start data reading from scratch"},
    {Msg::NoStreamPointed,
     "You have not pointed any stream for processing. Do it now!\r\nUnlock the \"{processed}\" - click "
     "\"{lock}\" if it is checked"},
    {Msg::TooManyStreams,
     "You have pointed too many streams for processing; Change it now\r\nUnlock the \"{processed}\" - click "
     "\"{lock}\" if it is checked"},
    {Msg::MagnifierNotANumber,
     "The \"{text}\" is not a number; correct it!\r\nUse localization information contained in global "
     "variables (i.e. coma or period as decimal point)"},
}};

// Compares each row's id with its index. If the rows of NoSlices (6) and NoColours (7) changed
// places, k = 6 would meet id 7 and the result would be false. A row left out while the array
// count stays is found too: the rows after it move up, and the last element is zero-filled, so its
// id is 0 instead of 44.
constexpr bool inEnumOrder() {
  for (std::size_t k = 0; k < messages.size(); ++k)
    if (std::size_t(messages[k].id) != k)
      return false;
  return true;
}
// A wrong order stops the build instead of showing a wrong text at run time. The check goes over
// the rows and not over the enum, so an enumerator added after the last one is not noticed here
// and must be given its row by hand.
static_assert(inEnumOrder(), "one text per message, in the order of Msg");

} // namespace

// Looks the text up by the message's number and fills its places from values by name. Nothing is
// shown or written, so the result can go into a question box or a caption as well.
std::string messageText(Msg id, const errors::Values& values) {
  // Each text is cut at its placeholders once: a reader shows its message for every bad row of a file.
  static const std::array<errors::Template, messages.size()> templates = [] {
    // Filled inside a lambda so that the finished array can be const. As a static local it is
    // built on the first call, exactly once even if several threads arrive together; should the
    // building throw, the next call tries again.
    std::array<errors::Template, messages.size()> cut;
    // All rows are cut on that first call, whichever message is asked for.
    for (std::size_t i = 0; i < messages.size(); ++i)
      cut[i] = errors::templateFrom(std::string(messages[i].text));
    return cut;
  }();
  // The index relies on the row order checked above. For TooMuchEvents with sliceNbr = 999 the
  // memory sizing passes half = 999 / 2 + 1 = 500 and whole = 1000, so the text ends in "i.e. 500
  // instead of 1000".
  return errors::fill(templates[std::size_t(id)], values);
}

// For messages that concern the user only: nothing reaches the report from here.
void showMessage(ErrorsContext& ctx, Msg id, const errors::Values& values) {
  ctx.platform.dialogs().message(messageText(id, values));
}

// The tail goes to the report alone. The memory sizing passes a line break and "end.", which
// closes its entry there, while the box shows the message without it.
void showAndReport(ErrorsContext& ctx, Msg id, const errors::Values& values, std::string_view tail) {
  // Filled once and used twice, so the box and the report carry the same words.
  const std::string text = messageText(id, values);
  // The box comes first: the report receives its entry only after this call has returned, and none
  // if it throws.
  ctx.platform.dialogs().message(text);
  // The tail is turned into a string because a string and a string_view do not simply add up with
  // +.
  engine::reportLine(ctx, text + std::string(tail));
  // Flushed with each message, so callers have no flush of their own to remember. A caller that
  // shows its text elsewhere, as the memory sizing does with BreakCut in a label, writes and
  // flushes the report itself.
  engine::reportFlush(ctx);
}

} // namespace tesmar::reader
