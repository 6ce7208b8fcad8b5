#include "thread_pool.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tesmar::engine {
namespace {

// The threads of the whole machine running or ready to run just now, the caller's among them (the fourth
// field of /proc/loadavg, "running/all", read from the file kept open in file); 0 where the system does not
// tell.
unsigned runnableThreads(int file) {
#ifdef __linux__
  if (file < 0)
    return 0;
  char text[128];
  // Read from its start, the file is made afresh.
  const ssize_t got = ::pread(file, text, sizeof text - 1, 0);
  if (got <= 0)
    return 0;
  text[got] = 0;
  const char* field = text;
  for (int skip = 0; skip < 3 && field; ++skip) {
    field = std::strchr(field, ' ');
    if (field)
      ++field;
  }
  return field ? unsigned(std::strtoul(field, nullptr, 10)) : 0;
#else
  (void)file;
  return 0;
#endif
}

// The file that tells how busy the machine is, opened once: opening and closing it at every look cost three
// times as much as reading it, on the caller's thread while the helpers wait.
int openLoadFile() {
#ifdef __linux__
  return ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
#else
  return -1;
#endif
}

} // namespace

ThreadPool::ThreadPool()
    : loadFile_(openLoadFile()), processors_(std::max(std::thread::hardware_concurrency(), 1u)) {}

ThreadPool::~ThreadPool() {
  stop_.store(true);
  job_.fetch_add(1u << 8);
  for (unsigned member = 1; member < maxThreads; ++member) {
    bells_[member].rings.fetch_add(1);
    bells_[member].rings.notify_one();
  }
  for (std::thread& t : threads_)
    t.join();
#ifdef __linux__
  if (loadFile_ >= 0)
    ::close(loadFile_);
#endif
}

