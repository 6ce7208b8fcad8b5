/*
 * Synthesises a labelled recording and cuts it into frames. A plan of segments, each one phone by
 * one speaker, is drawn first; then every segment is synthesised and brought to its loudness, and
 * last the frames are cut and labelled from the segment at their centre. Plan and noise draw from
 * one generator in turn, so an added, dropped or moved draw changes what follows it for a given
 * seed.
 */
#include "speech_model.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tesmar::gen {
namespace {

enum class Kind { Vowel, Nasal, Fricative, Silence };

// The silence must stay the last row of the table below, since plan picks it with back() and draws
// the other phones from the rows before it.
struct Phone {
  char label;
  Kind kind;
  std::array<double, 3> formants; // Hz
  std::array<double, 3> bandwidths;
  double gain;
  int minMs, maxMs;
};

// Formants of an adult male speaker; other speakers scale them.
constexpr std::array<Phone, 9> phones{{
    {'a', Kind::Vowel, {730, 1090, 2440}, {90, 110, 160}, 1.0, 90, 170},
    {'e', Kind::Vowel, {530, 1840, 2480}, {70, 100, 150}, 0.9, 80, 150},
    {'i', Kind::Vowel, {270, 2290, 3010}, {60, 100, 180}, 0.7, 70, 140},
    {'o', Kind::Vowel, {570, 840, 2410}, {80, 100, 160}, 0.95, 80, 160},
    {'u', Kind::Vowel, {300, 870, 2240}, {60, 90, 150}, 0.7, 70, 140},
    {'m', Kind::Nasal, {250, 1100, 2500}, {80, 300, 300}, 0.35, 50, 100},
    {'n', Kind::Nasal, {250, 1500, 2600}, {80, 300, 300}, 0.35, 50, 100},
    {'s', Kind::Fricative, {4500, 6000, 7200}, {1500, 1500, 1500}, 0.25, 70, 140},
    {'_', Kind::Silence, {500, 1500, 2500}, {100, 100, 100}, 0.0, 80, 200},
}};

struct Speaker {
  std::uint8_t person, gender, age;
  double f0;           // Hz, the middle of the speaker's range
  double formantScale; // shorter vocal tracts raise every formant
};

constexpr std::array<Speaker, 8> speakers{{
    {'A', 'M', 34, 118, 1.00},
    {'B', 'F', 27, 212, 1.16},
    {'C', 'M', 61, 104, 0.96},
    {'D', 'F', 45, 196, 1.12},
    {'E', 'M', 23, 131, 1.03},
    {'F', 'F', 70, 184, 1.10},
    {'G', 'M', 52, 96, 0.94},
    {'H', 'F', 38, 228, 1.19},
}};

// Covers start up to but not including end. The pointers lead into the constant tables above,
// which outlive any plan.
struct Segment {
  std::uint64_t start, end; // samples
  const Phone* phone;
  const Speaker* speaker;
};

// A two-pole resonance with unity gain at 0 Hz.
struct Resonator {
  double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  // Sets the coefficients only; y1 and y2 stay, so the sound runs on across a segment border.
  void tune(double freq, double bw, double rate) {
    const double r = std::exp(-std::numbers::pi * bw / rate);
    c = -r * r;
    b = 2 * r * std::cos(2 * std::numbers::pi * freq / rate);
    // For a constant input the output settles at a / (1 - b - c) times it, which this choice makes
    // 1.
    a = 1 - b - c;
  }
  double step(double x) {
    const double y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

std::vector<Segment> plan(std::uint64_t samples, std::uint32_t rate, SpeechRng& rng) {
  std::vector<Segment> segs;
  const Speaker* speaker = &speakers[rng.below(speakers.size())];
  std::uint32_t untilChange = 6 + rng.below(5);
  std::uint64_t t = 0;
  bool first = true;
  // The segments follow each other without gaps, and the last may end beyond samples.
  while (t < samples) {
    // Utterances start in silence; later pauses are rarer than phones.
    const Phone* phone = first || rng.below(8) == 0 ? &phones.back() : &phones[rng.below(phones.size() - 1)];
    first = false;
    const int ms = phone->minMs + int(rng.below(std::uint32_t(phone->maxMs - phone->minMs + 1)));
    // 90 ms at 16000 Hz are 1440 samples. At least one sample is kept so that t moves on even at
    // very low rates.
    const std::uint64_t length = std::max<std::uint64_t>(1, std::uint64_t(ms) * rate / 1000);
    segs.push_back({t, t + length, phone, speaker});
    t += length;
    if (--untilChange == 0) {
      speaker = &speakers[rng.below(speakers.size())];
      untilChange = 6 + rng.below(5);
    }
  }
  return segs;
}

// The pitch of a voiced segment: the speaker's middle with a slow rise and fall across the segment.
double pitchAt(const Segment& s, std::uint64_t t) {
  const double x = double(t - s.start) / double(s.end - s.start);
  return s.speaker->f0 * (1.0 + 0.08 * std::sin(std::numbers::pi * x) - 0.03 * x);
}

bool voiced(const Segment& s) {
  return s.phone->kind == Kind::Vowel || s.phone->kind == Kind::Nasal;
}

} // namespace

std::uint64_t SpeechRng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, and the largest result is 1 - 2^-53, so 1 is never
// returned.
double SpeechRng::uniform() {
  return double(next() >> 11) * 0x1.0p-53;
}

double SpeechRng::gauss() {
  const double u1 = 1.0 - uniform(); // (0, 1]
  const double u2 = uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

std::uint32_t SpeechRng::below(std::uint32_t n) {
  return n == 0 ? 0 : std::uint32_t(next() % n);
}

std::vector<SpeechFrame> speechFrames(const SpeechOptions& o) {
  SpeechRng rng(o.seed);
  // Just enough for the last window to fit: 40 frames of 64 samples every 160 need 39 * 160 + 64 =
  // 6304. Without the test for 0, frames - 1 would wrap.
  const std::uint64_t samples = o.frames == 0 ? 0 : std::uint64_t(o.frames - 1) * o.jump + o.window;
  const std::vector<Segment> segs = plan(samples, o.rate, rng);

  // The signal: source, then the segment's resonances, then the segment's loudness. Levels are set per
  // segment since a pulse train and white noise through the same resonances differ by orders of magnitude.
  std::vector<double> signal(samples);
  std::array<Resonator, 3> tract;
  double phase = 0, glottis = 0;
  const double nyquist = 0.45 * o.rate;
  for (const Segment& s : segs) {
    for (std::size_t k = 0; k < tract.size(); ++k)
      tract[k].tune(std::min(s.phone->formants[k] * s.speaker->formantScale, nyquist), s.phone->bandwidths[k],
                    double(o.rate));
    const std::uint64_t end = std::min<std::uint64_t>(s.end, samples);
    double energy = 0;
    for (std::uint64_t t = s.start; t < end; ++t) {
      double x = 0;
      if (voiced(s)) {
        // At 100 Hz and 16000 samples per second phase grows by 0.00625, which gives a pulse every
        // 160 samples. Keeping the fraction after a pulse holds the mean pitch right when a period
        // is no whole number of samples.
        phase += pitchAt(s, t) / o.rate;
        const double pulse = phase >= 1.0 ? 1.0 : 0.0;
        phase -= std::floor(phase);
        glottis = 0.96 * glottis + pulse; // the glottal pulse's falling spectrum
        x = glottis + 0.02 * rng.gauss();
      } else {
        x = rng.gauss();
      }
      double y = x;
      for (Resonator& r : tract)
        y = r.step(y);
      // Silence takes the bare noise, yet the resonances have still run on it, so their state has
      // no gap.
      signal[t] = s.phone->kind == Kind::Silence ? x : y;
      energy += signal[t] * signal[t];
    }
    // Silence keeps a faint noise floor rather than exact zeros.
    const double target = s.phone->kind == Kind::Silence ? 20.0 : 5000.0 * s.phone->gain;
    const double rms = std::sqrt(energy / double(std::max<std::uint64_t>(1, end - s.start)));
    // The level is known only after the whole segment, hence the second pass; an 'a' ends at an
    // rms of 5000, an 'm' at 1750.
    for (std::uint64_t t = s.start; t < end; ++t)
      signal[t] *= rms > 0 ? target / rms : 0.0;
  }

  std::vector<SpeechFrame> frames(o.frames);
  std::size_t seg = 0;
  for (std::uint32_t e = 0; e < o.frames; ++e) {
    SpeechFrame& f = frames[e];
    const std::uint64_t start = std::uint64_t(e) * o.jump;
    f.samples.resize(o.window);
    for (std::uint16_t n = 0; n < o.window; ++n)
      f.samples[n] = std::int16_t(std::clamp(std::lround(signal[start + n]), -32768L, 32767L));
    const std::uint64_t centre = start + o.window / 2;
    // Centres never go back, so neither does seg. A centre equal to end belongs to the next
    // segment.
    while (seg + 1 < segs.size() && segs[seg].end <= centre)
      ++seg;
    const Segment& s = segs[seg];
    f.cats = {std::uint8_t(s.phone->label), s.speaker->person, s.speaker->gender, s.speaker->age};
    f.F0 = voiced(s) ? float(pitchAt(s, centre)) : 0.0f;
  }
  return frames;
}

} // namespace tesmar::gen
