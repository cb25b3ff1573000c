#pragma once
// Long work of a command (sorting a big value list, say) run off the window's thread, so that
// the window goes on repainting and can be moved while it runs. The command still runs to its
// end: meanwhile the application takes no input and the busy pointer shows.

#include <functional>

#include "common/BusyPointer.h"

namespace quillarde {

class QtLongWork {
 public:
  explicit QtLongWork(BusyPointer& pointer) : pointer_(pointer) {}

  // Runs `work` on a thread of its own and returns when it has ended, turning the event loop
  // meanwhile; rethrows here what `work` threw. `work` must touch no widget: it hands its
  // result back through what it captured.
  void Run(const std::function<void()>& work);
  // True while a Run turns the event loop: a second command must not start then.
  [[nodiscard]] bool Running() const { return running_; }

 private:
  BusyPointer& pointer_;
  bool running_ = false;
};

}  // namespace quillarde
