#pragma once
// The Data Reader's layer of the program state: the module state of the reading run, the stream table, the
// plots and the init file, over the run's layer of the program state. The main window's controls are reached
// through ctx.form1, the Data Reader's own through ctx.Form2: the two windows reuse control names
// (CheckBox36, Edit1, Panel1...), so every control is named with its window.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reader_state.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::reader {

// The stepping commands, as the reading run receives them in `manager`.
namespace cmd {
constexpr char none = 0;
constexpr char next = 'N';
constexpr char back = 'B';
constexpr char repeat = 'r';
constexpr char repaint = 'R';
constexpr char goOnStop = 'C';
} // namespace cmd

// The reading run between two events (module dataProcessor).
struct ReadingRun {
  char manager = cmd::none;      // the last stepping command
  bool nextPortion = false;      // Next was pressed; the wait between two events takes it
  bool breakDataReading = false; // Finish: the loop ends after the event it shows
  bool fromScratch = false;      // the Output stream changed: the loop starts again at event 0
  bool running = false;          // a reading runs: Start is refused meanwhile
  bool waiting = false;          // the loop waits for a stepping command between two events
  std::uint64_t pauses = 0;      // the pauses between two events so far
  std::int64_t i = 0;            // events read in this pass, the index of the next one
  std::uint32_t stored = 0;      // events in the store: the highest index read in this pass, plus one
  std::uint32_t target = 0;      // the events the reading reads: the whole file, or up to the break point
  std::array<std::uint8_t, 4> setCounters{}; // phonSetCounter..ageSetCounter
  std::array<engine::TcharSet, 4> checkSets; // checkPhonSet..checkAgeSet: the values met in the events
};

// The stream table of stream numbers 0..11.
struct StreamTable {
  std::uint8_t checkedStreamNbr = 0;               // the Output stream's number
  std::uint8_t StreamIdx = 0;                      // its position among the file's streams
  std::array<bool, maxStreamNbr> StreamCheckArr{}; // the stream's plot is wanted
};

// The scales of the five plot areas (index 1..5; 0 unused), set by the frames and read by the curves and the
// cursor readout.
struct PlotState {
  std::array<double, 6> wspx{};          // pixels per x point
  std::array<double, 6> wspy{};          // pixels per y unit
  std::array<std::int32_t, 6> centr{};   // window y of the zero line
  std::array<bool, 6> scaled{};          // the area has a frame, hence finite scales
  std::array<bool, 6> clear{};           // the area is erased before its next curve
  std::array<float, maxStreamNbr> scc{}; // the magnification of each stream number
  std::uint8_t zn1 = 0;                  // the category-1 value last written on the T0 trace
};

// What the reading run asks of the input preparation: the hand-over of a chosen input.
class ReaderHooks {
public:
  virtual ~ReaderHooks() = default;
  virtual void dataPrepare2(std::string_view callChain) = 0;
};

struct DataReader {
  explicit DataReader(RunContext& c) : ctx(c) {}
  DataReader(const DataReader&) = delete;
  DataReader& operator=(const DataReader&) = delete;

  RunContext& ctx;
  ReaderState rs; // the feature file, the record last read
  ReadingRun run;
  StreamTable table;
  PlotState plots;
  std::string InitDir;          // the Data Reader's init file, known from its first reading on
  ReaderHooks* hooks = nullptr; // bound by the program; calling them unbound raises RunError
};

// The header values of the feature file last read: the program's, in its events layer.
inline FeatureHeader& header(DataReader& dr) {
  return dr.ctx.featureHeader;
}

inline ReaderHooks& hooks(const DataReader& dr) {
  if (!dr.hooks)
    throw RunError("The Data Reader's hooks are not bound");
  return *dr.hooks;
}

} // namespace tesmar::reader
