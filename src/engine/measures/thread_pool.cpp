#include "thread_pool.hpp"

#include <algorithm>
#include <exception>

namespace tesmar::engine {

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void ThreadPool::run(unsigned count, const std::function<void()>& work) {
  const unsigned helpers = count > 0 ? count - 1 : 0;
  // New helpers start between jobs, having seen every job so far.
  while (threads_.size() < helpers) {
    const unsigned index = unsigned(threads_.size()) + 1;
    threads_.emplace_back([this, index, seen = generation_.load()] { loop(index, seen); });
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    wanted_ = helpers;
    busy_.store(helpers);
    generation_.fetch_add(1);
  }
  wake_.notify_all();
  work();
  for (int i = 0; busy_.load() != 0 && i < watchRounds; ++i)
    __builtin_ia32_pause();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return busy_.load() == 0; });
}

void ThreadPool::loop(unsigned index, std::uint64_t seen) {
  for (;;) {
    for (int i = 0; generation_.load() == seen && i < watchRounds; ++i)
      __builtin_ia32_pause();
    const std::function<void()>* work = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_.load() != seen; });
      if (stop_)
        return;
      seen = generation_.load();
      if (index > wanted_)
        continue;
      work = work_;
    }
    (*work)();
    if (busy_.fetch_sub(1) == 1) {
      std::lock_guard lock(mutex_);
      done_.notify_one();
    }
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
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    return;
  }
  for (int i = 0; i < watchRounds; ++i) {
    if (generation_.load(std::memory_order_acquire) != generation)
      return;
    __builtin_ia32_pause();
  }
  while (generation_.load(std::memory_order_acquire) == generation)
    generation_.wait(generation, std::memory_order_acquire);
}

void parallelRegion(ThreadPool& pool, unsigned threads, const std::function<void(RegionMember&)>& body) {
  threads = std::max(threads, 1u);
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
