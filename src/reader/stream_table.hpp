#pragma once
// The stream table of the Data Reader: per stream number 0..11 a plot box (the stream's plot is wanted), a
// magnification edit and an Output box (the stream analysed); the window's texts and the cascades of the
// Output boxes, "Lock output" and "&Step performance".
//
// A stream numbered 12 or more keeps its header values but has no row: it is never drawn or chosen.
#include <cstdint>

#include "data_reader.hpp"

namespace tesmar::reader {

CheckBox& plotBox(TForm2& Form2, std::uint8_t n);
Edit& magnificationEdit(TForm2& Form2, std::uint8_t n);
CheckBox& outputBox(TForm2& Form2, std::uint8_t n);

// Start: every magnification edit shows "XXXX" and is disabled.
void editInit(DataReader& dr);
// Start: every Output box unchecked (a box that was checked runs its handler).
void streamPointerArrInit(DataReader& dr);
// After the header: the edit of every stream of the file is enabled and shows its start magnification, 20
// for a caption that starts with "$", else 1.
void editsInitAndEnabler(DataReader& dr);
// A plot box changed: the plots wanted, by stream number.
void StreamCheckArrReload(DataReader& dr);
// A magnification edit changed: each enabled edit's number becomes its stream's magnification; a text that
// is no number shows its message and the edit reads "1" again.
void scaleCoefficientsRead(DataReader& dr);
// The number of checked Output boxes.
int checkStreamsChecking(DataReader& dr);

// The Output stream is the first checked Output box: its number, its place in the file, and the offer to
// change nc (re-asked until it is an integer within the stream). With no box checked it says so and nothing
// changes.
void checkedStream(DataReader& dr);
// Run by every Output box: locks the output, takes the checked stream and stores it in the init file.
void outCheckClick(DataReader& dr);
// Step mode on, every Output box unchecked, the boxes of no stream disabled.
void falseOutChecks(DataReader& dr);
// "Lock output" clicked: the Output boxes are enabled exactly while the output is unlocked, and unlocking it
// unchecks them.
void lockOutputClick(DataReader& dr);
// "&Step performance" clicked: step mode can only be left with exactly one Output box checked; the stepping
// buttons follow it.
void stepPerformanceClick(DataReader& dr);

// The Next button takes the focus when it can.
void focusNext(DataReader& dr);

} // namespace tesmar::reader
