#include "feature_reading.hpp"

#include <algorithm>
#include <limits>

#include "engine/events/report_lines.hpp"
#include "header_decoders.hpp"
#include "platform/checked.hpp"
#include "platform/text1250.hpp"
#include "reader_messages.hpp"

namespace tesmar::reader {
namespace {

using std::to_string;

HeaderRead refuse(ErrorsContext& ctx, ReaderState& rs, Msg id, const errors::Values& values) {
  showMessage(ctx, id, values);
  rs.inpFile.close();
  return HeaderRead::Refused;
}

// The file holds fewer bytes than the eight header records of its layout: it was cut short, or it is no
// feature file, or it was cut while being read.
HeaderRead headerCut(ErrorsContext& ctx, const FeatureHeader& h, ReaderState& rs) {
  const RecordLayout L = layoutOf(h);
  return refuse(ctx, rs, Msg::HeaderCut,
                {{"file", textOf(rs.inpFile.path())},
                 {"size", to_string(rs.inpFile.sizeBytes())},
                 {"header", to_string(head * L.bytes())},
                 {"record", to_string(L.bytes())}});
}

// Header record r into inPutRecord, whose items the decoders then take apart. A record that breaks off has
// shown its message; the file is closed.
bool readRecord(ErrorsContext& ctx, const FeatureHeader& h, ReaderState& rs, std::uint64_t r) {
  rs.inpFile.seek(layoutOf(h).recordStart(r));
  if (inputRecordFromFile(ctx, rs))
    return true;
  rs.inpFile.close();
  return false;
}

// Header record r as a whole into singleArr.
bool readWhole(const FeatureHeader& h, ReaderState& rs, std::uint64_t r) {
  const RecordLayout L = layoutOf(h);
  rs.singleArr.assign(L.items, 0);
  rs.inpFile.seek(L.recordStart(r));
  return rs.inpFile.read(rs.singleArr) == rs.singleArr.size();
}

// Record 0: the layout from item 0, the checks that decide whether the file can be read at all, then the
// values of the whole record.
HeaderRead recordZero(ErrorsContext& ctx, FeatureHeader& h, ReaderState& rs) {
  ItemFile& f = rs.inpFile;
  const std::string file = textOf(f.path());
  f.seek(0);
  if (f.size() == 0)
    return refuse(ctx, rs, Msg::NoHeaderItem, {{"file", file}, {"size", to_string(f.sizeBytes())}});
  const Item first = f.readItem();
  const std::uint16_t streams = highHalf(first);
  if (streams > 255) {
    showMessage(ctx, Msg::ImproperStreamsNumber, {{"nbrOfStreams", to_string(streams)}});
    throw ProgramHalt{};
  }
  h.d_count = lowHalf(first);
  h.nbrOfStreams = std::uint8_t(streams);
  if (streams == 0)
    return refuse(ctx, rs, Msg::NoStreams, {{"file", file}});
  if (h.d_count < 4)
    return refuse(ctx, rs, Msg::WindowTooNarrow, {{"file", file}, {"d_count", to_string(h.d_count)}});
  // Nothing is sized from the header before the file is known to hold it.
  const RecordLayout L = layoutOf(h);
  if (f.size() < head * L.items)
    return headerCut(ctx, h, rs);
  h.RecSizeCounter = std::uint32_t(L.bytes());
  rs.inPutRecord.layout = L;
  rs.inPutRecord.items.assign(L.items, 0);
  if (!readRecord(ctx, h, rs, 0))
    return HeaderRead::Refused;

  const TinPutRecord& r = rs.inPutRecord;
  const Item counts = r.items[L.streamItem(0)];
  const Item params = r.items[L.streamItem(0) + 1];
  const Item codes = r.items[L.streamItem(0) + 2];
  const Item f0 = r.items[L.f0Item()];
  h.countsRec = {lowHalf(counts), highHalf(counts)};
  h.recSize = h.countsRec.count1;
  h.F0Count = h.countsRec.count2;
  h.ratePeriods = {lowHalf(f0), itemByte(f0, 2), itemByte(f0, 3)};
  if (h.ratePeriods.rRate == 0)
    return refuse(ctx, rs, Msg::RateZero, {{"file", file}});
  if (h.recSize != h.RecSizeCounter)
    showMessage(ctx, Msg::RecordSizeDiffers,
                {{"RecSizeCounter", to_string(h.RecSizeCounter)}, {"recSize", to_string(h.recSize)}});

  // Record 1: the category names.
  if (!readWhole(h, rs, 1))
    return headerCut(ctx, h, rs);
  if (h.recSize % 4 != 0)
    showMessage(ctx, Msg::RecordSizeNotMultiple, {{"recSize", to_string(h.recSize)}});
  h.cathNamesArr = cathNameDecoder(rs.singleArr, h.RecSizeCounter, 4);
  h.drawingsArr.assign(h.nbrOfStreams, {});
  h.StreamNamesArr.assign(h.nbrOfStreams, {});
  h.StreamsNbrs.assign(h.nbrOfStreams, 0);

  h.paramRec = {itemByte(params, 0), itemByte(params, 1), itemByte(params, 2), itemByte(params, 3)};
  h.allNormChecksStatesCode = lowHalf(codes);
  h.allOutChecksStatesCode = highHalf(codes);
  h.phonNbr = r.Iphon;
  h.personNbr = r.Iperson;
  h.genderNbr = r.Igender;
  h.ageNbr = r.Iage;
  h.rate = h.ratePeriods.rRate;
  h.NbrOfMultiMean = h.ratePeriods.rNbrOfMultiMean;
  h.jump = h.paramRec.pJump;
  h.frameNbrArr.assign(h.NbrOfMultiMean + (h.NbrOfMultiMean % 4 != 0 ? 4 : 0), 0);
  engine::reportLine(ctx, "Spectrum windows width " + to_string(h.d_count) + " points");
  return HeaderRead::Read;
}

// Record 2: the stream names and numbers, the slice count and the CCR-bundle index.
HeaderRead recordTwo(ErrorsContext& ctx, FeatureHeader& h, ReaderState& rs) {
  if (!readRecord(ctx, h, rs, 2))
    return HeaderRead::Refused;
  const TinPutRecord& r = rs.inPutRecord;
  for (std::uint32_t s = 0; s < h.nbrOfStreams; ++s) {
    const std::string name = streamsNamesRetrieve(r.IstreamArray(s));
    h.StreamNamesArr[s] = name;
    const StreamNumber n = streamNumberOf(name);
    if (n.kind != StreamNumber::Kind::Number)
      return refuse(ctx, rs,
                    n.kind == StreamNumber::Kind::TooHigh ? Msg::StreamNumberTooHigh
                                                          : Msg::StreamNumberNotANumber,
                    {{"number", n.text}, {"name", name}});
    h.StreamsNbrs[s] = n.value;
  }
  if (std::none_of(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), knownStream))
    return refuse(ctx, rs, Msg::NoKnownStream,
                  {{"streams", to_string(h.nbrOfStreams)}, {"file", textOf(rs.inpFile.path())}});

