// A feature file read as the reading run reads it: the header records checked and decoded in order, then the
// event records one after another until one breaks off.
//
// After any file: only the messages of the header and of the records; the program ends only after the
// message on the stream count; a refused file is closed and leaves at most the window width in the report; a
// read header has a stream the window can show, a slice count within the records the file holds, exactly
// one report line, and the values an independent decoder finds in the file (the window width, the stream
// count, every drawing parameter); and every whole event record in the file reads, the first one after
// them breaks off with its message.
#include <algorithm>
#include <optional>

#include "feature_decoder.hpp"
#include "fuzz_support.hpp"
#include "reader/feature_reading.hpp"
#include "reader_kinds.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;
using reader::Msg;

namespace {

// The reading run reads every event; this many show all a longer file would.
constexpr std::uint64_t recordsRead = 64;

std::vector<DialogKind> fileMessages() {
  std::vector<DialogKind> kinds;
  for (int id = int(Msg::IncapableReading); id <= int(Msg::NoKnownStream); ++id)
    kinds.push_back(readerKind(Msg(id)));
  return kinds;
}

// A read header has the values the file holds.
void compareWithDecoder(const engine::FeatureHeader& h, const DecodedHeader& d) {
  check(h.d_count == d.d_count && h.nbrOfStreams == d.streams, "the window width or stream count misread");
  const engine::TpanelDecHalfRev& f0 = h.F0panelDecHalfRev;
  check(f0.rPanelNbr == std::uint8_t(d.f0Panel) && f0.rDecimals == std::uint8_t(d.f0Panel >> 8) &&
            f0.rHalf == ((d.f0Panel >> 16 & 0xFF) != 0) && f0.rRev == ((d.f0Panel >> 24) != 0),
        "the F0 plot's drawing parameters misread");
  check(h.x1range == d.x1range, "the T0 plot's range misread");
  for (std::size_t s = 0; s < d.streams; ++s) {
    const engine::TdrawingsParam &p = h.drawingsArr.at(s), &q = d.drawings[s];
    const std::string stream = " (stream " + std::to_string(s) + ")";
    check(p.rPanelNbr == q.rPanelNbr && p.rDecimals == q.rDecimals && p.rHalf == q.rHalf && p.rRev == q.rRev,
          "a stream's panel, decimals, half or reverse misread" + stream);
    check(p.xrange == q.xrange && p.yrange == q.yrange, "a stream's x or y range misread" + stream);
    check(p.chartColor == q.chartColor, "a stream's colour misread" + stream);
    check(h.c.at(s) == d.treeValues[s].first && h.d.at(s) == d.treeValues[s].second,
          "a stream's tree-file values misread" + stream);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<DialogKind> kinds = fileMessages();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  GoingOnDialogs& dialogs = platform.dialogs();
  const std::filesystem::path path = platform.write("input.spc", bytesOf(data, size));

  static EngineContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{dialogs, &quiet};
  renewEngineState(ctx);
  quiet.renew();
  const QuietReport& report = quiet.report;
  static reader::ReaderState rs;
  rs.inPutRecord = {};
  rs.singleArr.clear();
  rs.inpFile.open(path);

  reader::HeaderRead read;
  try {
    read = reader::readHeader(ctx, rs);
  } catch (const ProgramHalt&) {
    check(dialogs.count(readerKind(Msg::ImproperStreamsNumber)) == 1,
          "the program ended without its message");
    return 0;
  }
  const engine::FeatureHeader& h = ctx.featureHeader;
  if (read == reader::HeaderRead::Refused) {
    check(!rs.inpFile.isOpen(), "a refused file left open");
    check(report.lines <= 1, "a refused file wrote into the report");
    check(dialogs.shown() != 0, "a file refused without a message");
    return 0;
  }

  check(report.lines == 1, "a read header did not write its one report line");
  const std::optional<DecodedHeader> decoded = decodeHeader(data, size);
  check(decoded.has_value(), "a header read from a file without its first four records");
  compareWithDecoder(h, *decoded);
  check(std::any_of(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), reader::knownStream),
        "a header read without a stream the window can show");
  check(h.StreamsNbrs.size() == h.nbrOfStreams && h.drawingsArr.size() == h.nbrOfStreams,
        "the stream lists do not have one entry per stream");
  const std::uint64_t inFile = reader::eventRecordsInFile(h, rs);
  check(h.sliceNbr <= inFile, "a slice count beyond the records of the file");

  const std::size_t before = dialogs.shown();
  const std::uint64_t whole = std::min(inFile, recordsRead);
  for (std::uint64_t e = 0; e < whole; ++e)
    check(reader::inputRecordFromFile(ctx, rs),
          [e] { return "a whole event record did not read (event " + std::to_string(e) + ")"; });
  check(dialogs.shown() == before, "a message while whole records were read");
  if (inFile < recordsRead) {
    check(!reader::inputRecordFromFile(ctx, rs), "a record read beyond the end of the file");
    check(dialogs.shown() == before + 1 &&
              matches(dialogs.last().text, readerKind(Msg::IncapableReading).pattern),
          "the end of the records without its one message");
  }
  return 0;
}
