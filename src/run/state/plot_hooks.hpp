#pragma once
// The run's calls up to the main window's plots: the frame of a step plot. The main window implements it and
// binds itself; calling it unbound raises RunError.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/events/event_store.hpp"
#include "engine/tree/step_plots.hpp"
#include "platform/canvas.hpp"
#include "platform/controls.hpp"
#include "platform/failures.hpp"

namespace tesmar::run {

class PlotHooks {
public:
  virtual ~PlotHooks() = default;
  // The frame, axes and ceilings of a step plot on panel for classNbr steps and the value range stretch;
  // with ceils the four ceilings are drawn as lines. Sets the plot's scale (wspx, wspy, topHeight).
  virtual void IRframe(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double stretch,
                       const std::array<double, engine::cathVariables>& ceilings, engine::PlotScale& scale,
                       bool ceils, std::string_view Xdescr, std::string_view callChain) = 0;
};

struct UpwardHooks {
  PlotHooks* plots = nullptr;
};

inline PlotHooks& plots(const UpwardHooks& hooks) {
  if (!hooks.plots)
    throw RunError("The main window's plot hooks are not bound to the run");
  return *hooks.plots;
}

} // namespace tesmar::run
