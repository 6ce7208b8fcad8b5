#pragma once
// A generator of event samples built in memory, for tests and benchmarks that need many events without
// reading a file: the vectors and the four category characters of every event. The numbers come from the
// raw output of a Mersenne twister only, so a seed gives the same sample with any standard library.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tesmar::gen {

struct EventSample {
  std::uint32_t count = 0;
  int size = 0;                                  // components per event
  std::vector<float> values;                     // count x size, event after event
  std::array<std::vector<std::uint8_t>, 4> cats; // per variable, one character per event
};

struct SampleOptions {
  std::uint32_t count = 1000;
  int size = 4;
  std::array<std::string, 4> values{"ab", "xyz", "mf", "0123"}; // the values of each variable
  double noise = 2.0;                                           // spread around the centres
  std::uint32_t seed = 1;
};

// Events in clusters: component j of an event with value number a of variable 1 and b of variable 2 lies
// around 10 a + 4 b (j odd) + j, with a roughly normal spread of `noise`; the values of every variable are
// drawn uniformly from its alphabet.
EventSample randomSample(const SampleOptions& opts);

} // namespace tesmar::gen
