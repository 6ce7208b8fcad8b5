#pragma once
// The Data Reader window, TForm2: its creation, the controls shown before and after a file's header, the
// outlines that mark its check boxes, and the binding of its handlers. The window is laid out for a
// 1920 x 1080 screen.
#include "data_reader.hpp"

namespace tesmar::reader {

// Binds every handler of the Data Reader's controls and of the window itself. "Sa&ve record" and "Go to"
// have none.
void bindHandlers(DataReader& dr);

// The window's creation: the screen check (Abort ends the program), the window maximized with its scroll
// ranges, the title alone with Start, the grid's headings.
void FormCreate(DataReader& dr);
// Every control hidden but Start and the title.
void HideControls(DataReader& dr);
// After the header: every control shown but the break note; the file's streams give their plot boxes their
// names and colours and are checked for plotting; the boxes of stream numbers the file lacks are cleared.
void ShowControls(DataReader& dr);

// A one-pixel outline around every check box, in the box's colour (sky blue where it has the window's).
void allCheckRectangle(DataReader& dr);
// A line in the box's colour one pixel below it.
void checkColorUnderLine(DataReader& dr, const CheckBox& box);
// The readout label takes the colour of the canvas under the cursor, with text that stays readable.
void labelColor(DataReader& dr, Label& label, Point at);

// Start: the reading run of the chosen input file. Refused while a reading runs.
void Button3Click(DataReader& dr);

} // namespace tesmar::reader
