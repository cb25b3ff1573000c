#include "common/ScriptedPrompts.h"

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

std::string ScriptedPrompts::LastText() const { return asked.empty() ? std::string{} : asked.back().text; }

}  // namespace quillarde
