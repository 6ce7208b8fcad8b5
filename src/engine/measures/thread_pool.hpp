#pragma once
// Helper threads that share each job's units with the caller. The program state owns the pool (the kernels'
// state); it starts the helpers a job asks for the first time they are needed and joins them when the state
// ends. One job at a time: the engine runs on the window thread only.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "share_balance.hpp"

namespace tesmar::engine {

// A job in intervals of units: every unit of an interval ends before the next interval opens. open(t) does
// what comes between interval t - 1 and interval t and returns the units of interval t (0: the job is over);
// it runs on the thread that ended interval t - 1's last unit (the caller's for interval 0). unit(t, u,
// member) runs unit u of interval t; member (0 the caller's thread, below the job's members) is never used by
// two units at once, so a member may keep working space of its own. Neither may throw.
//
// ownedFrom(t), where given, is the first unit of interval t that belongs to a member's share: the units
// before it go to whoever comes first, the units from it on are cut into one share per member, in order
// (member 0 the first). A member takes its own share from its front, then helps the others, from the back of
// the share with the most left. A job that reads the same data in the same units interval after interval, or
// job after job, thus finds it in the cache of the core that read it last; a member that comes late or not at
// all has its share taken by the others. Without ownedFrom, every unit goes to whoever comes first.
struct UnitsJob {
  std::function<std::size_t(std::size_t interval)> open;
  std::function<void(std::size_t interval, std::size_t unit, unsigned member)> unit;
  std::function<std::size_t(std::size_t interval)> ownedFrom{};
};

class ThreadPool {
public:
  ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  // The most threads a job can have (the caller's and 31 helpers).
  static constexpr unsigned maxThreads = 32;
  // The most units of an interval that its members share; a larger interval runs on the thread that opens
  // it.
  static constexpr std::size_t maxUnits = 0xffff;

  // Runs the job on the caller's thread (member 0) and on up to members - 1 helpers, and returns when its
  // last interval has ended. The members take the units as they come, the caller from the start: a helper
  // the system does not run just then (the processors busy with other work) holds no unit and holds no one
  // back, and the caller never waits for it, at the start or at the end. Nor does a job take more helpers
  // than the processors other programs leave free (when they leave none, one for each processor but the
  // caller's: see helpersLeftBeside), nor any while the jobs shared lately lost against the caller alone
  // (balance). members is at most maxThreads.
  void run(unsigned members, const UnitsJob& job);

  // Whether a job leaves out the helpers that other programs' work would crowd out (as above). A test that
  // compares several threads' numbers with one thread's turns it off: on a busy machine it would otherwise
  // quietly compare one thread with itself.
  bool followsLoad = true;
  // Whether the pool reads the count of the machine's threads ready to run, where the system gives it. The
  // division bench turns it off to see the jobs' own account at work alone, as on a system without the
  // count.
  bool readsRunnable = true;
  // What the shared jobs gained against the caller alone: while they lose, jobs take no helpers.
  ShareBalance balance;

  // The threads of the count asked for that a job starting now would take (at least the caller's): a job
  // that sizes its work by its threads asks first.
  unsigned threadsFree(unsigned count) { return std::min(count, 1 + freeHelpers()); }

  // The helper threads started so far.
  std::size_t helpers() const { return threads_.size(); }

  // A series of jobs with only short stretches of the caller's own work between them (a leaf's valuation, a
  // node's 2-means passes). While one lasts, the helpers that watch for the next job (or for the next
  // interval inside one) watch for up to seriesWatchTime rather than sleeping after the usual short watch,
  // so that each job of the series finds them awake instead of paying their wake-ups at its start, when the
  // caller meanwhile works alone. Series may nest.
  class Series {
  public:
    explicit Series(ThreadPool& pool) : pool_(pool) { pool_.series_.fetch_add(1, std::memory_order_relaxed); }
    ~Series() { pool_.series_.fetch_sub(1, std::memory_order_relaxed); }
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;

