#include "share_balance.hpp"

#include <algorithm>

namespace tesmar::engine {

void ShareBalance::shared(Clock::time_point now, Clock::duration took, Clock::duration alone) {
  // Every job of a trial so far, until now, went well enough (a loss ends the trial).
  if (now - pausedUntil_ >= longestPause)
    pause_ = firstPause;
  balance_ = std::min(balance_ + alone - took, mostCredit);
  if (balance_ >= Clock::duration::zero())
    return;
  pausedUntil_ = now + pause_;
  pause_ = std::min(2 * pause_, longestPause);
  balance_ = trialCredit;
}

unsigned helpersLeftBeside(unsigned processors, unsigned others) {
  return processors > others + 1 ? processors - others - 1 : processors - (processors > 0);
}

} // namespace tesmar::engine
