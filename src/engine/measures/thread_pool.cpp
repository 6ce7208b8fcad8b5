#include "thread_pool.hpp"

#include <algorithm>
#include <exception>
#include <mutex>

namespace tesmar::engine {

ThreadPool::~ThreadPool() {
  stop_.store(true);
  job_.fetch_add(1u << wantedBits);
  job_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void ThreadPool::run(unsigned count, const std::function<void()>& work) {
  const unsigned helpers = std::min(count, maxThreads) - std::min(count, 1u);
  if (helpers == 0) {
    work();
    return;
  }
  // New helpers start between jobs, having seen every job so far.
  while (threads_.size() < helpers) {
    const unsigned index = unsigned(threads_.size()) + 1;
    threads_.emplace_back([this, index, seen = job_.load()] { loop(index, seen); });
  }
  work_ = &work;
  busy_.store(helpers, std::memory_order_relaxed);
  job_.store((((job_.load(std::memory_order_relaxed) >> wantedBits) + 1) << wantedBits) | helpers);
  if (sleepingHelpers_.load() > 0)
    job_.notify_all();
  work();
  for (int i = 0; busy_.load(std::memory_order_acquire) != 0 && i < watchRounds; ++i)
    __builtin_ia32_pause();
  if (busy_.load() == 0)
    return;
  callerSleeps_.store(true);
  for (std::uint32_t left; (left = busy_.load()) != 0;)
    busy_.wait(left);
  callerSleeps_.store(false, std::memory_order_relaxed);
}

// The stores and loads of the job word, the busy count and the sleepers are sequentially consistent: a
// sleeper counts itself before its last look at the word it waits on, the waker changes the word before it
// looks for sleepers, so one of the two sees the other.
void ThreadPool::loop(unsigned index, std::uint32_t seen) {
  for (;;) {
    std::uint32_t word = job_.load(std::memory_order_acquire);
    for (int i = 0; word == seen && i < watchRounds; ++i) {
      __builtin_ia32_pause();
      word = job_.load(std::memory_order_acquire);
    }
    if (word == seen) {
      sleepingHelpers_.fetch_add(1);
      while ((word = job_.load()) == seen)
        job_.wait(seen);
      sleepingHelpers_.fetch_sub(1, std::memory_order_relaxed);
    }
    if (stop_.load())
      return;
    seen = word;
    if (index > (word & ((1u << wantedBits) - 1)))
      continue;
    (*work_)();
    if (busy_.fetch_sub(1) == 1 && callerSleeps_.load())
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
  const std::function<void()> work = [&] {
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
  if (members_ <= 1)
    return;
  const std::uint32_t generation = generation_.load(std::memory_order_acquire);
  if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == members_) {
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
  std::atomic<unsigned> next{0};
  const std::function<void()> work = [&]() noexcept {
    RegionMember member{next.fetch_add(1), threads, barrier};
    body(member);
  };
  pool.run(threads, work);
}

} // namespace tesmar::engine