void ThreadPool::run(unsigned members, const UnitsJob& job) {
  std::size_t units = job.open(0);
  if (units == 0)
    return;
  const unsigned helpers = std::clamp(members, 1u, maxThreads) - 1;
  // New helpers start between jobs, having seen every job so far.
  while (threads_.size() < helpers) {
    const unsigned helper = unsigned(threads_.size());
    threads_.emplace_back([this, helper, seen = job_.load()] { loop(helper, seen); });
  }
  const Clock::time_point start = Clock::now();
  members = 1 + (helpers > 0 ? std::min(helpers, freeHelpers(start)) : 0);
  if (members == 1) {
    for (std::size_t t = 0; units > 0; units = job.open(++t))
      for (std::size_t u = 0; u < units; ++u)
        job.unit(t, u, 0);
    return;
  }
  std::size_t t = 0;
  if (units > maxUnits) {
    for (std::size_t u = 0; u < units; ++u)
      job.unit(0, u, 0);
    if ((units = sharedUnits(++t, job, 0)) == 0)
      return;
  }
  const std::uint32_t number = (job_.load(std::memory_order_relaxed) >> 8) + 1;
  const std::uint32_t tag = number & 0xffffff;
  work_.store(&job, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  jobUnits_.store(0, std::memory_order_relaxed);
  // Sequentially consistent with the helpers' looks (see loop): the claim word is the job's before the job
  // word tells of it.
  publish(tag, t, units, members, job);
  job_.store(number << 8 | members);
  ringFollowers(0, members);
  CallerTally tally;
  take(tag, 0, members, &job, &tally);
  if (!followsLoad || tally.units == 0)
    return;
  // Alone, the caller would have run every unit at the rate it ran its own, and waited for no one. It has
  // seen the job's end, told after the last opening: the count holds every interval's units.
  const Clock::time_point end = Clock::now();
  const Clock::duration took = end - start;
  const auto jobUnits = Clock::rep(jobUnits_.load(std::memory_order_relaxed));
  balance.shared(end, took, (took - tally.waited) * jobUnits / Clock::rep(tally.units));
}

// The helpers a job may take now. The processors' count is looked at now and then (see helpersLeftByCount).
unsigned ThreadPool::freeHelpers(Clock::time_point now) {
  // The watchers read it all the time: it is written only when it changes.
  const auto keep = [this](unsigned left) {
    if (freeHelpers_.load(std::memory_order_relaxed) != left)
      freeHelpers_.store(left, std::memory_order_relaxed);
    return left;
  };
  if (!followsLoad)
    return keep(maxThreads);
  if (now - lookedAt_ >= std::chrono::nanoseconds(lookNanoseconds)) {
    lookedAt_ = now;
    looked_ = readsRunnable ? helpersLeftByCount() : maxThreads;
  }
  return keep(balance.open(now) ? looked_ : 0);
}

// The helpers the processors leave beside those other programs keep busy and the caller's (see
// helpersLeftBeside). A sleeping helper is not running; every other helper of the pool is (watching for a
// job).
unsigned ThreadPool::helpersLeftByCount() {
  const unsigned runnable = runnableThreads(loadFile_);
  if (runnable == 0)
    return maxThreads;
  const unsigned sleeping = std::min<unsigned>(sleepingHelpers_.load(), unsigned(threads_.size()));
  const unsigned ours = 1 + unsigned(threads_.size()) - sleeping;
  const unsigned others = runnable > ours ? runnable - ours : 0;
  return helpersLeftBeside(processors_, others);
}

void ThreadPool::ringFollowers(unsigned member, unsigned members) {
  for (unsigned follower : {2 * member + 1, 2 * member + 2}) {
    if (follower >= members)
      return;
    Bell& bell = bells_[follower];
    if (bell.sleeping.load()) {
      bell.rings.fetch_add(1);
      bell.rings.notify_one();
    }
  }
}

template <class Changed>
bool ThreadPool::watch(std::chrono::microseconds time, Changed&& changed, Clock::duration* waited) {
  if (changed())
    return true;
  // The clock is read once every few dozen pauses (a pause takes some nanoseconds to some tens).
  constexpr int looksPerClock = 32;
  const auto start = Clock::now();
  for (;;) {
    for (int i = 0; i < looksPerClock; ++i) {
      __builtin_ia32_pause();
      if (changed()) {
        if (waited)
          *waited += Clock::now() - start;
        return true;
      }
    }
    const auto watched = Clock::now() - start;
    if (watched >= time && (series_.load(std::memory_order_relaxed) == 0 || watched >= seriesWatchTime)) {
      if (waited)
        *waited += watched;
      return false;
    }
  }
}

// A member takes a unit only by moving the claim word or a share word of its own job on: once the job is
// over (the caller may have returned), a member that comes late finds other words and touches nothing of the
// job's. Every unit taken ends before the interval after it opens, so the job's state lives as long as a unit
// runs.
void ThreadPool::take(std::uint32_t tag, unsigned member, unsigned members, const UnitsJob* job,
                      CallerTally* tally) noexcept {
  for (;;) {
    std::uint64_t word = claim_.load(std::memory_order_acquire);
    if (tagOf(word) != tag || overOf(word))
      return;
    std::size_t u = 0;
    if (nextOf(word) < commonOf(word)) {
      if (!claim_.compare_exchange_weak(word, word + (std::uint64_t(1) << 16), std::memory_order_acq_rel))
        continue;
      u = nextOf(word);
    } else if (!takeShared(tag, member, members, u)) {
      // Every unit of the interval is taken: watch for the next one for a while, then sleep.
      if (!watch(
              intervalWatchTime, [&] { return claim_.load(std::memory_order_acquire) != word; },
              tally ? &tally->waited : nullptr)) {
        const Clock::time_point asleep = tally ? Clock::now() : Clock::time_point{};
        // Sequentially consistent with the opener's store and look (see openInterval).
        sleepers_.fetch_add(1);
        while (claim_.load() == word)
          claim_.wait(word);
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
        if (tally)
          tally->waited += Clock::now() - asleep;
      }
      continue;
    }
    // The interval cannot move on before this unit ends.
    const UnitsJob& j = job ? *job : *work_.load(std::memory_order_relaxed);
    const std::size_t t = interval_.load(std::memory_order_relaxed);
    const std::size_t units = units_.load(std::memory_order_relaxed);
    j.unit(t, u, member);
    if (tally)
      ++tally->units;
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == units)
      openInterval(tag, t + 1, j, member, members);
  }
}

bool ThreadPool::takeShared(std::uint32_t tag, unsigned member, unsigned members,
                            std::size_t& unit) noexcept {
  std::atomic<std::uint64_t>& own = shares_[member].word;
  for (std::uint64_t w = own.load(std::memory_order_acquire); tagOf(w) == tag && frontOf(w) < endOf(w);)
    if (own.compare_exchange_weak(w, w + (std::uint64_t(1) << 16), std::memory_order_acq_rel)) {
      unit = frontOf(w);
      return true;
    }
  // The share with the most left ends last: its last unit is taken, the one its member would come to last.
  for (;;) {
    std::uint64_t most = 0;
    std::size_t left = 0;
    unsigned owner = 0;
    for (unsigned i = 0; i < members; ++i) {
      const std::uint64_t w = shares_[i].word.load(std::memory_order_acquire);
      if (i != member && tagOf(w) == tag && endOf(w) > frontOf(w) + left) {
        most = w;
        left = endOf(w) - frontOf(w);
        owner = i;
      }
    }
    if (left == 0)
      return false;
    if (shares_[owner].word.compare_exchange_weak(most, most - 1, std::memory_order_acq_rel)) {
      unit = endOf(most) - 1;
      return true;
    }
  }
}

