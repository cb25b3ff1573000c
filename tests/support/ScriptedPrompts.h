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
  enum class Kind { Message, Confirm, Information, Error, ApplicationError, InputBox, ChooseFolder, ChooseFile,
                    OpenDocument, SaveDocument, ReplaceFile };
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
  // Recorded as OpenDocument / SaveDocument with the title as text and the request in
  // `fileDialogs`. A save answer naming an existing file brings the dialog's own question
  // (ReplaceFile, the path as text), answered from `confirmAnswers`; "no" cancels the dialog.
  std::optional<FileDialogAnswer> ChooseDocumentToOpen(const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> ChooseDocumentToSave(const FileDialogRequest& request) override;

  // Answers, used in order; a question with no scripted answer gets "yes" or "cancelled".
  std::deque<bool> confirmAnswers;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<std::optional<std::string>> folderAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<std::optional<FileDialogAnswer>> openAnswers;
  std::deque<std::optional<FileDialogAnswer>> saveAnswers;
  std::vector<FileDialogRequest> fileDialogs;  // every open and save dialog's request, in order

  std::vector<Asked> asked;

  // The text of the last question, or "" when none was asked.
  [[nodiscard]] std::string LastText() const;
};

}  // namespace quillarde
