#pragma once
// The main window as a generation run sees it, held in memory: the request it reads, the final
// script it is given; and a folder source that finds nothing, for list-mode runs.

#include <string>
#include <vector>

#include "generation/GenerationEngine.h"

namespace quillarde {

class MemoryGenerationWindow final : public GenerationWindow {
 public:
  GenerationRequest request;  // appending, its finalScript is the window's at each read
  std::string finalScript;
  std::string statusText;

  GenerationRequest ReadRequest() override {
    if (request.appendOption) request.finalScript = finalScript;
    return request;
  }
  std::string ReadBaseScript() override { return request.baseScript; }
  std::string ReadFinalScript() override { return finalScript; }
  void ClearFinalScript() override { finalScript.clear(); }
  void ShowFinalScriptTab() override {}
  void SetFinalScript(const std::string& text) override { finalScript = text; }
  void Redraw() override {}
  void SetStatusText(const std::string& text) override { statusText = text; }
};

class NoFolderValues final : public ValueSource {
 public:
  void Collect(std::vector<std::string>&) override {}
};

}  // namespace quillarde
