/*
 * Implements the window and run hooks in one class, so a single object can serve as both; the
 * description strings passed by reference are left unchanged.
 */
#pragma once
// Hooks that do nothing, for the drivers and benchmarks that show and report nothing.
#include "engine/events/engine_hooks.hpp"

namespace tesmar::engine::testing {

class QuietHooks : public WindowHooks, public RunHooks {
public:
  void showTxtInputRecord(Panel&, const TdataRecord&, std::int16_t, std::string&) override {}
  void showModifiedInput(Panel&, bool, std::string&) override {}
  void blindFrames(TColor) override {}
  void YnameActualize() override {}
  void initWrite() override {}
  void ResponseCheckerSettings() override {}
  void IRdrawings(Panel&, Canvas&, std::uint16_t, double, double, double& prevY, double currY, double, double,
                  TColor) override {
    // prevY is an output as well: it must move on to currY even though nothing is drawn, or it
    // would keep its old value.
    prevY = currY;
  }
  void VertLine(Panel&, Canvas&, TColor, double, std::int32_t) override {}
  void H0ToReport() override {}
  void DistribSums(int, std::uint16_t, std::string_view) override {}
};

} // namespace tesmar::engine::testing
