// A file written by the generator from the speech model is decoded into the header values it was made from,
// and its event records into the same samples, reals, categories and F0, bit for bit.
#include <bit>

#include <gtest/gtest.h>

#include "gen/speech_feature_file.hpp"
#include "reader/header_decoders.hpp"
#include "reader_fixture.hpp"

namespace tesmar::reader {
namespace {

using testing::ReaderTest;

// The header values a decoder must give for a description. A window of 4 or 5 samples leaves no room for a
// stream's colour, and a record under 32 items holds the value sets only in part.
void expectHeader(const FeatureHeader& h, const gen::SpcFile& f) {
  const gen::SpcHeader& d = f.header;
  const gen::SpcLayout L = gen::layoutOf(d);
  EXPECT_EQ(h.d_count, d.d_count);
  ASSERT_EQ(h.nbrOfStreams, d.streams.size());
  EXPECT_EQ(h.RecSizeCounter, L.recordBytes);
  EXPECT_EQ(h.recSize, L.recordBytes);
  EXPECT_EQ(h.F0Count, d.F0Count);
  EXPECT_EQ(h.paramRec.pWinShape, d.pWinShape);
  EXPECT_EQ(h.paramRec.pF0WinShape, d.pF0WinShape);
  EXPECT_EQ(h.paramRec.p0component, d.p0component);
  EXPECT_EQ(h.paramRec.pJump, d.pJump);
  EXPECT_EQ(h.jump, d.pJump);
  EXPECT_EQ(h.allNormChecksStatesCode, d.allNormChecksStatesCode);
  EXPECT_EQ(h.allOutChecksStatesCode, d.allOutChecksStatesCode);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(h.cathNbr(k), d.cathNbrs[std::size_t(k - 1)]) << k;
    EXPECT_EQ(h.cathNamesArr[std::size_t(k - 1)], d.cathNames[std::size_t(k - 1)]) << k;
    engine::TcharSet expected;
    for (std::size_t v = 0; v < 256; ++v) // set k takes bytes 32 (k - 1) .. 32 k - 1 of record 4
      expected[v] = d.sets[std::size_t(k - 1)][v] && 32 * std::uint64_t(k - 1) + v / 8 < L.recordBytes;
    EXPECT_EQ(h.headerSet(k), expected) << k;
  }
  EXPECT_EQ(h.rate, d.rate);
  EXPECT_EQ(h.ratePeriods.rFrameNbr, d.rFrameNbr);
  ASSERT_EQ(h.NbrOfMultiMean, d.multiMean.size());
  EXPECT_EQ(h.frameNbrArr.size(), d.multiMean.size() + (d.multiMean.size() % 4 ? 4 : 0));
  for (std::size_t k = 0; k < d.multiMean.size(); ++k)
    EXPECT_EQ(h.frameNbrArr[k], d.multiMean[k]) << k;
  EXPECT_EQ(h.sliceNbr, f.events.size());
  EXPECT_EQ(h.headerSliceNbr, f.events.size());
  EXPECT_EQ(h.radioItemIndex, std::int8_t(d.radioByte));
  EXPECT_EQ(h.F0panelDecHalfRev.rPanelNbr, d.F0drawing[0]);
  EXPECT_EQ(h.F0panelDecHalfRev.rDecimals, d.F0drawing[1]);
  EXPECT_EQ(h.F0panelDecHalfRev.rHalf, d.F0drawing[2] != 0);
  EXPECT_EQ(h.F0panelDecHalfRev.rRev, d.F0drawing[3] != 0);
  EXPECT_EQ(h.x1range, d.x1range);
  EXPECT_EQ(h.cpstrPoint, d.cpstrPoint);
  for (std::size_t s = 0; s < d.streams.size(); ++s) {
    SCOPED_TRACE("stream " + std::to_string(s));
    const gen::SpcStream& ds = d.streams[s];
    EXPECT_EQ(h.StreamNamesArr[s], ds.name());
    EXPECT_EQ(h.StreamsNbrs[s], ds.number);
    const TdrawingsParam& p = h.drawingsArr[s];
    EXPECT_EQ(p.rPanelNbr, ds.drawing.panel);
    EXPECT_EQ(p.rDecimals, ds.drawing.decimals);
    EXPECT_EQ(p.rHalf, ds.drawing.half != 0);
    EXPECT_EQ(p.rRev, ds.drawing.rev != 0);
    EXPECT_EQ(p.xrange, ds.drawing.xrange);
    EXPECT_EQ(p.yrange, ds.drawing.yrange);
    const bool colour = L.W >= 4;
    EXPECT_EQ(p.chartColor, colour ? ds.drawing.color : 0);
    EXPECT_EQ(h.c[s], colour ? ds.drawing.c : 0);
    EXPECT_EQ(h.d[s], colour ? ds.drawing.d : 0);
  }
  EXPECT_EQ(h.WaveFileDir, d.waveFileDir);
  EXPECT_EQ(h.cathFileDir, d.cathFileDir);
}

// Every event record in order, then the end of the file; then one event again after a seek back.
void expectEvents(ReaderTest& t, const gen::SpcFile& f) {
  const FeatureHeader& h = t.ctx.featureHeader;
  const TinPutRecord& r = t.rs.inPutRecord;
  for (std::size_t e = 0; e < f.events.size(); ++e) {
    SCOPED_TRACE("event " + std::to_string(e));
    ASSERT_TRUE(inputRecordFromFile(t.ctx, t.rs));
    const gen::SpcEvent& ev = f.events[e];
    EXPECT_EQ(r.IsliceNbr, e);
    for (std::uint32_t s = 0; s < h.nbrOfStreams; ++s) {
      const auto items = r.IstreamArray(s);
      ASSERT_EQ(std::vector<Item>(items.begin(), items.end()), testing::expectedItems(f, e, s)) << s;
      if (h.StreamsNbrs[s] == 0) {
        for (std::size_t j = 0; j < 2 * items.size(); ++j) {
          const TsingInt pair = singInt(items[j / 2]);
          EXPECT_EQ(j % 2 == 0 ? pair.lo : pair.hi, j < ev.signal.size() ? ev.signal[j] : 0) << j;
        }
      } else {
        for (std::size_t j = 0; j < items.size(); ++j)
          EXPECT_EQ(std::bit_cast<std::uint32_t>(itemReal(items[j])),
                    std::bit_cast<std::uint32_t>(ev.values[s][j]))
              << j;
      }
    }
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(r.Icath(k), ev.cats[std::size_t(k - 1)]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.IF0), std::bit_cast<std::uint32_t>(ev.F0));
  }
  t.expectMessage("Incapable reading, break at -1-th stream. Probably end of file has been encountered");
  EXPECT_FALSE(inputRecordFromFile(t.ctx, t.rs));

