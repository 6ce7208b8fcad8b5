// A whole quantization run, timed in its parts: 1,000,000 events of 20 components read from a text events
// file, then a run of K = 64 groups with its report written, for CART and for Centroids (both under the
// Distortion criterion, distributions over every category value, Tables 1 to 9). A plain timing program:
//
//   run_bench [threads]
//
// prints per method the seconds spent in reading (the header, the sizing and the reading loop of the text
// file), in the run's start (arrays, root set, priors, plot frames, up to the step-0 row), in the divisions
// (each step from its search to its Table 1 row: the choice of the leaf, the division, the leaf totals and
// the distributions) and in the report (the rows of Table 1 and every table after the steps, up to the report
// closed, the tree file written among them). The boundaries come from the run itself: every step lets the
// window messages run before its search, and every Table 1 row reads the clock. A second line gives the
// passes the divisions made (read from the tree) and the part of the steps spent outside the division: from
// the last time a step lets the window messages run, once its leaf is divided, to its row's clock (the sons'
// statistics, the leaf totals, the distributions and the row).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "division_driver.hpp"
#include "engine/events/category_registry.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "gen/txt_events_gen.hpp"
#include "quiet_hooks.hpp"
#include "run/loop/perform.hpp"
#include "run/report/report_file.hpp"
#include "run/state/plot_hooks.hpp"
#include "run/state/run_context.hpp"
#include "support/headless_platform.hpp"

namespace {

using namespace tesmar;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t events = 1'000'000;
constexpr int components = 20;
constexpr std::uint16_t groups = 64;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The headless platform, timing the divisions of a run: a step's division starts at the first pump once the
// step number has grown past the rows written, and ends when its row reads the clock.
class TimingPlatform : public HeadlessPlatform {
public:
  void watch(const RunContext& ctx) {
    ctx_ = &ctx;
    rows_ = 0;
    divisions_ = {};
    outside_ = {};
  }
  void pump() override {
    if (ctx_ && !open_ && rows_ >= 1 && ctx_->tree.step == rows_) {
      open_ = true;
      start_ = Clock::now();
    }
    if (open_)
      lastPump_ = Clock::now();
    HeadlessPlatform::pump();
  }
  DateTime now() override {
    if (ctx_) {
      const Clock::time_point at = Clock::now();
      if (++rows_ == 1)
        firstRow_ = at;
      if (open_) {
        divisions_ += at - start_;
        outside_ += at - lastPump_;
        open_ = false;
      }
    }
    return HeadlessPlatform::now();
  }
  Clock::time_point firstRow() const { return firstRow_; }
  Clock::duration divisions() const { return divisions_; }
  Clock::duration outside() const { return outside_; }

private:
  const RunContext* ctx_ = nullptr;
  std::uint16_t rows_ = 0;
  bool open_ = false;
  Clock::time_point start_, lastPump_, firstRow_;
  Clock::duration divisions_{}, outside_{};
};

// The main window as the run meets it: frames that set their scales, curves that draw nothing.
class QuietPlots : public engine::testing::QuietHooks, public run::PlotHooks {
public:
  void IRframe(Panel& panel, Canvas&, std::uint16_t classNbr, double stretch,
               const std::array<double, engine::cathVariables>&, engine::PlotScale& scale, bool,
               std::string_view, std::string_view) override {
    scale.topHeight = panel.Top() + panel.Height();
    scale.wspy = stretch == 0 ? 1.7e308 : panel.Height() / stretch;
    scale.wspx = classNbr == 0 ? 0 : double(panel.Width()) / classNbr;
  }
};

const std::filesystem::path& eventsFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "tesmar_bench_events_1M_20.txt";
    if (!std::filesystem::exists(p))
      gen::writeLargeFile(p, events, components, 7);
    return p;
  }();
  return path;
}