  private:
    ThreadPool& pool_;
  };

private:
  // Jobs come in quick succession during a division, so a helper first watches for the next one for a while
  // before it sleeps. Waking a sleeper is dear: on a virtual machine it costs the waker some tens of
  // microseconds and the sleeper as many again before it runs, and the caller meanwhile judges alone. So a
  // helper watches for as long as a few wake-ups take - long enough to bridge the work between passes (a
  // leaf's counts, a node's gathering, a pass on fewer threads), short enough to leave the processors to
  // other work soon after the divisions end.
  static constexpr std::chrono::microseconds watchTime{200};
  // Inside a job the next interval comes once the units taken end, which is soon.
  static constexpr std::chrono::microseconds intervalWatchTime{80};
  // During a series: long enough for the caller's stretches between its jobs, short enough that a series
  // stopped by something else (a message box) soon leaves the processors alone.
  static constexpr std::chrono::microseconds seriesWatchTime{2000};
  // How often at most the pool looks at how busy the machine is.
  static constexpr long lookNanoseconds = 1'000'000;

  // The claim word: the job's tag (the low 24 bits of its number), whether the job is over, the low bits of
  // the open interval's number (so that the word changes from each interval to the next, even when neither
  // has units that go to whoever comes first), the next of those units to take and their count. A member
  // takes a unit by moving the word on, so one that comes late, from a job already over, takes nothing.
  static std::uint64_t claimWord(std::uint64_t tag, std::size_t interval, std::uint64_t next,
                                 std::uint64_t common) {
    return tag << 40 | std::uint64_t(interval & 0x7f) << 32 | next << 16 | common;
  }
  static std::uint64_t overWord(std::uint64_t tag) { return tag << 40 | std::uint64_t(1) << 39; }
  static std::uint32_t tagOf(std::uint64_t w) { return std::uint32_t(w >> 40); }
  static bool overOf(std::uint64_t w) { return (w >> 39 & 1) != 0; }
  static std::size_t nextOf(std::uint64_t w) { return std::size_t(w >> 16 & 0xffff); }
  static std::size_t commonOf(std::uint64_t w) { return std::size_t(w & 0xffff); }
  // A member's share word: the job's tag, the front and the end of the units of the share left to take. Its
  // member takes the front unit, the others the last one, each by moving the word on. A share whose units are
  // all taken stays so until its interval has ended, so a share with units left is always the open
  // interval's.
  static std::uint64_t shareWord(std::uint64_t tag, std::uint64_t front, std::uint64_t end) {
    return tag << 40 | front << 16 | end;
  }
  static std::size_t frontOf(std::uint64_t w) { return std::size_t(w >> 16 & 0xffff); }
  static std::size_t endOf(std::uint64_t w) { return std::size_t(w & 0xffff); }

  // A helper's bell: the helper sleeps on it, whoever brings it a job rings it.
  struct Bell {
    alignas(64) std::atomic<std::uint32_t> rings{0};
    std::atomic<bool> sleeping{false};
  };

  using Clock = std::chrono::steady_clock;
  // What the caller of a shared job did in it: the units it ran and the time it waited for the others.
  struct CallerTally {
    std::size_t units = 0;
    Clock::duration waited{};
  };

