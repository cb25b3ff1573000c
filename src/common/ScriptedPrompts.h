#pragma once
// Prompts for tests: records every question and answers from a script given in advance.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/Prompts.h"

namespace quillarde {

class ScriptedPrompts : public Prompts {
 public:
  enum class Kind { Message, Confirm, Information, Error, ApplicationError, InputBox, ChooseFolder, ChooseFile };
  struct Asked {
    Kind kind;
    std::string text;  // the message, the prompt, the instruction or the filter
    std::string caption;  // input box only
    std::string initial;  // input box only
  };

  void Message(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ApplicationError(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override;
  std::optional<std::string> ChooseFolder(const std::string& instruction) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;

  // Answers, used in order; a question with no scripted answer gets "yes" or "cancelled".
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<std::optional<std::string>> folderAnswers;
  std::deque<std::optional<std::string>> fileAnswers;

  std::vector<Asked> asked;

  // The text of the last question, or "" when none was asked.
  [[nodiscard]] std::string LastText() const;
};

}  // namespace quillarde
