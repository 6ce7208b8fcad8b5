/*
 * Rewrites a feature file's events as text rows, in the same order, taking the components from one
 * stream. The preamble and the count, size and range lines are filled first, then each event gives
 * one row.
 */
#include "speech_text_events.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "feature_streams.hpp"

namespace tesmar::gen {
namespace {

// Six significant digits: the text file keeps the values within a millionth of the feature file's.
std::string component(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", double(v));
  return text;
}

// The character a category value of variable k (1..4) becomes in a row.
std::uint8_t textCategory(int k, std::uint8_t value) {
  // An age of 34 gives '3' and 104 gives '0', since only the tens digit is kept. The other three
  // categories pass unchanged.
  return k == 4 ? std::uint8_t('0' + value / 10 % 10) : value;
}

} // namespace

TxtFile speechTextEvents(const SpcFile& file, std::size_t streamIndex) {
  const SpcHeader& h = file.header;
  // The signal's samples are kept apart from values, so its index has no components to write.
  if (streamIndex >= h.streams.size() || h.streams[streamIndex].number == signalStream)
    throw std::invalid_argument("speechTextEvents: no stream of values at that index");
  TxtFile t;
  t.preamble = {"Synthetic speech: " + std::to_string(h.rate) + " Hz, a window of " +
                    std::to_string(h.d_count) + " samples, every " + std::to_string(h.pJump) + " samples",
                "Components: " + h.streams[streamIndex].name()};
  t.countLine = std::to_string(file.events.size()) + " events";
  // The first event speaks for all; with no events the size is 0.
  const std::size_t size = file.events.empty() ? 0 : file.events.front().values[streamIndex].size();
  t.sizeLine = std::to_string(size) + " components";
  t.rangeLine = std::to_string(speechTextRange) + " value range";
  t.header = h.cathNames[0] + " " + h.cathNames[1] + " " + h.cathNames[2] + " " + h.cathNames[3];
  for (const SpcEvent& e : file.events) {
    TxtRow r;
    for (int k = 1; k <= 4; ++k)
      r.cats[std::size_t(k - 1)] = textCategory(k, e.cats[std::size_t(k - 1)]);
    for (float v : e.values[streamIndex])
      r.comps.push_back(component(v));
    t.rows.push_back(std::move(r));
  }
  return t;
}

} // namespace tesmar::gen
