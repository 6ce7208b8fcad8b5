// Random cuts and changed bytes of valid feature files: the reader never crashes or hangs, never reads
// outside the file, and either refuses the file with a message or holds a header whose layout fits the file
// and reads exactly the complete event records it announces.
#include <algorithm>
#include <fstream>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "gen/speech_feature_file.hpp"
#include "reader_fixture.hpp"

namespace tesmar::reader {
namespace {

std::vector<std::string> validFiles() {
  std::vector<std::string> files;
  for (gen::SpeechFileOptions o :
       {gen::tinyProfile(), gen::fourStreamProfile(), gen::twelveStreamProfile()}) {
    o.events = std::min<std::uint32_t>(o.events, 5);
    files.push_back(gen::render(gen::speechFeatureFile(o)));
  }
  return files;
}

// A cut, a few changed bytes (most of them in the header, where one byte changes the layout), or both.
std::string mutated(std::string bytes, std::mt19937& rng) {
  const auto pick = [&](std::uint64_t n) { return n == 0 ? 0 : std::uint64_t(rng() % n); };
  const unsigned mode = rng() % 3;
  if (mode != 0) {
    const std::uint32_t W = std::uint8_t(bytes[0]) / 2u + 1u;
    const std::uint64_t record = 4 * (std::uint64_t(std::uint8_t(bytes[2])) * W + 3);
    for (unsigned k = 1 + rng() % 6; k > 0; --k) {
      const unsigned where = rng() % 4;
      const std::uint64_t at = where == 0   ? pick(4) // the layout item
                               : where == 1 ? pick(std::min<std::uint64_t>(8 * record, bytes.size()))
                                            : pick(bytes.size());
      bytes[at] = char(rng() % 4 == 0 ? 0 : rng());
    }
  }
  if (mode != 1)
    bytes.resize(pick(bytes.size() + 1));
  return bytes;
}

void expectHeaderFitsTheFile(const FeatureHeader& h, const ReaderState& rs) {
  EXPECT_GE(h.d_count, 4);
  EXPECT_GE(h.nbrOfStreams, 1);
  EXPECT_GT(h.rate, 0);
  EXPECT_EQ(h.StreamNamesArr.size(), h.nbrOfStreams);
  EXPECT_EQ(h.StreamsNbrs.size(), h.nbrOfStreams);
  EXPECT_EQ(h.drawingsArr.size(), h.nbrOfStreams);
  EXPECT_TRUE(std::any_of(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), knownStream));
  for (const std::string& name : h.StreamNamesArr)
    EXPECT_LE(name.size(), maxTextLength);
  for (const std::string& name : h.cathNamesArr)
    EXPECT_LE(name.size(), maxTextLength);
  EXPECT_LE(h.WaveFileDir.size(), maxTextLength);
  EXPECT_LE(h.cathFileDir.size(), maxTextLength);
  EXPECT_GE(h.radioItemIndex, -1);
  EXPECT_LE(h.radioItemIndex, 3);
  EXPECT_GE(h.frameNbrArr.size(), h.NbrOfMultiMean);
  EXPECT_EQ(h.sliceNbr,
            std::min<std::uint64_t>(eventRecordsInFile(h, rs),
                                    h.headerSliceNbr == 0 ? eventRecordsInFile(h, rs) : h.headerSliceNbr));
  EXPECT_LE(rs.inpFile.position(), rs.inpFile.size());
  EXPECT_LE(head * layoutOf(h).items, rs.inpFile.size());
}

TEST(ReaderProperty, CutAndChangedFilesAreReadSafelyOrRefused) {
  const std::vector<std::string> valid = validFiles();
  std::mt19937 rng(15151);
  HeadlessPlatform platform;
  EventsContext ctx{platform};
  testing::RecordingReport report;
  ctx.catalogue.report = &report;
  int read = 0, refused = 0, halted = 0;
  for (int iteration = 0; iteration < 1500; ++iteration) {
    const std::string bytes = mutated(valid[std::size_t(iteration) % valid.size()], rng);
    SCOPED_TRACE("iteration " + std::to_string(iteration) + ", " + std::to_string(bytes.size()) + " bytes");
    // Any message, as many as a header of 255 narrow streams could show.
    while (platform.dialogs().pending() < 600)
      platform.dialogs().expect(DlgType::Plain, "");
    const std::filesystem::path path = platform.programDir() / "input.spc";
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    ReaderState rs;
    rs.inpFile.open(path);
    std::optional<HeaderRead> outcome;
    try {
      outcome = readHeader(ctx, rs);
    } catch (const ProgramHalt&) {
      ++halted;
      ASSERT_FALSE(platform.dialogs().shown().empty());
      EXPECT_TRUE(platform.dialogs().shown().back().text.starts_with("Improper number of streams"));
      continue;
    }
    ASSERT_TRUE(platform.failures().empty()) << platform.failures().front();
    if (outcome == HeaderRead::Refused) {
      ++refused;
      EXPECT_FALSE(rs.inpFile.isOpen());
      continue;
    }
    ++read;
    expectHeaderFitsTheFile(ctx.featureHeader, rs);

    // Every complete event record reads, and the next one fails: the loop cannot run past the file.
    const std::uint64_t records = eventRecordsInFile(ctx.featureHeader, rs);
    std::uint64_t n = 0;
    while (inputRecordFromFile(ctx, rs)) {
      ASSERT_LE(++n, records);
      ASSERT_LE(rs.inpFile.position(), rs.inpFile.size());
    }
    EXPECT_EQ(n, records);
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t e = rng() % (records + 1);
      seekEvent(ctx.featureHeader, rs, e);
      EXPECT_EQ(inputRecordFromFile(ctx, rs), e < records);
    }
    EXPECT_THROW(seekEvent(ctx.featureHeader, rs, records + 1), InOutError);
    ASSERT_TRUE(platform.failures().empty()) << platform.failures().front();
  }
  // The mutations reach every outcome.
  EXPECT_GT(read, 150);
  EXPECT_GT(refused, 150);
  EXPECT_GT(halted, 0);
}

} // namespace
} // namespace tesmar::reader
