// The distributions' sums by value as a division's two sons make them: each son's events (a sorted half of
// 1,000,000), each of four category variables (9, 4, 3 and 5 values) a unit that adds every event's 80-bit
// distance to its value's sum, in the events' order. The eight units run on one thread, one after the other,
// and on the given threads at once, as the run's job runs them (the kernels' pool); each unit is timed on its
// own thread. A plain timing program:
//
//   value_sums_bench [threads] [--repeat R]
//
// prints for each adder (the 80-bit unit's, which reloads and stores each sum in memory, and the integer
// unit's, which gives the same bits) the nanoseconds per event of a unit, median of R runs (5 by default),
// alone and with the units at once, the ratio of the two, and the job's seconds. Both adders' sums are
// compared bit for bit after every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/measures/extended_adder.hpp"
#include "engine/measures/thread_pool.hpp"

namespace {

using namespace tesmar;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t events = 1'000'000;
constexpr int variables = 4;
constexpr std::uint32_t valueCounts[variables] = {9, 4, 3, 5};

struct Son {
  std::vector<std::uint32_t> events;
  std::vector<long double> distances;
};

struct Sample {
  std::vector<std::uint8_t> codes[variables];
  Son sons[2];
};

Sample makeSample() {
  Sample s;
  std::mt19937_64 rng(3);
  for (int k = 0; k < variables; ++k) {
    s.codes[k].resize(events);
    for (std::uint8_t& c : s.codes[k])
      c = std::uint8_t(1 + rng() % (valueCounts[k] - 1));
  }
  for (std::uint32_t e = 0; e < events; ++e) {
    Son& son = s.sons[rng() % 2];
    son.events.push_back(e);
    son.distances.push_back(std::sqrt(static_cast<long double>(rng() % 1'000'000) / 997 + 0.5L));
  }
  return s;
}

// One unit: variable k's sums of a son's events.
template <class Add> void addByValue(const Sample& s, const Son& son, int k, long double* sums, Add add) {
  const std::uint8_t* codes = s.codes[k].data();
  const std::size_t n = son.events.size();
  for (std::size_t i = 0; i < n; ++i)
    add(sums[codes[son.events[i]]], son.distances[i]);
}

struct Run {
  double unitNs = 0; // per event of a unit, the mean over the units
  double jobSeconds = 0;
};

template <class Add>
Run runJob(engine::ThreadPool& pool, const Sample& s, unsigned threads, std::vector<long double>& sums,
           Add add) {
  constexpr std::size_t units = 2 * variables;
  constexpr std::size_t share = 64; // whole cache lines apart
  sums.assign(units * share, 0.0L);
  std::vector<double> ns(units);
  const Clock::time_point start = Clock::now();
  engine::parallelPieces(pool, units, 1, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t u = from; u < to; ++u) {
      const Son& son = s.sons[u / variables];
      const Clock::time_point unitStart = Clock::now();
      addByValue(s, son, int(u % variables), sums.data() + u * share, add);
      ns[u] = std::chrono::duration<double, std::nano>(Clock::now() - unitStart).count() /
              double(son.events.size());
    }
  });
  Run r;
  r.jobSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (double x : ns)
    r.unitNs += x / units;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  unsigned threads = engine::defaultThreads();
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--repeat" && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else
      threads = unsigned(std::max(1, std::atoi(argv[i])));
  }
  const Sample s = makeSample();
  engine::ThreadPool pool;
  pool.followsLoad = false;
  if (!engine::extendedAdderAtDefaults()) {
    std::fprintf(stderr, "the 80-bit adder is not at its defaults\n");
    return 1;
  }
  const auto adder80 = [](long double& sum, const long double& d) { sum += d; };
  const auto adderInt = [](long double& sum, const long double& d) { engine::addExtended(sum, d); };
  std::printf("sums by value of 2 sons x %d variables, %u events, %u thread(s), median of %d\n", variables,
              events, threads, repeat);
  std::printf("%-22s %12s %12s %8s %12s %12s\n", "adder", "ns/ev @1", "ns/ev @N", "ratio", "job s @1",
              "job s @N");
  std::vector<double> alone[2], together[2], jobAlone[2], jobTogether[2];
  std::vector<long double> sums80, sumsInt;
  bool same = true;
  for (int r = 0; r < repeat; ++r)
    for (unsigned t : {1u, threads}) {
      const Run a = runJob(pool, s, t, sums80, adder80);
      const Run b = runJob(pool, s, t, sumsInt, adderInt);
      for (std::size_t i = 0; i < sums80.size(); ++i)
        same = same && std::memcmp(&sums80[i], &sumsInt[i], 10) == 0;
      (t == 1 ? alone : together)[0].push_back(a.unitNs);
      (t == 1 ? alone : together)[1].push_back(b.unitNs);
      (t == 1 ? jobAlone : jobTogether)[0].push_back(a.jobSeconds);
      (t == 1 ? jobAlone : jobTogether)[1].push_back(b.jobSeconds);
    }
  const char* names[2] = {"80-bit, sums in memory", "integer"};
  for (int a = 0; a < 2; ++a)
    std::printf("%-22s %12.2f %12.2f %7.2fx %12.4f %12.4f\n", names[a], median(alone[a]), median(together[a]),
                median(together[a]) / median(alone[a]), median(jobAlone[a]), median(jobTogether[a]));
  std::printf("sums %s\n", same ? "the same" : "DIFFER");
  return same ? 0 : 1;
}
