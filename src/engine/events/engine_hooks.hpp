#pragma once
// The engine's calls upward: what the main window and the run do for it. Each layer implements its interface
// and binds itself at start; the engine reaches them only through these, so it never needs the state of the
// layers above. Calling one that is not bound raises RunError.
//
// Where a hook stands for a choice among variants made by a procedure variable (the input-record plot of the
// input's kind, clipped or unclipped curve segments, the text or spreadsheet form of the report), the layer
// that binds the variable keeps it and its implementation of the hook calls through it.
#include <cstdint>
#include <string>
#include <string_view>

#include "event_store.hpp"
#include "platform/canvas.hpp"
#include "platform/controls.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {

class WindowHooks {
public:
  virtual ~WindowHooks() = default;
  // The input-record plot of a text event on panel; sets xDescr to the plot's caption.
  virtual void showTxtInputRecord(Panel& panel, const TdataRecord& record, std::int16_t txtStretch,
                                  std::string& xDescr) = 0;
  // The plot of the event whose time-constant contribution was just removed, with the running mean
  // (showModifiedInput); stndrd: the event was standardised first.
  virtual void showModifiedInput(Panel& panel, bool stndrd, std::string& xDescr) = 0;
  // Hides the plot labels and blanks the four plot areas in rColor.
  virtual void blindFrames(TColor rColor) = 0;
  // Takes the four category names from their fields.
  virtual void YnameActualize() = 0;
  // Writes the init file of last-used options.
  virtual void initWrite() = 0;
  // Binds the response checker for the criteria the options hold now (after a restore of the options).
  virtual void ResponseCheckerSettings() = 0;
  // One curve segment on panel from (prevX, prevY) to (currX, currY): x in window pixels, y in data units
  // with wspy pixels a unit over the base line topHeight. On return prevY holds currY. classNbr is not used.
  virtual void IRdrawings(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double prevX, double currX,
                          double& prevY, double currY, double wspy, double topHeight, TColor lineColor) = 0;
  // A vertical line over the panel's height at window x currX; the pen is left at (currX, currY).
  virtual void VertLine(Panel& panel, Canvas& canvas, TColor cl, double currX, std::int32_t currY) = 0;
};

class RunHooks {
public:
  virtual ~RunHooks() = default;
  // The root histograms of the run into the report.
  virtual void H0ToReport() = 0;
  // Leaf nodeAddr's share of the per-step sums of the distributions of category k.
  virtual void DistribSums(int k, std::uint16_t nodeAddr, std::string_view callChain) = 0;
};

struct EngineHooks {
  WindowHooks* window = nullptr;
  RunHooks* run = nullptr;
};

inline WindowHooks& window(const EngineHooks& hooks) {
  if (!hooks.window)
    throw RunError("The main window's hooks are not bound");
  return *hooks.window;
}

inline RunHooks& run(const EngineHooks& hooks) {
  if (!hooks.run)
    throw RunError("The run's hooks are not bound");
  return *hooks.run;
}

} // namespace tesmar::engine
