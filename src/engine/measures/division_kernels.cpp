#include "division_kernels.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "distances.hpp"
#include "errors/catalogue.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {
namespace {

// Helper threads that wait for work and share each job's pieces with the caller. One job at a time: the
// engine runs on the window thread only. Jobs come in quick succession during a division, so a helper (and
// the caller waiting for the helpers) first watches for a while before it sleeps.
class Helpers {
public:
  static Helpers& instance() {
    static Helpers helpers;
    return helpers;
  }

  // Runs work on the caller's thread and on up to count - 1 helpers; returns when all have returned.
  void run(unsigned count, const std::function<void()>& work) {
    const unsigned helpers = std::min<unsigned>(count - 1, unsigned(threads_.size()));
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

  ~Helpers() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
      t.join();
  }

private:
  static constexpr int watchRounds = 4000;

  Helpers() {
    for (unsigned i = 1; i < defaultThreads(); ++i)
      threads_.emplace_back([this, i] { loop(i); });
  }

  void loop(unsigned index) {
    std::uint64_t seen = 0;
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

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void()>* work_ = nullptr;
  unsigned wanted_ = 0;
  std::atomic<unsigned> busy_{0};
  std::atomic<std::uint64_t> generation_{0};
  bool stop_ = false;
};

} // namespace

unsigned defaultThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

void parallelPieces(std::size_t count, std::size_t grain, unsigned threads,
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
  Helpers::instance().run(unsigned(std::min<std::size_t>(threads, pieces)), work);
  if (failure)
    std::rethrow_exception(failure);
}

namespace {

// Runs body(event row, i) for the events events[begin..end) of the list; an event beyond it raises
// RangeError.
template <class Body>
void forEventRows(const FloatMatrix& list, const std::uint32_t* events, std::size_t begin, std::size_t end,
                  Body&& body) {
  const float* rows = list.data();
  const std::size_t cols = list.cols();
  for (std::size_t i = begin; i < end; ++i) {
    if (events[i] >= list.rows())
      throw RangeError();
    body(rows + std::size_t(events[i]) * cols, i);
  }
}

std::size_t distanceGrain(const std::vector<std::uint32_t>& components) {
  return std::max<std::size_t>(1, sharedWork / std::max<std::size_t>(components.size(), 1));
}

} // namespace

void eventDistances(MeasuresContext& ctx, std::span<const TmeanVector* const> centroids,
                    const std::uint32_t* events, std::size_t n, long double* out) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  for (const TmeanVector* v : centroids)
    checkComponents(components, std::min(v->size(), list.cols()));
  parallelPieces(n, distanceGrain(components), ctx.kernels.threads, [&](std::size_t begin, std::size_t end) {
    forEventRows(list, events, begin, end, [&](const float* row, std::size_t i) {
      for (std::size_t j = 0; j < centroids.size(); ++j)
        out[j * n + i] = distanceOf(squaredDistance(components, centroids[j]->data(), row));
    });
  });
}

void nearerCentroids(MeasuresContext& ctx, const TmeanVector& v1, const TmeanVector& v2,
                     const std::uint32_t* events, std::size_t n, long double* out, Nearer* nearer) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min({v1.size(), v2.size(), list.cols()}));
  parallelPieces(n, distanceGrain(components), ctx.kernels.threads, [&](std::size_t begin, std::size_t end) {
    forEventRows(list, events, begin, end, [&](const float* row, std::size_t i) {
      const long double d1 = distanceOf(squaredDistance(components, v1.data(), row));
      const long double d2 = distanceOf(squaredDistance(components, v2.data(), row));
      out[i] = d1;
      out[n + i] = d2;
      if (d1 < 0 || d2 < 0)
        nearer[i] = Nearer::notDistances;
      else
        nearer[i] = d1 < d2 ? Nearer::first : d1 > d2 ? Nearer::second : Nearer::equal;
    });
  });
}

void accumulateEvents(MeasuresContext& ctx, const std::uint32_t* events, std::ptrdiff_t step, std::size_t n,
                      TmeanVector& sum) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  const FloatMatrix& list = ctx.store.vectList;
  checkComponents(components, std::min(sum.size(), list.cols()));
  for (std::size_t i = 0; i < n; ++i)
    if (events[std::ptrdiff_t(i) * step] >= list.rows())
      throw RangeError();
  const float* rows = list.data();
  const std::size_t cols = list.cols();
  const unsigned threads = n * components.size() >= sharedWork ? ctx.kernels.threads : 1;
  // Two components at a time, so that two sums grow side by side.
  const std::size_t pairs = (components.size() + 1) / 2;
  parallelPieces(pairs, 1, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) {
      const std::uint32_t c0 = components[2 * p];
      const std::uint32_t c1 = 2 * p + 1 < components.size() ? components[2 * p + 1] : c0;
      long double a0 = sum[c0];
      long double a1 = sum[c1];
      const std::uint32_t* e = events;
      for (std::size_t i = 0; i < n; ++i, e += step) {
        const float* row = rows + std::size_t(*e) * cols;
        a0 += row[c0];
        a1 += row[c1];
      }
      sum[c0] = a0;
      if (c1 != c0)
        sum[c1] = a1;
    }
  });
}

long double negativeSumOfSquares(MeasuresContext& ctx, long double sum) {
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  errors::error29(ctx, double(sum), std::uint16_t(components.empty() ? 0 : components.back()));
  return 0;
}

} // namespace tesmar::engine
