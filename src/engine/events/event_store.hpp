#pragma once
// The events every stage works on: the vectors as read and as preprocessed, the four category characters
// and the fundamental frequency of every event, the record of the event being read, and the event counts.
// The readers fill it, the preprocessing fills the preprocessed list, everything else only reads it.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "float_matrix.hpp"
#include "platform/failures.hpp"

namespace tesmar::engine {

// One event vector, indexed by feature component.
using TsingleArr = std::vector<float>;
// Per-event category characters; also the registry's code lists.
using TcharList = std::vector<std::uint8_t>;
// The values met for one categorical variable.
using TcharSet = std::bitset<256>;
// Character to value code; every category value is an 8-bit character, so 256 entries serve.
using TcharByte = std::array<std::uint8_t, 256>;
// Centroids, deviations and running means: accumulated in the 80-bit real.
using TmeanVector = std::vector<long double>;
// The name of a categorical variable, at most nameStrMax characters.
using nameStr = std::string;
constexpr std::size_t nameStrMax = 7;

// The four categorical variables are numbered 1..4; the families of four are arrays behind accessors that
// take that number.
constexpr int cathVariables = 4;
inline std::size_t cathIndex(int k) {
  if (k < 1 || k > cathVariables)
    throw RangeError();
  return std::size_t(k - 1);
}

// The event being read or preprocessed.
struct TdataRecord {
  TsingleArr vect;
  std::array<std::uint8_t, cathVariables> dCaths{}; // dCath1..dCath4
  float F0 = 0;                                     // fundamental frequency in Hz (feature files)

  std::uint8_t& dCath(int k) { return dCaths[cathIndex(k)]; }
  std::uint8_t dCath(int k) const { return dCaths[cathIndex(k)]; }
};

// Counts per value code 0..n of one categorical variable; code 0 collects the characters outside its set.
using THist = std::vector<std::uint32_t>;
// Probabilities per value code.
using TdbArr = std::vector<double>;
// Event numbers (the permutation sbl and the work list wbl) and node numbers (the leaf list).
using TlwArr = std::vector<std::uint32_t>;

// Positions lb..hb of list, checked once for a whole range; a range that ends before it starts is empty.
inline void checkPositions(const TlwArr& list, std::int64_t lb, std::int64_t hb) {
  if (lb <= hb && (lb < 0 || std::uint64_t(hb) >= list.size()))
    throw RangeError();
}

// The mark of an event count not computed yet.
constexpr std::uint32_t countNotComputed = 0xFFFFFFFF;

struct EventStore {
  // [event][component]: rows 0..readEventNbr-1 are valid, components 0..nc.
  FloatMatrix vectList0; // as read
  FloatMatrix vectList;  // preprocessed: the only vectors the engine divides
  std::array<TcharList, cathVariables> eventcaths;
  std::vector<float> F0Arr; // feature files only
  TdataRecord dataRecord;

  std::uint32_t wholeEventNbr = countNotComputed; // announced by the input
  std::uint32_t readEventNbr = 0;                 // in the lists; every run uses events 0..readEventNbr-1
  std::uint32_t trueEventNbr = countNotComputed;  // taking part in the run (read less excluded)
  // The highest feature component considered ("Included features index treshold"). Once an input has been
  // prepared it never exceeds vectorsSize (feature file) or vectorsSize - 1 (text events file).
  std::int32_t nc = 15;
  // A text events file: the number of components per row (0..vectorsSize-1); a feature file: the highest
  // component index (0..vectorsSize). Arrays indexed by component get vectorsSize + 1 entries either way.
  std::uint16_t vectorsSize = 255;
  // A feature file's spectrum window width; 2 x vectorsSize - 1 for a text events file.
  std::uint16_t FFTwindowsWidth = 0;

  // eventcath1..eventcath4.
  TcharList& eventcath(int k) { return eventcaths[cathIndex(k)]; }
  const TcharList& eventcath(int k) const { return eventcaths[cathIndex(k)]; }
};

// Components 0..nc of vect into row n of list.
inline void storeRow(FloatMatrix& list, std::uint32_t n, const TsingleArr& vect, std::int32_t nc) {
  if (nc < 0)
    return;
  std::span<float> row = list.row(n);
  if (std::size_t(nc) >= row.size() || std::size_t(nc) >= vect.size())
    throw RangeError();
  std::copy_n(vect.begin(), std::size_t(nc) + 1, row.begin());
}

} // namespace tesmar::engine
