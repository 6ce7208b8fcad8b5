#pragma once
// The input being read: its kind and path, the switches of a reading, the procedures bound for its kind, and
// the text events file with the values its header gives.
#include <cstdint>
#include <string>

#include "event_store.hpp"
#include "platform/text_file.hpp"

namespace tesmar {
struct EventsContext;
} // namespace tesmar

namespace tesmar::engine {

// The procedure variables of the input kind, bound by the hand-over of a chosen input. They are called
// through the call... functions below: one that is not bound raises RunError, never undefined behaviour.
using Inputer = void (*)(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord);
using DataParametersProc = void (*)(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain);
using SetClassifiersNumbersProc = void (*)(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                                           std::uint8_t l);

struct InputState {
  bool spc_txt = true;    // the input is a feature file (true) or a text events file (false)
  std::string extension;  // the input file's extension with its dot, letter case kept
  std::string inpFileDir; // the input file's path
  // The number of a feature file's chosen stream (0 = the signal), set by the Data Reader.
  std::int32_t chosenStream = 0;
  bool dataread = false;         // events have been read and preprocessed
  bool stopReading = false;      // the request to stop the reading loop
  bool PreprocessChange = false; // preprocessing options changed after a reading
  bool showNextVect = false;     // "Show next features vector" was pressed (stepwise reading)
  // "Break data reading at": the loop stops after event BreakReadingPoint - 1.
  std::int32_t BreakReadingPoint = 2147483646;

  Inputer inputer = nullptr;
  DataParametersProc DataParameters = nullptr;
  SetClassifiersNumbersProc setClassifiersNumbers = nullptr;
};

// The text events file, open from the hand-over on, since the reader returns to its start whenever it runs
// out of rows.
struct TxtInputState {
  TextReader txtEventFile;
  // The header was read from this file; until then nothing may be sized or read from its counts.
  bool headerValid = false;
  // An event row was read whole since the reading last started at the first row.
  bool rowCompleted = false;
  // The file's rows cannot give an event: after a return to its start no row followed, or its end came
  // inside an event before any row was read whole.
  bool rowsExhausted = false;
  // Where the first event row starts, just past the header: the reader returns there when the rows run out.
  std::uint64_t firstRowAt = 0;
  std::int16_t txtStretch = 0; // the value range: scales the input-record plots only
  std::string xDescr_Glob;     // the x-axis caption of the input-record plots
};

void callInputer(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord);
void callDataParameters(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain);
void callSetClassifiersNumbers(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                               std::uint8_t l);

} // namespace tesmar::engine
