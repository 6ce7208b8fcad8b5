#pragma once
// A fresh run state per test on the headless platform: the working folder is the platform's temporary
// folder, so that reports, inputs and collection files take relative names; the clock and the locale are
// fixed; the main window's hooks are fakes that record what the run draws.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run/state/run_context.hpp"
#include "support/headless_test.hpp"

namespace tesmar::run::testing {

inline std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The main window as the run sees it: records the frames and the curve segments, and sets a frame's scale
// as the real frame does (pixels per step and per unit, base line at the panel's bottom).
class RecordingPlots : public engine::WindowHooks, public PlotHooks {
public:
  void showTxtInputRecord(Panel&, const engine::TdataRecord&, std::int16_t, std::string&) override {}
  void showModifiedInput(Panel&, bool, std::string&) override {}
  void blindFrames(TColor) override {}
  void YnameActualize() override {}
  void initWrite() override {}
  void ResponseCheckerSettings() override {}
  void IRdrawings(Panel& panel, Canvas&, std::uint16_t, double prevX, double currX, double& prevY,
                  double currY, double, double, TColor lineColor) override {
    calls.push_back("segment " + panel.name() + " " + std::to_string(lineColor) + " (" + num(prevX) + "," +
                    num(prevY) + ")-(" + num(currX) + "," + num(currY) + ")");
    prevY = currY;
  }
  void VertLine(Panel& panel, Canvas&, TColor, double currX, std::int32_t) override {
    calls.push_back("VertLine " + panel.name() + " x=" + num(currX));
  }
  void IRframe(Panel& panel, Canvas&, std::uint16_t classNbr, double stretch,
               const std::array<double, engine::cathVariables>& ceilings, engine::PlotScale& scale,
               bool ceils, std::string_view Xdescr, std::string_view callChain) override {
    scale.topHeight = panel.Top() + panel.Height();
    scale.wspy = stretch == 0 ? 1.7e308 : panel.Height() / stretch;
    scale.wspx = classNbr == 0 ? 0 : double(panel.Width()) / classNbr;
    std::string call = "IRframe " + panel.name() + " " + std::to_string(classNbr) + " " + num(stretch);
    if (ceils)
      for (double c : ceilings)
        call += " " + num(c);
    calls.push_back(call + " \"" + std::string(Xdescr) + "\" " + std::string(callChain));
  }

  std::vector<std::string> calls;
};

class RunTest : public tesmar::testing::HeadlessTest {
public:
  // The instant of every clock reading; a run started at it shows 0 seconds in every time cell.
  static constexpr DateTime fixedNow{2001, 2, 3, 4, 5, 6, 0};

  RunTest() : home_(std::filesystem::current_path()) {
    std::filesystem::current_path(platform.programDir());
    platform.setClock(fixedNow);
    ctx.session.startTime = fixedNow;
    ctx.hooks.window = &plots;
    ctx.upward.plots = &plots;
  }
  ~RunTest() override { std::filesystem::current_path(home_); }

  // The report's decimal separator for the locale forms.
  void useSeparator(char decimal) {
    NumLocale loc = platform.locale();
    loc.decimalSeparator = decimal;
    platform.setLocale(loc);
  }

  RunContext ctx{platform};
  RecordingPlots plots;

private:
  std::filesystem::path home_;
};

} // namespace tesmar::run::testing
