#pragma once
// The main window's value list as the value tools and the list builder see it: its text, its
// one-level undo snapshot, the status text and where the long work of a tool runs.

#include <functional>
#include <string>
#include <vector>

namespace quillarde {

using Lines = std::vector<std::string>;

class ValueListHost {
 public:
  virtual ~ValueListHost() = default;
  [[nodiscard]] virtual std::string ValueListText() = 0;
  // Replaces the whole value list in one step (never line by line).
  virtual void SetValueListText(const std::string& text) = 0;
  // The same with a text the caller is done with: a host may keep it instead of a copy.
  virtual void TakeValueListText(std::string text) { SetValueListText(text); }
  virtual Lines& UndoSnapshot() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // Runs the long part of a tool to its end. `work` touches neither the host nor the window,
  // so a window may run it off its own thread while it goes on repainting; here, in place.
  virtual void RunWork(const std::function<void()>& work) { work(); }
};

}  // namespace quillarde
