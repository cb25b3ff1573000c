#pragma once
// The main window's value list as the value tools and the list builder see it: its text, its
// one-level undo snapshot and the status text.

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
  virtual Lines& UndoSnapshot() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

}  // namespace quillarde
