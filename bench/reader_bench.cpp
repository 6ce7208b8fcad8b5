// Reading a feature file of 1,000,000 events of 12 streams (an 8-sample window, 252-byte records): the Data
// Reader's whole reading run as Start runs it without graphics and without stepping, headless and through
// the Qt widgets (offscreen unless a display is named), its record reading alone, and beside them a plain
// sequential read of the same file, each in bytes per second of elapsed time (the speed of a disk is
// elapsed time; on a busy machine a plain read waits for the processor as the reading run does).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "gen/speech_feature_file.hpp"
#include "qt/qt_platform.hpp"
#include "reader/data_reader.hpp"
#include "reader/feature_reading.hpp"
#include "reader/reader_init_file.hpp"
#include "reader/reader_window.hpp"
#include "support/headless_platform.hpp"

namespace {

using namespace tesmar;

constexpr std::uint32_t events = 1'000'000;

const std::filesystem::path& featureFile() {
  static const std::filesystem::path path = [] {
    gen::SpeechFileOptions o = gen::twelveStreamProfile();
    o.d_count = 8;
    o.events = 200;
    auto p = std::filesystem::temp_directory_path() / "tesmar_bench_features_1M_12.spc";
    gen::writeRepeated(p, gen::speechFeatureFile(o), events);
    return p;
  }();
  return path;
}

std::int64_t fileBytes() {
  return std::int64_t(std::filesystem::file_size(featureFile()));
}

void BM_PlainSequentialRead(benchmark::State& state) {
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    std::FILE* f = std::fopen(featureFile().c_str(), "rb");
    std::size_t total = 0;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;)
      total += n;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * fileBytes());
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The header and every event record through the reader's record reading, nothing stored.
void BM_ReadRecords(benchmark::State& state) {
  HeadlessPlatform platform;
  EventsContext ctx(platform);
  for (auto _ : state) {
    reader::ReaderState rs;
    rs.inpFile.open(featureFile());
    if (reader::readHeader(ctx, rs) != reader::HeaderRead::Read)
      state.SkipWithError("the header was not read");
    std::uint32_t n = 0;
    while (n < events && reader::inputRecordFromFile(ctx, rs))
      ++n;
    if (n != events)
      state.SkipWithError("not every record was read");
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

class Handed : public reader::ReaderHooks {
public:
  void dataPrepare2(std::string_view) override {}
};

// Start's reading run of the power spectrum (components 0..15): header, the window, the sizing of the event
// lists and the event loop storing every event, with the plots and step mode switched off.
void BM_ReadingRun(benchmark::State& state) {
  HeadlessPlatform platform;
  platform.memory().setLimit(std::uint64_t(4) << 30);
  Handed handed;
  for (auto _ : state) {
    state.PauseTiming(); // a fresh program state for every reading
    auto context = std::make_unique<RunContext>(platform);
    auto dataReader = std::make_unique<reader::DataReader>(*context);
    RunContext& ctx = *context;
    reader::DataReader& dr = *dataReader;
    dr.hooks = &handed;
    ctx.report.reportFileDir = (platform.programDir() / "report.txt").string();
    // The collection file is opened with the report only until the first run has ended: timed after it.
    ctx.collection.perfCounter = 2;
    std::filesystem::remove(platform.programDir() / "tesmar_bench_features_1M_12_Report.txt");
    reader::bindHandlers(dr);
    platform.attach(ctx.Form2);
    reader::FormCreate(dr);
    ctx.Form2.Show();
    for (CheckBox* box : {&ctx.Form2.CheckBox1, &ctx.Form2.CheckBox2, &ctx.Form2.CheckBox3}) {
      box->OnClick = nullptr;
      box->setChecked(false);
    }
    dr.table.checkedStreamNbr = 1;
    reader::InitWrite(dr); // the power spectrum is the stream the init file names
    platform.dialogs().expectFile(false, featureFile().string());
    platform.dialogs().expect(DlgType::Information, "There was chosen a stream nbr", Btn::No);
    platform.dialogs().expect(DlgType::Plain, "In total 1000000 data record");
    platform.dialogs().expect(DlgType::Plain, "cathegory set contains");
    state.ResumeTiming();
    ctx.Form2.Button3.Click();
    if (ctx.store.readEventNbr != events || !platform.failures().empty())
      state.SkipWithError("not every event was read");
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}
BENCHMARK(BM_ReadingRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The report the reading run opens beside its input.
std::filesystem::path reportFile() {
  return featureFile().parent_path() / (featureFile().stem().string() + "_Report.txt");
}

// The reading's dialogs answered at once: the feature file in the open dialog, its report in the save
// dialog, No to the Output stream's question, OK to every message.
class AnsweringDialogs : public Dialogs {
public:
  Btn show(const DialogRequest& request) override { return request.buttons.has(Btn::No) ? Btn::No : Btn::OK; }
  std::string inputBox(std::string_view, std::string_view, std::string_view defaultText) override {
    return std::string(defaultText);
  }
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    return (request.save ? reportFile() : featureFile()).string();
  }
};

// The same reading run with the window shown by the Qt widgets.
void BM_QtReadingRun(benchmark::State& state) {
  AnsweringDialogs dialogs;
  QtPlatform platform(&dialogs);
  platform.memory().setLimit(std::uint64_t(4) << 30);
  Handed handed;
  auto context = std::make_unique<RunContext>(platform);
  auto dataReader = std::make_unique<reader::DataReader>(*context);
  RunContext& ctx = *context;
  reader::DataReader& dr = *dataReader;
  dr.hooks = &handed;
  ctx.report.reportFileDir = reportFile().string();
  ctx.collection.perfCounter = 2;
  reader::bindHandlers(dr);
  platform.attach(ctx.form1);
  platform.attach(ctx.Form2);
  reader::FormCreate(dr);
  for (auto _ : state) {
    state.PauseTiming();
    ctx.Form2.Show();
    for (CheckBox* box : {&ctx.Form2.CheckBox1, &ctx.Form2.CheckBox2, &ctx.Form2.CheckBox3}) {
      box->OnClick = nullptr;
      box->setChecked(false);
    }
    dr.table.checkedStreamNbr = 1;
    ctx.report.reportFile.close();
    std::filesystem::remove(reportFile());
    platform.pump();
    state.ResumeTiming();
    platform.user([&] { ctx.Form2.Button3.Click(); });
    if (ctx.store.readEventNbr != events)
      state.SkipWithError("not every event was read");
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetBytesProcessed(state.iterations() * fileBytes());
  ctx.report.reportFile.close();
  std::filesystem::remove(reportFile());
}
BENCHMARK(BM_QtReadingRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QApplication> app = tesmar::makeApplication(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
