#pragma once
// Helper threads that share each job's pieces with the caller. The program state owns the pool (the
// kernels' state); it starts the helpers a job asks for the first time they are needed and joins them when
// the state ends. One job at a time: the engine runs on the window thread only.
#include <atomic>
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

  // Runs work on the caller's thread and on count - 1 helpers; returns when all have returned.
  void run(unsigned count, const std::function<void()>& work);

  // The most threads a job can have (the caller's and 31 helpers).
  static constexpr unsigned maxThreads = 32;

  // The helper threads started so far.
  std::size_t helpers() const { return threads_.size(); }

private:
  // Jobs come in quick succession during a division, so a helper (and the caller waiting for the helpers)
  // first watches for a short while (some tens of microseconds) before it sleeps: long enough for the next
  // pass, short enough not to take the processors from other work between divisions.
  static constexpr int watchRounds = 1000;
  // The job word: the job's number above, the helpers it wants in the low bits, so that a helper reads
  // both at once.
  static constexpr unsigned wantedBits = 5;
  static_assert(maxThreads == 1u << wantedBits);

  void loop(unsigned index, std::uint32_t seen);

  std::vector<std::thread> threads_;
  const std::function<void()>* work_ = nullptr;
  std::atomic<std::uint32_t> job_{0};
  std::atomic<std::uint32_t> busy_{0};
  // Who sleeps: helpers waiting for a job, the caller waiting for the helpers. A wake-up is sent only to
  // a sleeper, and one per job at most.
  std::atomic<unsigned> sleepingHelpers_{0};
  std::atomic<bool> callerSleeps_{false};
  std::atomic<bool> stop_{false};
};

// The threads the kernels use by default: the processors of the machine, at most 16 (the job word holds
// the helpers a job wants in its low bits).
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
  void arriveAndWait();

private:
  static constexpr int watchRounds = 1000;
  const unsigned members_;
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

// A parallel region: body runs once on each of threads threads of pool (the caller's is member 0), whose
// members may wait for each other at sync(); returns when every member has returned. The body must not
// throw: a member that left the region early would leave the others waiting, so a failure ends the program.
void parallelRegion(ThreadPool& pool, unsigned threads, const std::function<void(RegionMember&)>& body);

} // namespace tesmar::engine
