#pragma once
// The Data Reader on the headless platform: the program state of the run's layer with the Data Reader's
// layer over it, its window made and shown, its handlers bound, and stand-ins for the report's opening and
// the hand-over that record their calls. A user's actions between two events of a reading are scripted with
// atPause.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/memory/memory_reservation.hpp"
#include "gen/speech_feature_file.hpp"
#include "reader/data_reader.hpp"
#include "reader/reader_window.hpp"
#include "reader/stream_table.hpp"
#include "reader_fixture.hpp"
#include "support/headless_test.hpp"

namespace tesmar::reader::testing {

class FakeReaderHooks : public ReaderHooks {
public:
  void dataPrepare2(std::string_view callChain) override {
    handOvers.emplace_back(callChain);
    if (onHandOver)
      onHandOver();
  }
  std::vector<std::string> handOvers;
  std::function<void()> onHandOver;
};

class DataReaderTest : public tesmar::testing::HeadlessTest {
public:
  DataReaderTest() {
    ctx.catalogue.report = &report;
    dr.hooks = &hooks;
    ctx.report.reportFileDir = (platform.programDir() / "report.txt").string();
    // The collection file is opened with the report only until the first run has ended: these tests begin
    // after it, so the report opens alone.
    ctx.collection.perfCounter = 2;
    bindHandlers(dr);
    platform.attach(ctx.Form2);
    FormCreate(dr);
    ctx.Form2.Show();
  }

  std::filesystem::path spcPath() const { return platform.programDir() / "speech.spc"; }
  std::filesystem::path initPath() const { return platform.programDir() / "DataReaderInit.txt"; }

  gen::SpcFile writeSpc(const gen::SpcFile& f) {
    gen::writeFile(spcPath(), f);
    return f;
  }
  // Four streams (0, 1, 3, 7) of a 64-sample window.
  gen::SpcFile writeFour(std::uint32_t events) {
    gen::SpeechFileOptions o = gen::fourStreamProfile();
    o.events = events;
    return writeSpc(gen::speechFeatureFile(o));
  }

  // The Start button's dialogs up to the first event: the input file chosen, the Output stream's question
  // answered No.
  void expectStart(const std::filesystem::path& input) {
    platform.dialogs().expectFile(false, input.string(), "\"Input\"");
    platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
  }
  void clickStart() {
    platform.user([&] { ctx.Form2.Button3.Click(); });
  }
  void click(Button& b) {
    platform.user([&] { b.Click(); });
  }
  void toggle(CheckBox& box) {
    platform.user([&] { box.userClick(); });
  }

  // Runs a user's action at the reading's next pause between two events; with samePause, at the pause the
  // action before it ran in (for actions that do not end the pause).
  void atPause(std::function<void()> action, bool samePause = false) {
    pending_.push_back({std::move(action), samePause});
    if (pending_.size() == 1)
      schedulePoll();
  }
  // The reading runs without pausing from its first pause on.
  void runThrough() {
    atPause([&] { ctx.Form2.Button6.Click(); });
  }
  bool allPausesTaken() const { return pending_.empty(); }
  // The init file's bytes.
  std::string bytesOfInit() const { return bytesOf(initPath()); }
  static std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  RunContext ctx{platform};
  DataReader dr{ctx};
  FakeReaderHooks hooks;
  RecordingReport report;

private:
  struct Step {
    std::function<void()> action;
    bool samePause;
  };
  void schedulePoll() {
    platform.atPump(1, [this] { poll(); });
  }
  void poll() {
    if (pending_.empty())
      return;
    if (dr.run.waiting && (pending_.front().samePause || dr.run.pauses > lastPause_)) {
      lastPause_ = dr.run.pauses;
      idlePolls_ = 0;
      Step step = std::move(pending_.front());
      pending_.pop_front();
      step.action();
    } else if (dr.run.waiting && ++idlePolls_ > 10000) {
      platform.fail("a scripted action waits for a pause that does not come");
    }
    if (!pending_.empty())
      schedulePoll();
  }
  std::deque<Step> pending_;
  std::uint64_t lastPause_ = 0;
  int idlePolls_ = 0;
};

inline const std::string startChain = ">TForm2.Button3Click=\"Start\">dataProcess";

// A reading from Start to the hand-over, with what it shows.
class ReadingTest : public DataReaderTest {
public:
  void expectTotal(std::uint32_t n) {
    platform.dialogs().expectExact(DlgType::Plain,
                                   "In total " + std::to_string(n) + " data record|s was|were read.");
  }
  void expectSummary() { platform.dialogs().expect(DlgType::Plain, "\"phon\" cathegory set contains "); }
  void expectFinished() {
    EXPECT_EQ(hooks.handOvers, std::vector<std::string>{startChain});
    EXPECT_FALSE(ctx.Form2.Visible());
    EXPECT_FALSE(dr.rs.inpFile.isOpen());
    EXPECT_TRUE(ctx.Form2.Button3.Enabled());
    EXPECT_FALSE(dr.run.running);
    EXPECT_TRUE(allPausesTaken());
  }
  // What the window shows as the current event's slice number at a pause.
  void noteSlice() {
    atPause([&] { slices.push_back(ctx.Form2.Label22.Caption()); }, true);
  }
  void next() {
    atPause([&] { ctx.Form2.Button2.Click(); });
  }
  void nextHere() {
    atPause([&] { ctx.Form2.Button2.Click(); }, true);
  }
  std::uint64_t listBytes(std::uint64_t events, std::uint64_t components) {
    engine::MemoryPlan plan;
    engine::planEventLists(ctx, plan, events, components, true);
    return plan.totalAfter(ctx.memory, 1 << 20);
  }
  std::vector<std::string> slices;
};

} // namespace tesmar::reader::testing
