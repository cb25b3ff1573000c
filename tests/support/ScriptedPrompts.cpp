#include "support/ScriptedPrompts.h"

#include <sys/stat.h>

#include "platform/CodePage.h"

namespace quillarde {

namespace {
template <class T>
T TakeOr(std::deque<T>& answers, T fallback) {
  if (answers.empty()) return fallback;
  T answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}
}  // namespace

void ScriptedPrompts::Message(const std::string& text) { asked.push_back({Kind::Message, text, {}, {}}); }

bool ScriptedPrompts::Confirm(const std::string& text) {
  asked.push_back({Kind::Confirm, text, {}, {}});
  return TakeOr(confirmAnswers, true);
}

void ScriptedPrompts::Information(const std::string& text) {
  asked.push_back({Kind::Information, text, {}, {}});
}

void ScriptedPrompts::Error(const std::string& text) { asked.push_back({Kind::Error, text, {}, {}}); }

void ScriptedPrompts::ApplicationError(const std::string& text) {
  asked.push_back({Kind::ApplicationError, text, {}, {}});
}

std::optional<std::string> ScriptedPrompts::InputBox(const std::string& caption,
                                                     const std::string& prompt,
                                                     const std::string& initial) {
  asked.push_back({Kind::InputBox, prompt, caption, initial});
  return TakeOr(inputAnswers, std::optional<std::string>{});
}

std::optional<std::string> ScriptedPrompts::ChooseFolder(const std::string& instruction) {
  asked.push_back({Kind::ChooseFolder, instruction, {}, {}});
  return TakeOr(folderAnswers, std::optional<std::string>{});
}

std::optional<std::string> ScriptedPrompts::ChooseFileToOpen(const std::string& filter) {
  asked.push_back({Kind::ChooseFile, filter, {}, {}});
  return TakeOr(fileAnswers, std::optional<std::string>{});
}

std::optional<FileDialogAnswer> ScriptedPrompts::ChooseDocumentToOpen(
    const FileDialogRequest& request) {
  asked.push_back({Kind::OpenDocument, request.title, {}, {}});
  fileDialogs.push_back(request);
  return TakeOr(openAnswers, std::optional<FileDialogAnswer>{});
}

std::optional<FileDialogAnswer> ScriptedPrompts::ChooseDocumentToSave(
    const FileDialogRequest& request) {
  asked.push_back({Kind::SaveDocument, request.title, {}, {}});
  fileDialogs.push_back(request);
  std::optional<FileDialogAnswer> answer = TakeOr(saveAnswers, std::optional<FileDialogAnswer>{});
  struct stat status {};
  if (answer && stat(answer->fileName.c_str(), &status) == 0) {
    asked.push_back({Kind::ReplaceFile, answer->fileName, {}, {}});
    if (!TakeOr(confirmAnswers, true)) return std::nullopt;
  }
  return answer;
}

std::string ScriptedPrompts::LastText() const { return asked.empty() ? std::string{} : asked.back().text; }

}  // namespace quillarde