  h.headerSliceNbr = r.IsliceNbr;
  if (h.headerSliceNbr == 0)
    showMessage(ctx, Msg::NoSlices, {});
  // A count of 0 (the writer was not closed properly) or one beyond the file (a file cut short) would size
  // the event lists wrongly: the file itself tells how many event records it holds.
  const std::uint64_t inFile =
      std::min<std::uint64_t>(eventRecordsInFile(h, rs), std::numeric_limits<std::uint32_t>::max());
  h.sliceNbr = h.headerSliceNbr == 0 || h.headerSliceNbr > inFile ? std::uint32_t(inFile) : h.headerSliceNbr;
  h.radioItemIndex = radioIndexOf(r.Iphon);
  return HeaderRead::Read;
}

// Record 3: the drawing parameters of the T0 plot and of every stream.
HeaderRead recordThree(ErrorsContext& ctx, FeatureHeader& h, ReaderState& rs) {
  if (!readRecord(ctx, h, rs, 3))
    return HeaderRead::Refused;
  const TinPutRecord& r = rs.inPutRecord;
  const Item first = r.items[0];
  h.F0panelDecHalfRev = {itemByte(first, 0), itemByte(first, 1), itemByte(first, 2) != 0,
                         itemByte(first, 3) != 0};
  const Item f0 = r.items[r.layout.f0Item()];
  h.x1range = lowHalf(f0);
  h.cpstrPoint = highHalf(f0);
  for (std::uint32_t s = 0; s < h.nbrOfStreams; ++s)
    drawingParamsDecode(ctx, h, s, r.IstreamArray(s));
  return HeaderRead::Read;
}

} // namespace

