#pragma once
// The reading run of the Data Reader, the body of its Start button: the input file chosen, the report named
// after it and opened, a text events file handed on at once; for a feature file the header read and shown,
// the Output stream checked, the event lists sized, then the event records read one by one into the event
// store (shown, and in step mode one at a time on the user's command), and at the end the events handed over
// to the input preparation.
#include <string>
#include <string_view>

#include "data_reader.hpp"

namespace tesmar::reader {

// The whole reading run. The input file is closed on every way out.
void dataProcess(DataReader& dr, std::string_view callChain);

// The Data Reader's open dialog for FileDir (the init file's path first); FileDir becomes the dialog's file
// name, also when it is cancelled. True when a file was chosen.
bool OpenFile(DataReader& dr, std::string& FileDir, std::string_view title, std::string_view ext,
              std::string_view filter);

// The report of an input: the folder of the report path, the input's name up to its extension (the whole
// name when it has none), then "_Report.txt".
std::string reportNameFor(std::string_view reportFileDir, std::string_view inpFileDir);
// The extension of a path's file name with its dot, letter case kept; empty when it has none.
std::string extensionOf(std::string_view path);

// The values of a set in a row of the category grid ("#" and the code up to 32, else the character).
void showValueSet(TForm2& Form2, int row, const engine::TcharSet& set);

// The event loop, from the first event to the last the reading reads, or to Finish, the end of the file or a
// category value too many.
void eventLoop(DataReader& dr);
// Between two events: waits in step mode for the user's command (the message queue runs meanwhile) and
// carries out Back, Repeat and repaint.
void readingSteering(DataReader& dr);
// What was read: the counts, the category grid and the comparison with the header; then the window hides
// and the events are handed over.
void endOfReading(DataReader& dr, std::string_view callChain);

} // namespace tesmar::reader
