#pragma once
// The Data Reader's init file, "DataReaderInit.txt" in the program's folder: the last input file and the
// number of the stream chosen for analysis, kept from one reading to the next and across program runs. It is
// separate from the main window's init file. Two lines, CR LF:
//   the input file's path
//   the stream number, then " checkedStreamNbr"
// A reading restores both values; a writing stores them. Neither message is copied into the report.
#include <string_view>

#include "data_reader.hpp"

namespace tesmar::reader {

constexpr std::string_view readerInitFileName = "DataReaderInit.txt";

// Restores the input path (ctx.input.inpFileDir, at most 255 characters) and checkedStreamNbr (the low 8
// bits of the number read) when the file exists; the values keep what they hold when it does not. A file
// that cannot be opened raises InOutError for the caller's guard; a second line without a number shows the
// reading message, and what was read before it stays.
void InitRead(DataReader& dr);
// Rewrites the file from the two values; a failure shows the writing message and leaves the old file whole.
void InitWrite(DataReader& dr);

} // namespace tesmar::reader
