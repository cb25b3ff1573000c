#include "platform/WorkerThreads.h"

#include <pthread.h>

#include <algorithm>

namespace quillarde {

WorkerThreads::WorkerThreads(unsigned count, const std::function<void()>& work) {
  count = std::max(count, 1u);
  threads_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    try {
      threads_.emplace_back([work] {
        pthread_setname_np(pthread_self(), "quillarde-walk");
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

}  // namespace quillarde
