#pragma once
// A catalogue on the headless platform, with a fake report and fake main-window hooks that record what the
// entries do, in order, in one log: "W:" + a line written, "F" a flush, "break:" + the chain of a break
// request, "defaults", and the handlers of the controls the entries change.
#include <filesystem>
#include <string>
#include <vector>

#include "errors/errors_context.hpp"
#include "platform/text_file.hpp"
#include "support/headless_test.hpp"

namespace tesmar::errors::testing {

using Log = std::vector<std::string>;

inline Log operator+(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FakeReport : public ReportCopy {
public:
  FakeReport(Log& log, HeadlessPlatform& platform) : log_(log), platform_(platform) {}
  bool openForWriting() const override { return open; }
  bool fileExists() const override { return exists; }
  void writeLine(std::string_view text) override {
    log_.push_back("W:" + std::string(text));
    dialogsBeforeWrites.push_back(platform_.dialogs().shown().size());
  }
  void flush() override { log_.push_back("F"); }

  bool open = true;
  bool exists = true;
  std::vector<std::size_t> dialogsBeforeWrites;

private:
  Log& log_;
  HeadlessPlatform& platform_;
};

class FakeMainWindow : public MainWindowHooks {
public:
  explicit FakeMainWindow(Log& log) : log_(log) {}
  void button16_Click(std::string_view callChain) override {
    log_.push_back("break:" + std::string(callChain));
  }
  void initDefaults() override { log_.push_back("defaults"); }

private:
  Log& log_;
};

class Fixture : public tesmar::testing::HeadlessTest {
public:
  Fixture() {
    ctx.catalogue.report = &report;
    ctx.catalogue.mainWindow = &mainWindow;
    ctx.form1.CheckBox55.OnClick = [this] { log.push_back("CheckBox55Click"); };
    ctx.form1.RadioGroup3.OnClick = [this] { log.push_back("RadioGroup3Click"); };
    ctx.form1.Edit2.OnChange = [this] { log.push_back("Edit2Change"); };
  }

  std::string initPath() const { return (platform.programDir() / "TesmarInit.txt").string(); }
  std::string treePathText() const { return (platform.programDir() / "old tree.vqt").string(); }
  // The tree file being read, open.
  TextReader& treeFile() {
    TextWriter w;
    w.rewrite(treePathText());
    w.writeLine("0");
    w.close();
    treeReader.open(treePathText());
    return treeReader;
  }

  Log log;
  ErrorsContext ctx{platform};
  FakeReport report{log, platform};
  FakeMainWindow mainWindow{log};
  TextReader treeReader;
};

} // namespace tesmar::errors::testing
