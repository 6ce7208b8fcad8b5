#include "reader_messages.hpp"

#include <array>
#include <string_view>

namespace tesmar::reader {
namespace {

struct MsgDef {
  Msg id;
  std::string_view text;
};

// The texts the file's writer and its users know are kept word for word, faults of language included.
constexpr std::array<MsgDef, 17> messages{{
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
}};

constexpr bool inEnumOrder() {
  for (std::size_t k = 0; k < messages.size(); ++k)
    if (std::size_t(messages[k].id) != k)
      return false;
  return true;
}
static_assert(inEnumOrder(), "one text per message, in the order of Msg");

} // namespace

std::string messageText(Msg id, const errors::Values& values) {
  return errors::fill(messages[std::size_t(id)].text, values);
}

void showMessage(ErrorsContext& ctx, Msg id, const errors::Values& values) {
  ctx.platform.dialogs().message(messageText(id, values));
}

} // namespace tesmar::reader
