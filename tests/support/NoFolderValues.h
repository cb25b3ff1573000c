#pragma once
// A folder source that finds nothing, for list-mode runs.

#include <string>
#include <vector>

#include "generation/GenerationEngine.h"

namespace quillarde {

class NoFolderValues final : public ValueSource {
 public:
  void Collect(std::vector<std::string>&) override {}
};

}  // namespace quillarde
