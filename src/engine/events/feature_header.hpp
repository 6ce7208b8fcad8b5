#pragma once
// The header values of the feature file last read. The Data Reader's decoders fill them; they stay from one
// reading to the next and are read by every layer that describes the input: the input preparation, the run's
// settings, the tree file, the collection table and the plots. Values the program reads before any feature
// file keep their start values here (the sampling rate 16000 Hz).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "event_store.hpp"

namespace tesmar::engine {

struct TparamRec {
  std::uint8_t pWinShape = 0;   // item of the window-shape group
  std::uint8_t pF0WinShape = 0; // item of the F0 window-shape group
  std::uint8_t p0component = 0; // 0 False, other True
  std::uint8_t pJump = 0;       // frame step in samples
};

struct TcountsRec {
  std::uint16_t count1 = 0; // record length in bytes as the writer stated it
  std::uint16_t count2 = 0; // F0 window width in samples
};

struct TratePeriods {
  std::uint16_t rRate = 0;
  std::uint8_t rNbrOfMultiMean = 0;
  std::uint8_t rFrameNbr = 0; // not used
};

struct TpanelDecHalfRev {
  std::uint8_t rPanelNbr = 0; // the plot area the stream is drawn in
  std::uint8_t rDecimals = 0; // decimals of the axis numbers
  bool rHalf = false;         // the axis shows half the range
  bool rRev = false;          // the axis runs reversed
};

// The drawing parameters of one stream.
struct TdrawingsParam {
  std::uint8_t rPanelNbr = 0;
  std::uint8_t rDecimals = 0;
  bool rHalf = false;
  bool rRev = false;
  std::uint16_t xrange = 0;
  std::uint16_t yrange = 0;
  std::int32_t chartColor = 0; // 0x00BBGGRR; black when the stream is too short to hold it
};

// The names of categories 1..4.
using TcathNamesArr = std::array<std::string, 4>;

struct FeatureHeader {
  std::uint16_t d_count = 0; // window width in samples
  std::uint16_t jump = 0;
  std::uint16_t recSize = 0; // count1: checked against the layout, never used to find a record
  std::uint16_t F0Count = 0;
  std::uint16_t allNormChecksStatesCode = 0;
  std::uint16_t allOutChecksStatesCode = 0;
  std::uint8_t nbrOfStreams = 0;
  std::uint8_t phonNbr = 0, personNbr = 0, genderNbr = 0, ageNbr = 0; // announced value counts
  std::uint8_t NbrOfMultiMean = 0;
  std::int8_t radioItemIndex = 0; // -1..3
  std::int32_t rate = 16000;      // sampling rate in Hz, never 0
  // The number of event records to read: the header's slice count, or the number of complete event records
  // in the file when the header gives 0 or more than the file holds.
  std::uint32_t sliceNbr = 0;
  std::uint32_t headerSliceNbr = 0; // the slice count as the header gives it
  TparamRec paramRec;
  TcountsRec countsRec;
  TratePeriods ratePeriods;
  TcathNamesArr cathNamesArr;
  std::vector<std::string> StreamNamesArr; // per stream in file order
  std::vector<std::uint8_t> StreamsNbrs;   // the number of each stream in file order
  std::array<std::uint16_t, 256> c{}, d{}; // per stream in file order, for the tree file
  TpanelDecHalfRev F0panelDecHalfRev;
  std::uint32_t RecSizeCounter = 0;        // the record length in bytes from the layout
  std::vector<TdrawingsParam> drawingsArr; // per stream in file order
  std::uint16_t x1range = 0;               // events per page of the T0 plot
  std::uint16_t cpstrPoint = 0;            // the cepstral marker point
  std::vector<std::int32_t> frameNbrArr;   // the averaging list
  std::string WaveFileDir;
  std::string cathFileDir;
  // phonSet..ageSet: the values of categories 1..4 the header announces.
  std::array<TcharSet, 4> headerSets;

  TcharSet& headerSet(int k) { return headerSets[cathIndex(k)]; }
  const TcharSet& headerSet(int k) const { return headerSets[cathIndex(k)]; }
  // phonNbr..ageNbr by category number.
  std::uint8_t cathNbr(int k) const {
    const std::array<std::uint8_t, 4> n{phonNbr, personNbr, genderNbr, ageNbr};
    return n[cathIndex(k)];
  }
};

} // namespace tesmar::engine
