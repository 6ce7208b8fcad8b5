#pragma once
// Sizing the event lists of a feature-file reading to what memory allows. The whole sample is tried first;
// when its lists do not fit the platform's memory budget, a bisection finds the largest number of events
// whose lists fit, logging every try in the Data Reader's memory log. The lists are those a reading holds
// (engine::planEventLists): both vector lists, the category lists, F0 and the work lists.
#include <cstdint>

#include "data_reader.hpp"

namespace tesmar::reader {

// The bisection on the number of events P whose lists of rows of nc + 1 reals fit, from sliceNbr down. Only
// the first failing try shows error 10. Not even one event fitting gives 0.
std::uint32_t approx(DataReader& dr, std::uint32_t sliceNbr, std::uint16_t nc);

// The events this reading reads before the memory decides: the file's event records, or as many as the main
// window's break point lets the loop read while "Break data reading at" is checked (at least one).
std::uint32_t eventsToRead(DataReader& dr);

// Checks the Output box of the chosen stream, sets nc and vectorsSize for its row length and sizes the
// event lists for the events to read that fit (run.target). When memory cuts the sample, the main window's
// break point becomes the number that fits, its option is switched on and the report says so. False, after
// its message, when not even one event fits: the reading cannot go on.
bool dataRAMallocator(DataReader& dr);

} // namespace tesmar::reader
