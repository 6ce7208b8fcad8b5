#pragma once
// A session on the headless platform from the hand-over of a text events file on: the options confirmed,
// the reading button with its note and its wait for the options' OK, and "Start quantization" with its run.
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "gen/txt_events_gen.hpp"
#include "main_fixture.hpp"

namespace tesmar::mainwin::testing {

namespace fs = std::filesystem;

constexpr std::uint32_t sampleEvents = 40;
constexpr std::string_view handOverChain = ">TForm2.Button3Click=\"Start\">dataProcess";

class SessionTest : public ProgramTest {
protected:
  fs::path input() const { return platform.programDir() / "events.txt"; }
  std::string collection() const { return results() + "/Table2Collectionfile.txt"; }
  std::string reportNamed(std::string_view name) const { return results() + "/" + std::string(name); }

  // The program started, a text events file of `events` events of `components` components (40 and 16
  // unless said), the options confirmed with `groups` groups.
  void startWithOptions(int groups, std::uint32_t events = sampleEvents, int components = 16) {
    firstStart();
    gen::RandomFileOptions o;
    o.count = o.rows = events;
    o.size = o.readComponents = components;
    o.formatNoise = false;
    std::mt19937 rng(11);
    gen::writeFile(input(), gen::randomFile(o, rng).file);
    f.Edit2.setText(std::to_string(groups));
    platform.user([&] { f.Button1.Click(); });
    ASSERT_TRUE(ctx.mainWindow.optionsSelected);
  }

  // The Data Reader's Start with a text events file: the report named after the input is opened by it,
  // then the input is handed over. The collection file does not exist yet: its name is confirmed.
  void handOver() {
    ctx.input.inpFileDir = input().string();
    ctx.report.reportFileDir = reportNamed("events_Report.txt");
    platform.dialogs().expectFile(true, collection(), "Table2Collection file saving");
    platform.user([&] { ctx.dataReader.hooks->dataPrepare2(handOverChain); });
  }

  // At the first of the next pumps at which `when` holds, the user does `action`.
  void atFirstPump(std::function<bool()> when, std::function<void()> action, int within = 3000) {
    auto done = std::make_shared<bool>(false);
    for (int n = 1; n <= within; ++n)
      platform.atPump(n, [done, when, action] {
        if (*done || !when())
          return;
        *done = true;
        action();
      });
  }
  // The reading's wait for the options: the user confirms them with OK.
  void okWhenAsked() {
    atFirstPump([this] { return ctx.mainWindow.reading && !ctx.mainWindow.optionsSelected; },
                [this] { f.Button1.Click(); });
  }

  // The reading button with its note, the OK and, at its end, No to checking the options again.
  void readData() {
    platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
    okWhenAsked();
    platform.dialogs().expect(DlgType::Box, "Data reading finished.", Btn::No);
    platform.user([&] { f.Button21.Click(); });
  }

  // "Start quantization" and its run to the end.
  void startRun() {
    platform.dialogs()
        .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
        .expect(DlgType::Plain, "Results quantisation tree was saved in")
        .expect(DlgType::Plain, "Program finished.");
    platform.user([&] { f.Button12.Click(); });
  }

  void writeFile(const fs::path& path, const std::string& text) {
    TextWriter w;
    w.rewrite(path);
    w.write(text);
    w.close();
  }

  static bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
  }
};

} // namespace tesmar::mainwin::testing
