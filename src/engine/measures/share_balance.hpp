#pragma once
// Whether sharing the jobs with helpers pays, as the shared jobs themselves tell it. A helper that the system
// stops in the middle of a unit (the processors busy with other programs' work) holds its job up until it
// runs again, some milliseconds, while the caller alone would have needed some microseconds more. The count
// of threads ready to run that the pool reads now and then misses that wherever the system does not give it,
// or gives it late, or cannot see the processors that others take from under the machine. The jobs do not
// miss it: each shared job tells the time it took and the time its caller alone would have taken at the rate
// at which it ran its own units.
#include <chrono>

namespace tesmar::engine {

class ShareBalance {
public:
  using Clock = std::chrono::steady_clock;

  // Whether a job that starts at now may take helpers.
  bool open(Clock::time_point now) const { return now >= pausedUntil_; }

  // A job shared with helpers ended at now: it took took, its caller alone would have taken alone. Once the
  // shared jobs have lost more than the credit against the caller alone, the jobs run on the caller's thread
  // for a pause, and then share again, trying with a small credit. A pause that follows soon after the one
  // before lasts twice as long (up to longestPause): under a steady load, trying again costs a small part of
  // the time. A trial that went well for longestPause brings the pauses back to the first one.
  void shared(Clock::time_point now, Clock::duration took, Clock::duration alone);

  // The credit of a trial at its start: it bears the waits of a quiet machine (a helper that takes a unit
  // just after its wake-up, a core that runs slow for a while), not a member stopped for a time slice. The
  // jobs' gains add to it, up to the most credit: sharing that pays many times over bears a few such stops,
  // which a machine busy with a build or two brings now and then, without a pause.
  static constexpr Clock::duration trialCredit = std::chrono::microseconds(500);
  static constexpr Clock::duration mostCredit = std::chrono::milliseconds(16);
  static constexpr Clock::duration firstPause = std::chrono::milliseconds(4);
  static constexpr Clock::duration longestPause = std::chrono::milliseconds(512);

private:
  Clock::duration balance_ = trialCredit;
  Clock::duration pause_ = firstPause;
  Clock::time_point pausedUntil_{};
};

// The helpers a job may take when others keep `others` of the `processors` busy: those left beside the
// caller's. When none is left, every core is shared by time slices and the count cannot tell whether helpers
// would gain: the job may take one for each processor but the caller's, and the shared jobs' own account
// decides (as where the system gives no count). Keeping them out then held eight threads to the speed of one
// under a full load, while sharing, guarded by the account, ran 1.2 to 2.5 times faster.
unsigned helpersLeftBeside(unsigned processors, unsigned others);

} // namespace tesmar::engine
