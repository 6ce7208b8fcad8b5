/*
 * Gives the engine's tests a context whose outward calls end up as plain data. EngineTest builds
 * an EngineContext on the platform and points its report and hooks at two fakes held beside it.
 * Code under test calls through these pointers, and the test then reads report.lines,
 * report.flushes and hooks.calls, or clears report.open beforehand to refuse the report.
 */
#pragma once
// An engine context on the headless platform with a fake report that records its lines and flushes, and
// fake hooks that record what the engine asks of the main window and of the run.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/memory/engine_context.hpp"
#include "support/headless_test.hpp"

namespace tesmar::engine::testing {

class FakeReport : public errors::ReportCopy {
public:
  // One flag answers this and fileExists, so clearing it makes the report both absent and
  // impossible to open.
  bool openForWriting() const override { return open; }
  bool fileExists() const override { return open; }
  void writeLine(std::string_view text) override { lines.emplace_back(text); }
  void flush() override { ++flushes; }

  bool open = true;
  std::vector<std::string> lines;
  int flushes = 0;
};

inline std::string fmt(double v) {
  char b[64];
  // Six significant digits without trailing zeros keep the records short: 2.0 gives 2, 0.25 gives
  // 0.25, 1234567 gives 1.23457e+06.
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Records what the engine asks of the main window and of the run, in the order asked.
class FakeHooks : public WindowHooks, public RunHooks {
public:
  void showTxtInputRecord(Panel& panel, const TdataRecord& record, std::int16_t txtStretch,
                          std::string& xDescr) override {
    calls.push_back("plot " + panel.name() + " " + std::string(record.dCaths.begin(), record.dCaths.end()) +
                    " " + std::to_string(txtStretch));
    xDescr = "Events features nbrs";
  }
  // Adds nothing to calls: a test sees this request through xDescr alone.
  void showModifiedInput(Panel& panel, bool stndrd, std::string& xDescr) override {
    xDescr = panel.name() + (stndrd ? " standardised" : " as read");
  }
  void blindFrames(TColor rColor) override { calls.push_back("blindFrames " + std::to_string(rColor)); }
  void YnameActualize() override { calls.push_back("YnameActualize"); }
  void initWrite() override { calls.push_back("initWrite"); }
  void ResponseCheckerSettings() override { calls.push_back("ResponseCheckerSettings"); }
  void IRdrawings(Panel& panel, Canvas&, std::uint16_t, double prevX, double currX, double& prevY,
                  double currY, double wspy, double topHeight, TColor lineColor) override {
    calls.push_back("segment " + panel.name() + " " + std::to_string(lineColor) + " (" + fmt(prevX) + "," +
                    fmt(prevY) + ")-(" + fmt(currX) + "," + fmt(currY) + ") " + fmt(wspy) + " " +
                    fmt(topHeight));
    // prevY is the caller's variable, so the next segment starts at the height where this one
    // ended; prevX comes by value and is left to the caller.
    prevY = currY;
  }
  void VertLine(Panel& panel, Canvas&, TColor cl, double currX, std::int32_t currY) override {
    calls.push_back("VertLine " + panel.name() + " " + std::to_string(cl) + " x=" + fmt(currX) +
                    " y=" + std::to_string(currY));
  }
  void H0ToReport() override { calls.push_back("H0ToReport"); }
  void DistribSums(int k, std::uint16_t nodeAddr, std::string_view) override {
    calls.push_back("DistribSums " + std::to_string(k) + " " + std::to_string(nodeAddr));
  }

  std::vector<std::string> calls;
};

class EngineTest : public tesmar::testing::HeadlessTest {
public:
  EngineTest() {
    ctx.catalogue.report = &report;
    // One object stands behind both interfaces, so calls through either join a single list in
    // their true order.
    ctx.hooks = {&hooks, &hooks};
  }

  EngineContext ctx{platform};
  FakeReport report;
  FakeHooks hooks;
};

} // namespace tesmar::engine::testing
