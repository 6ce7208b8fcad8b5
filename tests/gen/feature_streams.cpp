/*
 * Computes the derived streams of one frame after another from raw samples. Each frame is windowed
 * and transformed to a one-sided spectrum, from which the power, phase and log magnitude follow;
 * smoothing, mel warping and cepstra build on those. Running means and a short history of power
 * spectra carry over between calls, so one object serves one recording, with its frames given in
 * time order. Work is done in double and converted to float at the end.
 */
#include "feature_streams.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tesmar::gen {
namespace {

using cplx = std::complex<double>;

bool powerOfTwo(std::size_t n) {
  // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32. Zero
  // would pass that test too, so it is excluded first.
  return n > 0 && (n & (n - 1)) == 0;
}

// In-place radix-2 transform.
void fft(std::vector<cplx>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, which the in-place passes below need. j counts along
  // with i but carries from the top bit down: for n = 8, i = 1 meets j = 4. Swapping only when i <
  // j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    // The negative angle makes this the forward transform, and the result is not scaled. The
    // length must be a power of two; a length of 1 passes through unchanged.
    const double angle = -2 * std::numbers::pi / double(len);
    for (std::size_t i = 0; i < n; i += len)
      for (std::size_t k = 0; k < len / 2; ++k) {
        const cplx w = std::polar(1.0, angle * double(k));
        const cplx u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
  }
}

// Bins 0..n div 2 of the transform of x; a window that is not a power of two takes the plain sum.
std::vector<cplx> spectrum(const std::vector<double>& x) {
  const std::size_t n = x.size(), bins = n / 2 + 1;
  if (powerOfTwo(n)) {
    std::vector<cplx> a(x.begin(), x.end());
    fft(a);
    // The input is real, so the upper bins are mirror images of the lower ones and can be dropped:
    // 64 samples keep 33 bins.
    a.resize(bins);
    return a;
  }
  std::vector<cplx> out(bins);
  // This takes time proportional to the square of the window. Reducing k * t modulo n keeps the
  // angle within one turn, where it loses no precision for large products.
  for (std::size_t k = 0; k < bins; ++k)
    for (std::size_t t = 0; t < n; ++t)
      out[k] += x[t] * std::polar(1.0, -2 * std::numbers::pi * double(k * t % n) / double(n));
  return out;
}

double mel(double hz) {
  return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double hzOfMel(double m) {
  return 700.0 * (std::pow(10.0, m / 2595.0) - 1.0);
}

constexpr double dbPerNeper = 20.0 / std::numbers::ln10; // dB of power per natural log of magnitude

std::vector<float> toFloat(const std::vector<double>& v) {
  return {v.begin(), v.end()};
}

std::vector<double> minus(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r(a.size());
  for (std::size_t k = 0; k < a.size(); ++k)
    r[k] = a[k] - b[k];
  return r;
}

// The running mean after `frames` frames: a plain mean at first, then an average over about 100 frames.
void runningMean(std::vector<double>& mean, const std::vector<double>& x, std::uint64_t frames) {
  if (mean.empty())
    mean.assign(x.size(), 0.0);
  // The count includes the current frame, so it must be at least 1. Values 10 and 20 give means 10
  // and 15; from frame 100 on, each new frame weighs 0.01.
  const double w = 1.0 / double(std::min<std::uint64_t>(frames, 100));
  for (std::size_t k = 0; k < x.size(); ++k)
    mean[k] += (x[k] - mean[k]) * w;
}

} // namespace

StreamComputer::StreamComputer(std::uint16_t window, std::uint32_t rate, std::vector<std::uint8_t> multiMean)
    : window_(window), rate_(rate), multiMean_(std::move(multiMean)), hamming_(window), cosTable_(window) {
  // A list that is never empty lets the later search for its maximum and the division by its size
  // work without further checks.
  if (multiMean_.empty())
    multiMean_ = {8};
  for (std::size_t n = 0; n < window_; ++n) {
    // The window is symmetric, ending at 0.08 on both sides, hence the division by window - 1 and
    // the special case for one sample. The cosine table divides by the full window, as it has to
    // repeat with that period.
    hamming_[n] =
        window_ > 1 ? 0.54 - 0.46 * std::cos(2 * std::numbers::pi * double(n) / double(window_ - 1)) : 1.0;
    cosTable_[n] = std::cos(2 * std::numbers::pi * double(n) / double(window_));
  }
}

// The real cepstrum, quefrencies 0..window div 2, from the one-sided log magnitude.
std::vector<double> StreamComputer::cepstrum(std::span<const double> logMagnitude) const {
  // The input must have window / 2 + 1 values. For a window of 8 these are bins 0 to 4, and k = 5,
  // 6, 7 read bins 3, 2, 1.
  const std::size_t n = window_, bins = logMagnitude.size();
  std::vector<double> c(bins, 0.0);
  for (std::size_t q = 0; q < bins; ++q) {
    double sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t bin = k < bins ? k : n - k; // the spectrum of a real frame is symmetric
      sum += logMagnitude[bin] * cosTable_[k * q % n];
    }
    c[q] = sum / double(n);
  }
  return c;
}

