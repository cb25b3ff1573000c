#pragma once
// The busy pointer of the whole application, on Qt's override cursor stack.

#include "common/BusyPointer.h"

namespace quillarde {

class QtBusyPointer final : public BusyPointer {
 public:
  void Show() override;
  void Restore() override;
};

}  // namespace quillarde