std::size_t ThreadPool::sharedUnits(std::size_t& t, const UnitsJob& job, unsigned member) {
  for (std::size_t units = job.open(t);; units = job.open(++t)) {
    if (units <= maxUnits)
      return units;
    for (std::size_t u = 0; u < units; ++u)
      job.unit(t, u, member);
  }
}

void ThreadPool::openInterval(std::uint32_t tag, std::size_t t, const UnitsJob& job, unsigned member,
                              unsigned members) {
  done_.store(0, std::memory_order_relaxed);
  const std::size_t units = sharedUnits(t, job, member);
  if (units == 0)
    claim_.store(overWord(tag));
  else
    publish(tag, t, units, members, job);
  if (sleepers_.load() > 0)
    claim_.notify_all();
}

// The shares are written before the claim word that tells of the interval: a member that sees the word sees
// them too.
void ThreadPool::publish(std::uint32_t tag, std::size_t t, std::size_t units, unsigned members,
                         const UnitsJob& job) {
  interval_.store(t, std::memory_order_relaxed);
  units_.store(units, std::memory_order_relaxed);
  jobUnits_.store(jobUnits_.load(std::memory_order_relaxed) + units, std::memory_order_relaxed);
  const std::size_t common = job.ownedFrom ? std::min(job.ownedFrom(t), units) : units;
  if (common < units) {
    const std::size_t owned = units - common;
    for (unsigned i = 0; i < members; ++i)
      shares_[i].word.store(shareWord(tag, common + owned * i / members, common + owned * (i + 1) / members),
                            std::memory_order_release);
  }
  claim_.store(claimWord(tag, t, 0, common));
}

// A helper is member helper + 1 of every job that has that many members. It watches the job word for a
// while, then sleeps on its bell, which the member before it in the job rings (see ringFollowers); the
// stores and loads of the job word, the sleeping flag and the bell are sequentially consistent: a sleeper
// flags itself before its last look at the job word, a ringer looks at the flag after it has seen the job
// word, so one of the two sees the other.
void ThreadPool::loop(unsigned helper, std::uint32_t seen) {
  const unsigned member = helper + 1;
  Bell& bell = bells_[member];
  for (;;) {
    std::uint32_t job = seen;
    const bool changed = watch(watchTime, [&] {
      return (job = job_.load(std::memory_order_acquire)) != seen ||
             member > freeHelpers_.load(std::memory_order_relaxed);
    });
    if (!changed || job == seen) {
      bell.sleeping.store(true);
      sleepingHelpers_.fetch_add(1);
      for (;;) {
        const std::uint32_t rings = bell.rings.load();
        if ((job = job_.load()) != seen)
          break;
        bell.rings.wait(rings);
      }
      sleepingHelpers_.fetch_sub(1, std::memory_order_relaxed);
      bell.sleeping.store(false, std::memory_order_relaxed);
    }
    if (stop_.load())
      return;
    seen = job;
    const unsigned members = job & 0xff;
    if (member >= members)
      continue;
    ringFollowers(member, members);
    take((job >> 8) & 0xffffff, member, members, nullptr);
  }
}

unsigned defaultThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

void parallelPieces(ThreadPool& pool, std::size_t count, std::size_t grain, unsigned threads,
                    const std::function<void(std::size_t, std::size_t)>& body) {
  grain = std::max({grain, std::size_t(1), (count + ThreadPool::maxUnits - 1) / ThreadPool::maxUnits});
  const std::size_t pieces = (count + grain - 1) / grain;
  if (threads <= 1 || pieces <= 1) {
    if (count > 0)
      body(0, count);
    return;
  }
  std::mutex failureMutex;
  std::exception_ptr failure;
  const UnitsJob job{[pieces](std::size_t t) { return t == 0 ? pieces : 0; },
                     [&](std::size_t, std::size_t p, unsigned) {
                       try {
                         body(p * grain, std::min(count, (p + 1) * grain));
                       } catch (...) {
                         std::lock_guard lock(failureMutex);
                         if (!failure)
                           failure = std::current_exception();
                       }
                     }};
  pool.run(unsigned(std::min<std::size_t>(threads, pieces)), job);
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace tesmar::engine