std::vector<std::vector<float>> StreamComputer::next(std::span<const std::int16_t> samples) {
  // Counted first, because both running means divide by a number that includes this frame.
  ++frames_;
  // A short frame is padded with zeros and samples beyond the window are ignored.
  std::vector<double> x(window_, 0.0);
  for (std::size_t n = 0; n < window_ && n < samples.size(); ++n)
    x[n] = samples[n] * hamming_[n];
  const std::vector<cplx> X = spectrum(x);
  const std::size_t bins = X.size();

  std::vector<double> ps(bins), phase(bins), logMag(bins);
  for (std::size_t k = 0; k < bins; ++k) {
    // A silent bin comes out at -30 dB.
    const double power = std::norm(X[k]) + 1e-3; // a floor keeps silence finite
    ps[k] = 10.0 * std::log10(power);
    phase[k] = std::arg(X[k]);
    logMag[k] = 0.5 * std::log(power);
  }
  std::vector<double> sps(bins);
  for (std::size_t k = 0; k < bins; ++k) {
    // At the edges the average covers only the bins that exist: bin 0 averages three and bin 1
    // four.
    const std::size_t lo = k >= 2 ? k - 2 : 0, hi = std::min(bins - 1, k + 2);
    double sum = 0;
    for (std::size_t j = lo; j <= hi; ++j)
      sum += ps[j];
    sps[k] = sum / double(hi - lo + 1);
  }
  std::vector<double> msps(bins);
  const double topMel = mel(rate_ / 2.0);
  for (std::size_t k = 0; k < bins; ++k) {
    // Bins are spaced evenly in mel, then mapped back to a fractional bin. At 16000 Hz with 33
    // bins, bin 16 reads position 7.07, so it mixes about 0.93 of bin 7 with 0.07 of bin 8.
    const double at =
        bins > 1 ? hzOfMel(topMel * double(k) / double(bins - 1)) / (rate_ / 2.0) * double(bins - 1) : 0;
    const std::size_t i = std::min(bins - 1, std::size_t(at));
    const double frac = at - double(i);
    msps[k] = i + 1 < bins ? sps[i] * (1 - frac) + sps[i + 1] * frac : sps[i];
  }
  // The mean takes in this frame before it is subtracted below, so the centred streams of the
  // first frame are 0.
  runningMean(meanPS_, ps, frames_);
  const std::vector<double> pc = cepstrum(logMag);
  runningMean(meanPC_, pc, frames_);
  // Dividing turns dB of power back into natural log magnitude, the scale the cepstrum of the
  // plain spectrum uses.
  std::vector<double> melLog(bins);
  for (std::size_t k = 0; k < bins; ++k)
    melLog[k] = msps[k] / dbPerNeper;

  // Adding the frame before the averaging ensures at least one entry, which the clamp below relies
  // on.
  history_.push_front(ps);
  const std::size_t longest = *std::max_element(multiMean_.begin(), multiMean_.end());
  while (history_.size() > std::max<std::size_t>(longest, 1))
    history_.pop_back();
  std::vector<double> mm(bins, 0.0);
  for (std::uint8_t count : multiMean_) {
    // A count of 0 is taken as 1, and early frames use what history there is. Each count gives its
    // own mean and these are averaged equally: with the list 1, 3 the newest frame weighs 1/2 +
    // 1/6 and the two before it 1/6 each.
    const std::size_t frames = std::clamp<std::size_t>(count, 1, history_.size());
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t k = 0; k < bins; ++k)
        mm[k] += history_[f][k] / double(frames * multiMean_.size());
  }

  std::vector<std::vector<float>> out(streamKinds);
  out[powerSpectrum] = toFloat(ps);
  out[spectrumPhase] = toFloat(phase);
  out[smoothedPS] = toFloat(sps);
  out[constantPS] = toFloat(meanPS_);
  out[centredPS] = toFloat(minus(ps, meanPS_));
  out[melPS] = toFloat(msps);
  out[powerCepstrum] = toFloat(pc);
  out[constantPC] = toFloat(meanPC_);
  out[centredPC] = toFloat(minus(pc, meanPC_));
  out[melPC] = toFloat(cepstrum(melLog));
  out[multiMeanPS] = toFloat(mm);
  return out;
}

} // namespace tesmar::gen
