#pragma once
// A small deterministic source-filter model of speech, the data feature files are made from: a pitch pulse
// train (voiced phones) or noise (fricatives, silence) through a few formant resonances, spoken by a handful
// of speakers. The signal is cut into overlapping windows, each labelled with its phone, speaker, gender
// and age and with the F0 at its centre. Every number comes from the model's own generator, so a seed gives
// the same frames with any standard library.
#include <array>
#include <cstdint>
#include <vector>

namespace tesmar::gen {

struct SpeechOptions {
  std::uint32_t rate = 16000; // samples per second
  std::uint16_t window = 512; // samples per frame
  std::uint16_t jump = 160;   // samples between the starts of two frames
  std::uint32_t frames = 100;
  std::uint32_t seed = 1;
};

struct SpeechFrame {
  std::vector<std::int16_t> samples;  // `window` samples
  std::array<std::uint8_t, 4> cats{}; // phone, person, gender, age
  float F0 = 0;                       // Hz at the frame's centre; 0 when unvoiced
};

std::vector<SpeechFrame> speechFrames(const SpeechOptions& opts);

// The deterministic generator behind the model: splitmix64.
class SpeechRng {
public:
  explicit SpeechRng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                     // [0, 1)
  double gauss();                       // mean 0, deviation 1
  std::uint32_t below(std::uint32_t n); // 0..n-1

private:
  std::uint64_t state_;
};

} // namespace tesmar::gen
