#include "platform/WorkerThreads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>

namespace quillarde {

WorkerThreads::WorkerThreads(unsigned count, const std::function<void()>& work) {
  count = std::max(count, 1u);
  threads_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    try {
      threads_.emplace_back([work] {
        pthread_setname_np(pthread_self(), "quillarde-walk");
        // Batch work: a thread that wakes up does not push the calling thread off its core,
        // and that thread is the one the results wait for.
        const sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        work();
      });
    } catch (...) {
      if (threads_.empty()) throw;  // fewer threads than asked do the same work
      break;
    }
  }
}

WorkerThreads::~WorkerThreads() {
  for (std::thread& thread : threads_) thread.join();
}

unsigned WorkerThreads::DefaultCount() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

void WorkerThreads::ForEach(std::size_t count, unsigned threads,
                            const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      try {
        task(i);
      } catch (...) {
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next.store(count, std::memory_order_relaxed);
      }
    }
  };
  if (threads <= 1 || count <= 1) {
    work();
  } else {
    try {
      const WorkerThreads pool(static_cast<unsigned>(std::min<std::size_t>(threads, count)), work);
    } catch (const std::system_error&) {  // not one thread to be had
      work();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quillarde
