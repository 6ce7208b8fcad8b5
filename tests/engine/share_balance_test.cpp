#include "engine/measures/share_balance.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tesmar::engine {
namespace {

using namespace std::chrono_literals;
using Clock = ShareBalance::Clock;
using Duration = Clock::duration;

// A shared job that ended at `at` (from the start of the case), took `took` and would have taken `alone` on
// the caller's thread; then whether a job may share at each of the times given (again from the start).
struct Job {
  Duration at, took, alone;
};
struct Look {
  Duration at;
  bool open;
};
struct Case {
  const char* what;
  std::vector<Job> jobs;
  std::vector<Look> looks;
};

// `count` jobs that end every `every` from `from` on, each taking `took` against `alone`.
std::vector<Job> jobs(int count, Duration from, Duration every, Duration took, Duration alone) {
  std::vector<Job> made;
  for (int i = 0; i < count; ++i)
    made.push_back({from + i * every, took, alone});
  return made;
}

// Jobs held up by a member stopped for a time slice, ending at the times given.
std::vector<Job> stalls(const std::vector<Duration>& at) {
  std::vector<Job> made;
  for (Duration a : at)
    made.push_back({a, 3ms, 100us});
  return made;
}

std::vector<Job> operator+(std::vector<Job> a, const std::vector<Job>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The times looked at come after the last job: a pause is known from its end.
TEST(ShareBalance, JobsShareUntilTheyLoseMoreThanTheCreditThenPauseLongerEachTimeSharingLosesAgain) {
  constexpr Duration first = ShareBalance::firstPause;
  const std::vector<Case> cases = {
      {"jobs that win share on", jobs(1000, 0ms, 30us, 25us, 140us), {{30ms, true}, {1h, true}}},
      // The waits of a quiet machine: small losses inside the credit, won back by the jobs after them.
      {"small losses inside the credit",
       jobs(12, 0ms, 30us, 60us, 20us) + jobs(40, 1ms, 30us, 25us, 140us) + jobs(12, 3ms, 30us, 60us, 20us),
       {{3330us, true}}},
      {"small losses beyond the credit",
       jobs(13, 0ms, 30us, 60us, 20us),
       {{360us, false}, {360us + first - 1ns, false}, {360us + first, true}}},
      {"one stalled job", stalls({1ms}), {{1ms, false}, {1ms + first - 1ns, false}, {1ms + first, true}}},
      // After a pause, sharing tries again with the trial's credit alone.
      {"the trial's credit after a pause",
       stalls({1ms}) + jobs(12, 1ms + first, 30us, 60us, 20us),
       {{1ms + first + 330us, true}}},
      {"no more than the trial's credit after a pause",
       stalls({1ms}) + jobs(13, 1ms + first, 30us, 60us, 20us),
       {{1ms + first + 360us, false}}},
      // Sharing that pays bears a few stalls, but a long quiet stretch buys no more than the most credit.
      {"wins kept",
       jobs(1000, 0ms, 30us, 25us, 140us) + stalls({40ms, 41ms, 42ms, 43ms, 44ms}),
       {{44ms, true}}},
      {"wins kept up to the most credit",
       jobs(1000, 0ms, 30us, 25us, 140us) + jobs(1, 40ms, 0us, ShareBalance::mostCredit + 1us, 0us),
       {{40ms, false}, {40ms + first - 1ns, false}, {40ms + first, true}}},
      // A steady load: each trial loses as soon as its pause ends; the pauses double up to the longest.
      {"losses right after each pause",
       stalls({0ms, 4ms, 12ms, 28ms}),
       {{28ms + 8 * first - 1ns, false}, {28ms + 8 * first, true}}},
      {"pauses no longer than the longest",
       stalls({0ms, 4ms, 12ms, 28ms, 60ms, 124ms, 252ms, 508ms, 1020ms, 1532ms}),
       {{1532ms + ShareBalance::longestPause - 1ns, false}, {1532ms + ShareBalance::longestPause, true}}},
      // The load went away: a trial that went well for the longest pause brings back the first pause.
      {"a long good trial",
       stalls({0ms, 4ms}) + jobs(200, 12ms, 3ms, 25us, 140us) +
           jobs(1, 620ms, 0us, ShareBalance::mostCredit + 1ms, 0us),
       {{620ms + first - 1ns, false}, {620ms + first, true}}},
      {"a short good trial",
       stalls({0ms, 4ms}) + jobs(10, 12ms, 3ms, 25us, 140us) + stalls({50ms}),
       {{50ms + 4 * first - 1ns, false}, {50ms + 4 * first, true}}},
  };
  const Clock::time_point start = Clock::time_point{} + 24h;
  for (const Case& c : cases) {
    ShareBalance balance;
    for (const Job& job : c.jobs)
      balance.shared(start + job.at, job.took, job.alone);
    for (const Look& look : c.looks)
      EXPECT_EQ(balance.open(start + look.at), look.open)
          << c.what << ", at " << std::chrono::duration<double, std::micro>(look.at).count() << " us";
  }
}

// The count of busy threads sizes a job while it leaves processors free; once it leaves none, a job may take
// a helper for each processor but the caller's, and the account alone decides.
TEST(ShareBalance, HelpersLeftBesideOthersWork) {
  struct {
    unsigned processors, others, left;
  } const cases[] = {
      {8, 0, 7}, {8, 3, 4}, {8, 6, 1}, // some free: those, less the caller's
      {8, 7, 7}, {8, 8, 7}, {8, 40, 7}, // none free: all but the caller's
      {1, 0, 0}, {1, 5, 0},             // one processor: never a helper
  };
  for (const auto& c : cases)
    EXPECT_EQ(helpersLeftBeside(c.processors, c.others), c.left)
        << c.processors << " processors, " << c.others << " busy";
}

} // namespace
} // namespace tesmar::engine
