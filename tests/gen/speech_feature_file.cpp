/*
 * Turns a set of options into a complete feature file in memory. The header's streams come first,
 * built from the options and a table indexed by stream number; then the model's frames are
 * analysed one by one into events whose values follow the header's stream order. The category sets
 * fill as the events pass, so their counts can be taken only after the last one. The profiles at
 * the end are ready option sets, also reachable by name.
 */
#include "speech_feature_file.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "feature_streams.hpp"
#include "speech_model.hpp"

namespace tesmar::gen {
namespace {

// Per stream number: captions (a "$" starts the cepstra magnified), the plot it is drawn in, its axis and
// colour, and its column in the check-state codes.
struct KindInfo {
  std::string_view caption;
  std::string_view shortCaption;
  std::uint8_t panel, decimals, half;
  std::uint16_t yrange;
  std::int32_t color;
  int column;
};
// A stream number is the index here, so the rows must stay in number order. Columns become bits of
// a 16-bit code and must stay unique and below 13, since the bits from 13 up carry other states.
constexpr std::array<KindInfo, streamKinds> kinds{{
    {"Original signal", "wav", 2, 0, 0, 32767, 0x00008000, 0},
    {"Power spectrum (PS)", "PS", 3, 0, 1, 140, 0x000000FF, 2},
    {"Signal spectrum phase", "aPS", 5, 1, 0, 4, 0x00FF0000, 7},
    {"Smoothed PS (sPS)", "sPS", 3, 0, 1, 140, 0x00800080, 3},
    {"Spectrum of time constant response (cPS)", "cPS", 3, 0, 1, 140, 0x00808000, 6},
    {"Time centralized PS (vPS)", "vPS", 3, 0, 0, 40, 0x00008080, 5},
    {"Mels from smoothed PS (msPS)", "msPS", 3, 0, 1, 140, 0x00404040, 4},
    {"$Power Cepstrum (PC)", "$PC", 4, 1, 0, 2, 0x000080FF, 8},
    {"$PC of a time constant response (cPC)", "$cPC", 4, 1, 0, 2, 0x00FF8000, 11},
    {"$Time centralized PC (vPC)", "$vPC", 4, 1, 0, 2, 0x008000FF, 10},
    {"$Mel PC (mPC)", "$mPC", 4, 1, 0, 2, 0x0000C0C0, 9},
    {"Spectrum of time constant response multimean (mmcPS)", "MM", 3, 0, 1, 140, 0x00C000C0, 12},
}};

const KindInfo& kind(std::uint8_t number) {
  if (number >= kinds.size())
    throw std::invalid_argument("no stream kind numbered " + std::to_string(number));
  return kinds[number];
}

SpcDrawing drawingOf(std::uint8_t number, std::size_t position, std::uint16_t d_count) {
  const KindInfo& k = kind(number);
  SpcDrawing d;
  d.panel = k.panel;
  d.decimals = k.decimals;
  d.half = k.half;
  d.rev = 0;
  // The signal is drawn over all its samples, the other streams over half as many: 64 gives 32.
  d.xrange = number == signalStream ? d_count : std::uint16_t(d_count / 2);
  d.yrange = k.yrange;
  d.color = k.color;
  d.c = std::uint16_t(3 * position + 1);
  d.d = std::uint16_t(5 * position + 2);
  return d;
}

} // namespace

// With the window 4 a block has 12 bytes; "1. Power spectrum (PS)" and its zero byte need 23, so
// the stream is called "PS".
std::string streamCaption(std::uint8_t number, std::uint64_t blockBytes) {
  const KindInfo& k = kind(number);
  const std::string prefix = std::to_string(number) + ". ";
  return prefix.size() + k.caption.size() + 1 <= blockBytes ? std::string(k.caption)
                                                            : std::string(k.shortCaption);
}

SpcFile speechFeatureFile(const SpeechFileOptions& o) {
  SpcFile f;
  SpcHeader& h = f.header;
  h.d_count = o.d_count;
  h.rate = o.rate;
  h.pJump = o.jump;
  // The doubling is done in int, so a window of 40000 is cut to 65535 instead of wrapping.
  h.F0Count = std::uint16_t(std::min(2 * o.d_count, 65535));
  h.p0component = 1;
  h.rFrameNbr = 13;
  h.multiMean = o.multiMean;
  h.radioByte = o.bundle;
  // At 16000 Hz the period is 80 samples, but a 64-sample window holds it to 32.
  h.cpstrPoint = std::uint16_t(std::min<std::uint32_t>(o.rate / 200, o.d_count / 2)); // a 200 Hz pitch period
  h.waveFileDir = "corpus/s" + std::to_string(o.seed) + ".wav";
  h.cathFileDir = "corpus/s" + std::to_string(o.seed) + ".lab";
  const std::uint64_t blockBytes = 4 * std::uint64_t(o.d_count / 2u + 1u);
  for (std::size_t s = 0; s < o.streams.size(); ++s) {
    const std::uint8_t n = o.streams[s];
    h.streams.push_back({n, streamCaption(n, blockBytes), drawingOf(n, s, o.d_count), {}});
    // Streams 0, 1, 3 and 7 set the bits 0, 2, 3 and 8, which makes 269.
    h.allOutChecksStatesCode |= std::uint16_t(1u << kind(n).column);
  }
  h.allOutChecksStatesCode |= std::uint16_t((o.bundle & 7u) << 13);
  // Standardised: the spectra and cepstra that have a centred form, and "cvs" when both parts are there.
  auto has = [&](std::uint8_t n) {
    return std::find(o.streams.begin(), o.streams.end(), n) != o.streams.end();
  };
  for (std::uint8_t n : {powerSpectrum, smoothedPS, centredPS, powerCepstrum})
    if (has(n))
      h.allNormChecksStatesCode |= std::uint16_t(1u << kind(n).column);
  if (has(constantPS) && has(centredPS))
    h.allNormChecksStatesCode |= std::uint16_t(1u << 13);

  const std::vector<SpeechFrame> frames = speechFrames({o.rate, o.d_count, o.jump, o.events, o.seed});
  StreamComputer computer(o.d_count, o.rate, o.multiMean);
  for (const SpeechFrame& frame : frames) {
    std::vector<std::vector<float>> all = computer.next(frame.samples);
    SpcEvent e;
    e.signal = frame.samples;
    // The signal keeps an empty place in values, since its samples are in e.signal; without that
    // place the later streams would no longer match their positions in the header.
    for (std::uint8_t n : o.streams)
      e.values.push_back(n == signalStream ? std::vector<float>{} : all[n]);
    e.cats = frame.cats;
    e.F0 = frame.F0;
    for (std::size_t k = 0; k < 4; ++k)
      h.sets[k].set(frame.cats[k]);
    f.events.push_back(std::move(e));
  }
  for (std::size_t k = 0; k < 4; ++k)
    h.cathNbrs[k] = std::uint8_t(h.sets[k].count());
  return f;
}

SpeechFileOptions tinyProfile() {
  SpeechFileOptions o;
  o.d_count = 4;
  o.streams = {powerSpectrum};
  o.events = 24;
  o.seed = 3;
  return o;
}

// The defaults of SpeechFileOptions are this profile, so changing them changes it, and also the
// members that the other profiles leave unset.
SpeechFileOptions fourStreamProfile() {
  return {};
}

SpeechFileOptions twelveStreamProfile() {
  SpeechFileOptions o;
  o.d_count = 256;
  o.streams = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  o.events = 16;
  o.seed = 12;
  o.bundle = 3;
  return o;
}

SpeechFileOptions profileNamed(std::string_view name) {
  if (name == "tiny")
    return tinyProfile();
  if (name == "four")
    return fourStreamProfile();
  if (name == "twelve")
    return twelveStreamProfile();
  throw std::invalid_argument("no profile named " + std::string(name));
}

} // namespace tesmar::gen
