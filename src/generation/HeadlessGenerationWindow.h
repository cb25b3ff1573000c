#pragma once
// The main window as a generation run sees it, without a window: the request its controls would
// hold, the final script of its tab, its status text. quillarde-gen runs the engine on it (the
// copies going to a stream); tests and benchmarks read what a run left in it.

#include <optional>
#include <string>
#include <utility>

#include "generation/GenerationEngine.h"

namespace quillarde {

class HeadlessGenerationWindow final : public GenerationWindow {
 public:
  HeadlessGenerationWindow() = default;
  // The final script tab starts with the request's (the script a run appends to).
  explicit HeadlessGenerationWindow(GenerationRequest r)
      : request(std::move(r)), finalScript(request.finalScript) {}

  GenerationRequest ReadRequest() override {
    // Appending, a run starts from what the tab holds: a second run follows the first one's copies.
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
  FinalScriptStream* FinalScriptStreamed() override { return stream; }

  GenerationRequest request;
  std::string finalScript;
  std::optional<std::string> statusText;  // none until a run sets one
  FinalScriptStream* stream = nullptr;    // set: the copies go there as they are made
};

}  // namespace quillarde
