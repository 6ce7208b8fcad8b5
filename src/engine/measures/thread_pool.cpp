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
// field of /proc/loadavg, "running/all"); 0 where the system does not tell.
unsigned runnableThreads() {
#ifdef __linux__
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  char text[128];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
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
  return 0;
#endif
}

} // namespace

ThreadPool::~ThreadPool() {
  stop_.store(true);
  job_.fetch_add(1);
  job_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void ThreadPool::run(unsigned count, const std::function<void(unsigned, unsigned)>& work) {
  const unsigned helpers = std::min(count, maxThreads) - std::min(count, 1u);
  if (helpers == 0) {
    work(0, 1);
    return;
  }
  // New helpers start between jobs, having seen every job so far.
  while (threads_.size() < helpers)
    threads_.emplace_back([this, seen = job_.load()] { loop(seen); });
  const unsigned wanted = std::min(helpers, freeHelpers());
  if (wanted == 0) {
    work(0, 1);
    return;
  }
  work_ = &work;
  const std::uint32_t job = job_.load(std::memory_order_relaxed) + 1;
  seats_.store(seatsWord(job, wanted));
  job_.store(job);
  if (sleepingHelpers_.load() > 0)
    job_.notify_all();
  // The seats close when every wanted helper has one or the while is over.
  const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(seatNanoseconds);
  while ((seats_.load(std::memory_order_relaxed) & 0xff) < wanted && std::chrono::steady_clock::now() < until)
    __builtin_ia32_pause();
  const unsigned seated = seats_.fetch_or(closedBit) & 0xff;
  work(0, seated + 1);
  for (int i = 0; busy_.load(std::memory_order_acquire) != seated && i < watchRounds; ++i)
    __builtin_ia32_pause();
  if (busy_.load() != seated) {
    callerSleeps_.store(true);
    for (std::uint32_t done; (done = busy_.load()) != seated;)
      busy_.wait(done);
    callerSleeps_.store(false, std::memory_order_relaxed);
  }
  busy_.store(0, std::memory_order_relaxed);
}

// The helpers a job may take now: the processors less those other programs keep busy and the caller's. A
// sleeping helper is not running; every other helper of the pool is (watching for a job).
unsigned ThreadPool::freeHelpers() {
  if (!followsLoad)
    return maxThreads;
  const auto now = std::chrono::steady_clock::now();
  if (now - lookedAt_ < std::chrono::nanoseconds(lookNanoseconds))
    return freeHelpers_;
  lookedAt_ = now;
  const unsigned runnable = runnableThreads();
  if (runnable == 0) {
    freeHelpers_ = maxThreads;
    return freeHelpers_;
  }
  const unsigned sleeping = std::min<unsigned>(sleepingHelpers_.load(), unsigned(threads_.size()));
  const unsigned ours = 1 + unsigned(threads_.size()) - sleeping;
  const unsigned others = runnable > ours ? runnable - ours : 0;
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
  freeHelpers_ = processors > others + 1 ? processors - others - 1 : 0;
  return freeHelpers_;
}

// A seat in job, if the job's seats are still open and not all taken: index is the member's number.
bool ThreadPool::takeSeat(std::uint32_t job, unsigned& index) {
  std::uint32_t word = seats_.load();
  for (;;) {
    if ((word >> 16) != (job & 0xffff) || (word & closedBit) || (word & 0xff) == ((word >> 8) & 0x7f))
      return false;
    if (seats_.compare_exchange_weak(word, word + 1)) {
      index = (word & 0xff) + 1;
      return true;
    }
  }
}

// The stores and loads of the job word, the seats, the done count and the sleepers are sequentially
// consistent: a sleeper counts itself before its last look at the word it waits on, the waker changes the
// word before it looks for sleepers, so one of the two sees the other.
void ThreadPool::loop(std::uint32_t seen) {
  for (;;) {
    std::uint32_t job = job_.load(std::memory_order_acquire);
    for (int i = 0; job == seen && i < watchRounds; ++i) {
      __builtin_ia32_pause();
      job = job_.load(std::memory_order_acquire);
    }
    if (job == seen) {
      sleepingHelpers_.fetch_add(1);
      while ((job = job_.load()) == seen)
        job_.wait(seen);
      sleepingHelpers_.fetch_sub(1, std::memory_order_relaxed);
    }
    if (stop_.load())
      return;
    seen = job;
    unsigned index = 0;
    if (!takeSeat(job, index))
      continue;
    std::uint32_t seats = seats_.load();
    while (!(seats & closedBit)) {
      __builtin_ia32_pause();
      seats = seats_.load();
    }
    (*work_)(index, (seats & 0xff) + 1);
    busy_.fetch_add(1);
    if (callerSleeps_.load())
      busy_.notify_one();
  }
}

unsigned defaultThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

void parallelPieces(ThreadPool& pool, std::size_t count, std::size_t grain, unsigned threads,
                    const std::function<void(std::size_t, std::size_t)>& body) {
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t pieces = (count + grain - 1) / grain;
  if (threads <= 1 || pieces <= 1) {
    if (count > 0)
      body(0, count);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const std::function<void(unsigned, unsigned)> work = [&](unsigned, unsigned) {
    for (std::size_t p; (p = next.fetch_add(1)) < pieces;) {
      try {
        body(p * grain, std::min(count, (p + 1) * grain));
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure)
          failure = std::current_exception();
      }
    }
  };
  pool.run(unsigned(std::min<std::size_t>(threads, pieces)), work);
  if (failure)
    std::rethrow_exception(failure);
}

void Barrier::arriveAndWait() {
  const unsigned members = members_.load(std::memory_order_relaxed);
  if (members <= 1)
    return;
  const std::uint32_t generation = generation_.load(std::memory_order_acquire);
  if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == members) {
    arrived_.store(0, std::memory_order_relaxed);
    generation_.fetch_add(1);
    if (sleeping_.load() > 0)
      generation_.notify_all();
    return;
  }
  for (int i = 0; i < watchRounds; ++i) {
    if (generation_.load(std::memory_order_acquire) != generation)
      return;
    __builtin_ia32_pause();
  }
  sleeping_.fetch_add(1);
  while (generation_.load() == generation)
    generation_.wait(generation);
  sleeping_.fetch_sub(1, std::memory_order_relaxed);
}

void parallelRegion(ThreadPool& pool, unsigned threads, const std::function<void(RegionMember&)>& body) {
  threads = std::clamp(threads, 1u, ThreadPool::maxThreads);
  Barrier barrier(threads);
  if (threads == 1) {
    RegionMember member{0, 1, barrier};
    body(member);
    return;
  }
  const std::function<void(unsigned, unsigned)> work = [&](unsigned index, unsigned members) noexcept {
    barrier.setMembers(members);
    RegionMember member{index, members, barrier};
    body(member);
  };
  pool.run(threads, work);
}

} // namespace tesmar::engine
