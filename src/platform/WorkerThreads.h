#pragma once
// A few threads that each run one function until it returns, for work that splits into many
// small pieces taken from a queue of the caller's own (the folder walk reads its folders on
// them). The threads are joined when the object goes.

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace quillarde {

class WorkerThreads {
 public:
  // Starts `count` threads (at least one) running `work`; `work` must not throw (what it throws
  // ends the program).
  WorkerThreads(unsigned count, const std::function<void()>& work);
  // Waits for every thread's `work` to return: the caller tells them to stop first.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  [[nodiscard]] unsigned Count() const { return static_cast<unsigned>(threads_.size()); }

  // One thread per core, at most 16.
  [[nodiscard]] static unsigned DefaultCount();

  // Runs task(0) ... task(count - 1) on up to `threads` threads while the caller waits, each
  // index once, in no set order. The first exception a task throws passes to the caller once
  // every thread has ended (the tasks not yet started are skipped). Without threads to be
  // had, the calling thread runs them all.
  static void ForEach(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

 private:
  std::vector<std::thread> threads_;
};

}  // namespace quillarde
