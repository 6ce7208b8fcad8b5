#pragma once
// Helper threads that share each job's pieces with the caller. The program state owns the pool (the
// kernels' state); it starts the helpers a job asks for the first time they are needed and joins them when
// the state ends. One job at a time: the engine runs on the window thread only.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace tesmar::engine {

class ThreadPool {
public:
  ThreadPool() = default;
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  // The most threads a job can have (the caller's and 31 helpers).
  static constexpr unsigned maxThreads = 32;

  // Runs work(index, members) on the caller's thread (index 0) and on up to count - 1 helpers; returns
  // when all have returned. The helpers that take part are those that come within a short while of the
  // job's start: a helper the system does not run then (the processors busy with other work) is left out
  // rather than waited for at the start. Nor does a job take more helpers than the processors other
  // programs leave free: a helper that shares a processor with other work is taken from it now and then,
  // and every member waits for it. members is the same for every member.
  void run(unsigned count, const std::function<void(unsigned index, unsigned members)>& work);

  // Whether a job leaves out the helpers that other programs' work would crowd out (as above). A test that
  // compares several threads' numbers with one thread's turns it off: on a busy machine it would otherwise
  // quietly compare one thread with itself.
  bool followsLoad = true;

  // The threads of the count asked for that a job starting now would take (at least the caller's): a job
  // that sizes its work by its threads asks first.
  unsigned threadsFree(unsigned count) { return std::min(count, 1 + freeHelpers()); }

  // The helper threads started so far.
  std::size_t helpers() const { return threads_.size(); }

private:
  // Jobs come in quick succession during a division, so a helper (and the caller waiting for the helpers)
  // first watches for a short while (some tens of microseconds) before it sleeps: long enough for the next
  // pass, short enough not to take the processors from other work between divisions.
  static constexpr int watchRounds = 1000;
  // How long a job's start waits for helpers to take a seat: a sleeping helper wakes well within it.
  static constexpr long seatNanoseconds = 50'000;
  // The seats word: the job's tag (its number's low 16 bits), whether the seats are closed, the helpers
  // wanted and the helpers seated.
  static constexpr std::uint32_t closedBit = 1u << 15;
  static std::uint32_t seatsWord(std::uint32_t job, unsigned wanted) { return (job << 16) | (wanted << 8); }

  // How often at most the pool looks at how busy the machine is.
  static constexpr long lookNanoseconds = 1'000'000;

  void loop(std::uint32_t seen);
  bool takeSeat(std::uint32_t job, unsigned& index);
  unsigned freeHelpers();

  std::vector<std::thread> threads_;
  const std::function<void(unsigned, unsigned)>* work_ = nullptr;
  std::atomic<std::uint32_t> job_{0};
  std::atomic<std::uint32_t> seats_{closedBit};
  std::atomic<std::uint32_t> busy_{0};
  // Who sleeps: helpers waiting for a job, the caller waiting for the helpers. A wake-up is sent only to
  // a sleeper, and one per job at most.
  std::atomic<unsigned> sleepingHelpers_{0};
  std::atomic<bool> callerSleeps_{false};
  std::atomic<bool> stop_{false};
  // The helpers the processors left free allowed when the pool last looked, and when that was.
  unsigned freeHelpers_ = maxThreads;
  std::chrono::steady_clock::time_point lookedAt_{};
};

// The threads the kernels use by default: the processors of the machine, at most 16.
unsigned defaultThreads();

// Runs body(begin, end) over [0, count) in pieces of at least grain, on up to threads threads of pool of
// which the caller's is one, and returns once every piece is done. A failure in a piece is raised in the
// caller after all pieces have ended.
void parallelPieces(ThreadPool& pool, std::size_t count, std::size_t grain, unsigned threads,
                    const std::function<void(std::size_t, std::size_t)>& body);

// The members of a parallel region wait for each other here: the last to arrive lets all go on. A member
// first watches for a while, then sleeps.
class Barrier {
public:
  explicit Barrier(unsigned members) : members_(members) {}
  // The members, known once a region's seats are taken; every member sets the same count.
  void setMembers(unsigned members) { members_.store(members, std::memory_order_relaxed); }
  void arriveAndWait();

private:
  static constexpr int watchRounds = 1000;
  std::atomic<unsigned> members_;
  std::atomic<unsigned> sleeping_{0};
  std::atomic<unsigned> arrived_{0};
  std::atomic<std::uint32_t> generation_{0};
};

// One member of a parallel region: its number (0 is the caller's thread) among count members.
struct RegionMember {
  unsigned index;
  unsigned count;
  Barrier& barrier;
  void sync() { barrier.arriveAndWait(); }
};

// A parallel region: body runs once on each of at most threads threads of pool (the caller's is member 0;
// helpers not running at the start are left out, see ThreadPool::run), whose members may wait for each
// other at sync(); the body shares its work among the members it finds. Returns when every member has
// returned. The body must not throw: a member that left the region early would leave the others waiting,
// so a failure ends the program.
void parallelRegion(ThreadPool& pool, unsigned threads, const std::function<void(RegionMember&)>& body);

} // namespace tesmar::engine
