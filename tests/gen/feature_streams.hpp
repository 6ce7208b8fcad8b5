#pragma once
// The streams a spectral analysis writes for each frame of a recording: the signal window and eleven
// spectra, phases and cepstra derived from it, one-sided (bins 0..window div 2). Streams with a running time
// mean depend on the frames before, so frames go through in time order.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace tesmar::gen {

// The stream numbers and what they hold.
enum StreamKind : std::uint8_t {
  signalStream = 0,  // the window's samples (not computed here)
  powerSpectrum = 1, // PS: 10 log10 of the power of the Hamming-windowed frame, dB
  spectrumPhase = 2, // the phase of each bin, radians
  smoothedPS = 3,    // sPS: PS averaged over 5 neighbouring bins
  constantPS = 4,    // cPS: the running time mean of PS
  centredPS = 5,     // vPS: PS less cPS
  melPS = 6,         // msPS: sPS on a mel axis stretched over the same bins
  powerCepstrum = 7, // PC: the real cepstrum
  constantPC = 8,    // cPC: the running time mean of PC
  centredPC = 9,     // vPC: PC less cPC
  melPC = 10,        // mPC: the cepstrum of msPS
  multiMeanPS = 11,  // mmcPS: cPS over the averaging list's frame counts
  streamKinds = 12,
};

class StreamComputer {
public:
  // multiMean: the averaging list (frame counts); empty averages over 8 frames.
  StreamComputer(std::uint16_t window, std::uint32_t rate, std::vector<std::uint8_t> multiMean);

  // The values of every kind 1..11 for the next frame, window div 2 + 1 each; entry 0 stays empty.
  std::vector<std::vector<float>> next(std::span<const std::int16_t> samples);

private:
  std::vector<double> cepstrum(std::span<const double> logMagnitude) const;

  std::uint16_t window_;
  std::uint32_t rate_;
  std::vector<std::uint8_t> multiMean_;
  std::vector<double> hamming_;
  std::vector<double> cosTable_; // cos(2 pi m / window)
  std::uint64_t frames_ = 0;
  std::vector<double> meanPS_, meanPC_;
  std::deque<std::vector<double>> history_; // the last PS frames, newest first
};

} // namespace tesmar::gen