bool inputRecordFromFile(ErrorsContext& ctx, ReaderState& rs) {
  TinPutRecord& r = rs.inPutRecord;
  const RecordLayout& L = r.layout;
  if (r.items.size() != L.items || L.items == 0)
    throw RangeError("the record layout is not known before the header is read");
  std::size_t got = 0;
  try {
    got = rs.inpFile.read(r.items);
  } catch (const InOutError&) {
    got = 0; // an unreadable file breaks off before the record's first item
  }
  if (got > 0)
    r.IsliceNbr = r.items[0];
  if (got > L.cathItem()) {
    const Item cath = r.items[L.cathItem()];
    r.Iphon = itemByte(cath, 0);
    r.Iperson = itemByte(cath, 1);
    r.Igender = itemByte(cath, 2);
    r.Iage = itemByte(cath, 3);
  }
  if (got > L.f0Item())
    r.IF0 = itemReal(r.items[L.f0Item()]);
  if (got == L.items)
    return true;
  // The stream whose items ran out; the category and F0 items count as the stream after the last.
  const std::int64_t i = got == 0 ? -1 : std::int64_t(std::min<std::uint64_t>((got - 1) / L.W, L.streams));
  showMessage(ctx, Msg::IncapableReading, {{"i", to_string(i)}});
  return false;
}

HeaderRead readHeader(EventsContext& ctx, ReaderState& rs) {
  // Nothing of an earlier file stays: a refused file leaves no layout to read records by.
  FeatureHeader& h = ctx.featureHeader;
  h = FeatureHeader{};
  rs.inPutRecord = TinPutRecord{};
  rs.singleArr.clear();
  for (auto step : {recordZero, recordTwo, recordThree})
    if (step(ctx, h, rs) == HeaderRead::Refused)
      return HeaderRead::Refused;
  if (!readWhole(h, rs, 4))
    return headerCut(ctx, h, rs);
  cathSetsDecoder(ctx, h, rs.singleArr);
  if (!readWhole(h, rs, 5))
    return headerCut(ctx, h, rs);
  retrieveMultiMeanList(ctx, h, rs.singleArr, h.NbrOfMultiMean);
  rs.inpFile.seek(layoutOf(h).recordStart(6));
  h.WaveFileDir = pathRetrieve(h, rs);
  h.cathFileDir = pathRetrieve(h, rs);
  return HeaderRead::Read;
}

std::string pathRetrieve(const FeatureHeader& h, ReaderState& rs) {
  Items record(layoutOf(h).items, 0);
  rs.inpFile.read(record);
  return textUpToZero(record);
}

std::uint64_t eventRecordsInFile(const FeatureHeader& h, const ReaderState& rs) {
  const RecordLayout L = layoutOf(h);
  const std::uint64_t items = rs.inpFile.size();
  const std::uint64_t headerItems = head * L.items;
  return L.items == 0 || items < headerItems ? 0 : (items - headerItems) / L.items;
}

void seekEvent(const FeatureHeader& h, ReaderState& rs, std::uint64_t e) {
  const RecordLayout L = layoutOf(h);
  rs.inpFile.seek(checkedMul<std::uint64_t>(checkedAdd<std::uint64_t>(head, e), L.items));
}

} // namespace tesmar::reader
