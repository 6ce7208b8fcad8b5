#include "event_sample_gen.hpp"

#include <random>

namespace tesmar::gen {
namespace {

// A uniform number in [0, 1) from one raw output.
double unit(std::mt19937& rng) {
  return double(rng()) / 4294967296.0;
}

// Roughly normal, mean 0 and deviation 1: a sum of twelve uniform numbers less 6.
double spread(std::mt19937& rng) {
  double s = 0;
  for (int i = 0; i < 12; ++i)
    s += unit(rng);
  return s - 6;
}

} // namespace

EventSample randomSample(const SampleOptions& opts) {
  std::mt19937 rng(opts.seed);
  EventSample s;
  s.count = opts.count;
  s.size = opts.size;
  s.values.resize(std::size_t(opts.count) * std::size_t(opts.size));
  for (auto& c : s.cats)
    c.resize(opts.count);
  for (std::uint32_t e = 0; e < opts.count; ++e) {
    std::array<std::size_t, 4> index{};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string& alphabet = opts.values[k];
      index[k] = rng() % alphabet.size();
      s.cats[k][e] = std::uint8_t(alphabet[index[k]]);
    }
    for (int j = 0; j < opts.size; ++j) {
      const double centre = 10.0 * double(index[0]) + (j % 2 ? 4.0 * double(index[1]) : 0.0) + j;
      s.values[std::size_t(e) * std::size_t(opts.size) + std::size_t(j)] =
          float(centre + opts.noise * spread(rng));
    }
  }
  return s;
}

} // namespace tesmar::gen