void readEvents(RunContext& ctx) {
  ctx.form1.CheckBox13.setChecked(false);
  ctx.input.spc_txt = false;
  ctx.input.inputer = engine::txtInputer;
  ctx.input.inpFileDir = eventsFile().string();
  ctx.store.nc = components - 1;
  ctx.txt.txtEventFile.open(eventsFile());
  std::uint32_t n = 0;
  engine::txtDataParameters(ctx, n, ">bench");
  ctx.store.wholeEventNbr = ctx.store.readEventNbr = n;
  engine::MemoryReservation(ctx, n, ">bench");
  engine::TXTvectorAndCathListRead(ctx, n);
  engine::setTXTclassifiersNumbers(ctx, 0, 0, 0, 0);
}

// The options of the run, as the option pages leave them.
void setOptions(RunContext& ctx, int method) {
  engine::testing::setOptions(ctx, {.method = method, .setCriterion = 0, .featureCriterion = 0});
  ctx.sets.featureMegaSet = sets::TarrSet(components / 8 + 1);
  sets::includeRange(ctx.sets.featureMegaSet, 0, components - 1);
  Tform1& f = ctx.form1;
  for (int k = 1; k <= engine::cathVariables; ++k)
    engine::cathCheckBox(f, k).setChecked(true);
  f.RadioGroup18.setItemIndex(1);
  f.CheckBox55.setChecked(true);
  f.CheckBox9.setChecked(false);
  f.Edit7.setText("2");
  f.Edit13.setText("2");
  f.CheckBox17.setChecked(true); // the tree file is written without a question
  ctx.session.CentroidsNb_glob = groups;
}

void runOnce(int method, unsigned threads) {
  TimingPlatform platform;
  platform.memory().setLimit(std::uint64_t(16) << 30);
  const std::filesystem::path dir = platform.programDir();
  auto context = std::make_unique<RunContext>(platform);
  RunContext& ctx = *context;
  QuietPlots plots;
  ctx.hooks.window = &plots;
  ctx.upward.plots = &plots;
  ctx.kernels.threads = threads;
  ctx.report.reportFileDir = (dir / "report.txt").string();
  ctx.collection.Table2CollectionFileDir = (dir / "collection.txt").string();
  // The collection file is opened with the report only until the first run has ended: timed after it.
  ctx.collection.perfCounter = 2;
  ctx.initial.treeFileDir = (dir / "tree.vqt").string();
  run::OpenReportFile(ctx, ">bench");

  const Clock::time_point t0 = Clock::now();
  readEvents(ctx);
  const Clock::time_point t1 = Clock::now();

  setOptions(ctx, method);
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expect(DlgType::Plain, "Program finished.");
  platform.watch(ctx);
  const Clock::time_point t2 = Clock::now();
  const run::PerformEnd end = run::Perform(ctx, ">bench");
  const Clock::time_point t3 = Clock::now();
  if (end != run::PerformEnd::Completed || ctx.tree.step != groups) {
    std::fprintf(stderr, "the run did not make its %u steps\n", groups);
    std::exit(1);
  }
  std::printf(
      "%-9s reading %7.2f s   run start %6.2f s   divisions %7.2f s   report %6.2f s   (report %.1f MB)\n",
      method == 0 ? "CART" : "Centroids", seconds(t1 - t0), seconds(platform.firstRow() - t2),
      seconds(platform.divisions()), seconds(t3 - platform.firstRow() - platform.divisions()),
      double(std::filesystem::file_size(dir / "report.txt")) / 1e6);
  const engine::testing::TreePasses counted = engine::testing::treePasses(ctx, method == 0);
  const double steps = seconds(platform.divisions());
  std::printf(
      "          passes %llu   event-passes %llu   outside the division %.3f s (%.1f %% of the steps)\n",
      static_cast<unsigned long long>(counted.passes), static_cast<unsigned long long>(counted.eventPasses),
      seconds(platform.outside()), steps > 0 ? 100 * seconds(platform.outside()) / steps : 0.0);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? unsigned(std::atoi(argv[1])) : engine::defaultThreads();
  std::printf("1,000,000 events x 20 components, K = %u, %u thread(s)\n", groups, threads);
  for (int method : {0, 1})
    runOnce(method, threads);
  return 0;
}
