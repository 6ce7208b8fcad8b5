// Reading a text events file of 1,000,000 events with 20 components: header, sizing and the reading loop, as
// a first reading runs them (without input plots).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/memory/engine_context.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "gen/txt_events_gen.hpp"
#include "quiet_hooks.hpp"
#include "support/headless_platform.hpp"

namespace {

using namespace tesmar;

constexpr std::uint32_t events = 1'000'000;
constexpr int components = 20;

const std::filesystem::path& eventsFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "tesmar_bench_events_1M_20.txt";
    // Written afresh once per process, whether or not the file is already there; the static then
    // hands out the same path.
    gen::writeLargeFile(p, events, components, 7);
    return p;
  }();
  return path;
}

// Each iteration reads the whole file into a new context. The path is taken before the loop, so
// generating the file is never timed.
void BM_ReadTextEvents(benchmark::State& state) {
  const auto& path = eventsFile();
  HeadlessPlatform platform;
  platform.memory().setLimit(std::uint64_t(4) << 30);
  engine::testing::QuietHooks quiet;
  for (auto _ : state) {
    state.PauseTiming(); // a fresh program state for every reading
    auto context = std::make_unique<EngineContext>(platform);
    EngineContext& ctx = *context;
    ctx.hooks = {&quiet, &quiet};
    state.ResumeTiming();
    ctx.form1.CheckBox13.setChecked(false);
    ctx.input.spc_txt = false;
    ctx.input.inputer = engine::txtInputer;
    // One less than the number of components: 19 for the 20 generated.
    ctx.store.nc = components - 1;
    ctx.txt.txtEventFile.open(path);
    std::uint32_t n = 0;
    engine::txtDataParameters(ctx, n, ">bench");
    // The count found by txtDataParameters has to be set before the reservation and the reading,
    // which both work from n.
    ctx.store.wholeEventNbr = ctx.store.readEventNbr = n;
    engine::MemoryReservation(ctx, n, ">bench");
    engine::TXTvectorAndCathListRead(ctx, n);
    benchmark::DoNotOptimize(ctx.store.vectList.data());
    // A count other than the 1,000,000 generated marks the benchmark as failed, so a partial
    // reading cannot pass for a fast one.
    if (ctx.store.readEventNbr != events)
      state.SkipWithError("not every event was read");
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
}
// The iteration count is fixed at three, which keeps the library from choosing its own for so long
// a reading.
BENCHMARK(BM_ReadTextEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
