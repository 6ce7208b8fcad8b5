#pragma once
// An engine context on the headless platform with a fake report that records its lines and flushes, and
// fake window hooks that record what the engine asks of the main window.
#include <string>
#include <vector>

#include "engine/memory/engine_context.hpp"
#include "support/headless_test.hpp"

namespace tesmar::engine::testing {

class FakeReport : public errors::ReportCopy {
public:
  bool openForWriting() const override { return open; }
  bool fileExists() const override { return open; }
  void writeLine(std::string_view text) override { lines.emplace_back(text); }
  void flush() override { ++flushes; }

  bool open = true;
  std::vector<std::string> lines;
  int flushes = 0;
};

class FakeWindow : public WindowHooks {
public:
  void showTxtInputRecord(Panel& panel, const TdataRecord& record, std::int16_t txtStretch,
                          std::string& xDescr) override {
    calls.push_back("plot " + panel.name() + " " + std::string(record.dCaths.begin(), record.dCaths.end()) +
                    " " + std::to_string(txtStretch));
    xDescr = "Events features nbrs";
  }
  void blindFrames(TColor rColor) override { calls.push_back("blindFrames " + std::to_string(rColor)); }
  void YnameActualize() override { calls.push_back("YnameActualize"); }
  void initWrite() override { calls.push_back("initWrite"); }

  std::vector<std::string> calls;
};

class EngineTest : public tesmar::testing::HeadlessTest {
public:
  EngineTest() {
    ctx.catalogue.report = &report;
    ctx.window = &window;
  }

  EngineContext ctx{platform};
  FakeReport report;
  FakeWindow window;
};

} // namespace tesmar::engine::testing
