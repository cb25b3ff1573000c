#pragma once
// A value list held in memory, for tests of the list builder and its dialog.

#include <string>

#include "values/ValueListHost.h"

namespace quillarde {

class FakeValueListHost : public ValueListHost {
 public:
  std::string text;
  Lines snapshot{"kept"};
  std::string status;
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& t) override { text = t; }
  Lines& UndoSnapshot() override { return snapshot; }
  void SetStatusText(const std::string& t) override { status = t; }
};

}  // namespace quillarde