  // Watches (pausing between looks) until changed() or for the time given (during a series, for
  // seriesWatchTime); returns changed(). Adds the time it watched to *waited, where given, unless changed()
  // held at once.
  template <class Changed>
  bool watch(std::chrono::microseconds time, Changed&& changed, Clock::duration* waited = nullptr);
  void loop(unsigned helper, std::uint32_t seen);
  // Takes units of the job tagged tag (of members members) until none is left to take; returns when the job
  // is over, or, for a helper, when no unit is left in the open interval and it has watched long enough. The
  // caller tallies what it did.
  void take(std::uint32_t tag, unsigned member, unsigned members, const UnitsJob* job,
            CallerTally* tally = nullptr) noexcept;
  // Takes a unit of the shares: member's own front one, or else the last one of the share with the most
  // left. Returns false when every share's units are taken.
  bool takeShared(std::uint32_t tag, unsigned member, unsigned members, std::size_t& unit) noexcept;
  // Opens interval t of the job of members members (the last unit of interval t - 1 has ended, on member's
  // thread).
  void openInterval(std::uint32_t tag, std::size_t t, const UnitsJob& job, unsigned member, unsigned members);
  // Tells the members of interval t, of units units (at least one): its shares, then its claim word.
  void publish(std::uint32_t tag, std::size_t t, std::size_t units, unsigned members, const UnitsJob& job);
  // The units of the first interval from t on that its members can share (0: none, the job is over); the
  // intervals before it run here.
  static std::size_t sharedUnits(std::size_t& t, const UnitsJob& job, unsigned member);
  // Helpers wake the helpers after them, two each: member i the members 2i + 1 and 2i + 2.
  void ringFollowers(unsigned member, unsigned members);
  unsigned freeHelpers() { return freeHelpers(Clock::now()); }
  unsigned freeHelpers(Clock::time_point now);
  // The helpers the processors leave free, by the count of threads ready to run.
  unsigned helpersLeftByCount();

  // The shared words lie in cache lines by how often they are written: every member that waits reads the
  // claim word or the job word again and again, and a write to any word of its line takes the line from all
  // of them. So the words written at every unit (the claim word, the units ended) keep lines of their own,
  // apart from the job word and from the words that hardly change.
  // Each member's share word on a line of its own: its member writes it at every unit it takes.
  struct Share {
    alignas(64) std::atomic<std::uint64_t> word{0};
  };
  std::vector<std::thread> threads_;
  std::unique_ptr<Bell[]> bells_ = std::make_unique<Bell[]>(maxThreads);
  std::unique_ptr<Share[]> shares_ = std::make_unique<Share[]>(maxThreads);
  // Written once per job.
  alignas(64) std::atomic<const UnitsJob*> work_{nullptr};
  // The job word that helpers watch: the job's number (above) and its members (the low 8 bits).
  std::atomic<std::uint32_t> job_{0};
  // Written at every unit taken, and read with it: the interval the claim word is of and its units (read once
  // a unit is taken: the interval cannot move on before it ends).
  alignas(64) std::atomic<std::uint64_t> claim_{0};
  std::atomic<std::size_t> interval_{0};
  std::atomic<std::size_t> units_{0};
  // The units of the job's intervals opened so far, written by their openers one after the other.
  std::atomic<std::size_t> jobUnits_{0};
  // The units of the open interval that have ended, written as each ends.
  alignas(64) std::atomic<std::size_t> done_{0};
  // Members waiting for the next interval or the job's end, asleep.
  std::atomic<unsigned> sleepers_{0};
  std::atomic<unsigned> sleepingHelpers_{0};
  // Read by every watcher, written seldom.
  alignas(64) std::atomic<bool> stop_{false};
  // The series going on (see Series).
  std::atomic<unsigned> series_{0};
  // The helpers a job may take: those the processors left free when the pool last looked, none while the
  // balance holds the jobs back. Only these (members 1 to freeHelpers_) watch for the next job: the others
  // would take the processors from the other programs and from the members of the jobs while they watch, so
  // they sleep instead.
  std::atomic<unsigned> freeHelpers_{maxThreads};
  // What the last look found, and when it was.
  unsigned looked_ = maxThreads;
  Clock::time_point lookedAt_{};
  // The file the looks read (-1: none), opened with the pool.
  int loadFile_ = -1;
  // The machine's processors, counted with the pool: the count reads a file of the system each time (three
  // calls to the system, some microseconds), which the looks would otherwise pay on the caller's thread.
  unsigned processors_ = 1;
};

// The threads the kernels use by default: the processors of the machine, at most 16.
unsigned defaultThreads();

// Runs body(begin, end) over [0, count) in pieces of at least grain, on up to threads threads of pool of
// which the caller's is one, and returns once every piece is done. A failure in a piece is raised in the
// caller after all pieces have ended.
void parallelPieces(ThreadPool& pool, std::size_t count, std::size_t grain, unsigned threads,
                    const std::function<void(std::size_t, std::size_t)>& body);

} // namespace tesmar::engine