  const std::size_t back = f.events.size() / 2;
  seekEvent(t.ctx.featureHeader, t.rs, back);
  ASSERT_TRUE(inputRecordFromFile(t.ctx, t.rs));
  EXPECT_EQ(r.IsliceNbr, back);
  EXPECT_EQ(r.Iphon, f.events[back].cats[0]);
}

TEST_F(ReaderTest, OneStreamOfTheNarrowestWindowRoundTrips) {
  const gen::SpcFile f = gen::speechFeatureFile(gen::tinyProfile());
  ASSERT_EQ(gen::layoutOf(f.header).items, 6u);
  open(f);
  // Three items per stream hold no colour; six items per record hold only part of the first value set.
  expectMessage(
      "Streams are too short to encode the streams colors. We accept black for the \"1. PS\" stream "
      "plot instead.");
  for (const char* set : {"phonSet", "personSet", "genderSet", "ageSet"})
    expectMessage("signal streams were too short (i.e. the windows width=4 was too narrow) to encode all "
                  "cathegories values sets; it was broken at decoding of the \"" +
                  std::string(set) + "\" stage");
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  expectHeader(ctx.featureHeader, f);
  EXPECT_EQ(report.lines, std::vector<std::string>{"Spectrum windows width 4 points"});
  EXPECT_EQ(rs.inpFile.position(), 8 * 6u);
  expectEvents(*this, f);
}

TEST_F(ReaderTest, FourStreamsRoundTrip) {
  const gen::SpcFile f = gen::speechFeatureFile(gen::fourStreamProfile());
  open(f);
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  expectHeader(ctx.featureHeader, f);
  EXPECT_EQ(report.lines, std::vector<std::string>{"Spectrum windows width 64 points"});
  EXPECT_FALSE(dollarCaption(ctx.featureHeader.StreamNamesArr[2]));
  EXPECT_TRUE(dollarCaption(ctx.featureHeader.StreamNamesArr[3])); // the cepstrum starts magnified
  expectEvents(*this, f);
}

TEST_F(ReaderTest, TwelveStreamsRoundTrip) {
  const gen::SpcFile f = gen::speechFeatureFile(gen::twelveStreamProfile());
  open(f);
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  expectHeader(ctx.featureHeader, f);
  expectEvents(*this, f);
}

// Twelve streams of a 2048-sample window: the header alone runs past item 65535.
TEST_F(ReaderTest, AHeaderBeyond65535ItemsRoundTrips) {
  gen::SpeechFileOptions o = gen::twelveStreamProfile();
  o.d_count = 2048;
  o.events = 3;
  const gen::SpcFile f = gen::speechFeatureFile(o);
  ASSERT_GT(8 * gen::layoutOf(f.header).items, 65535u);
  open(f);
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  expectHeader(ctx.featureHeader, f);
  expectEvents(*this, f);
}

// A long file repeated from a short one: the header announces every event, each record is an event of the
// short file with its own slice number.
TEST_F(ReaderTest, ARepeatedFileHoldsItsEventsOverAndOver) {
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.events = 7;
  const gen::SpcFile f = gen::speechFeatureFile(o);
  gen::writeRepeated(path(), f, 30);
  rs.inpFile.open(path());
  ASSERT_EQ(readHeader(ctx, rs), HeaderRead::Read);
  EXPECT_EQ(ctx.featureHeader.sliceNbr, 30u);
  EXPECT_EQ(eventRecordsInFile(ctx.featureHeader, rs), 30u);
  for (std::uint32_t e = 0; e < 30; ++e) {
    ASSERT_TRUE(inputRecordFromFile(ctx, rs));
    EXPECT_EQ(rs.inPutRecord.IsliceNbr, e);
    EXPECT_EQ(rs.inPutRecord.Iphon, f.events[e % 7].cats[0]);
    const auto items = rs.inPutRecord.IstreamArray(2);
    const std::vector<Item> got(items.begin(), items.end());
    EXPECT_EQ(got, testing::expectedItems(f, e % 7, 2));
  }
}

} // namespace
} // namespace tesmar::reader
