#pragma once
// A feature file written by the generator and opened as the reading run opens it, on the headless platform,
// with a report that records every byte written into it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/events/events_context.hpp"
#include "gen/feature_file_gen.hpp"
#include "reader/feature_reading.hpp"
#include "support/headless_test.hpp"

namespace tesmar::reader::testing {

class RecordingReport : public errors::ReportCopy {
public:
  bool openForWriting() const override { return open; }
  bool fileExists() const override { return open; }
  void writeLine(std::string_view text) override {
    lines.emplace_back(text);
    bytes += std::string(text) + "\r\n";
  }
  void flush() override { ++flushes; }

  bool open = true;
  std::vector<std::string> lines;
  std::string bytes; // as the report file would hold them
  int flushes = 0;
};

class ReaderTest : public tesmar::testing::HeadlessTest {
public:
  ReaderTest() { ctx.catalogue.report = &report; }

  std::filesystem::path path() const { return platform.programDir() / "input.spc"; }
  // The path as the messages quote it.
  std::string file() const { return path().string(); }

  void open(const gen::SpcFile& f) {
    gen::writeFile(path(), f);
    rs.inpFile.open(path());
  }

  // Scripts the next message, given whole.
  void expectMessage(const std::string& text) { platform.dialogs().expectExact(DlgType::Plain, text); }

  EventsContext ctx{platform};
  RecordingReport report;
  ReaderState rs;
};

// The stream values of an event as the file holds them.
inline std::vector<Item> expectedItems(const gen::SpcFile& f, std::size_t e, std::size_t s) {
  const std::uint32_t W = gen::layoutOf(f.header).W;
  const gen::SpcEvent& ev = f.events[e];
  return f.header.streams[s].number == 0 ? gen::signalItems(ev.signal, W) : gen::realItems(ev.values[s], W);
}

} // namespace tesmar::reader::testing
