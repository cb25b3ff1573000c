#pragma once
// The real modal boxes and choosers behind Prompts.

#include <QString>

#include "common/Prompts.h"

namespace quillarde {

class QtPrompts final : public Prompts {
 public:
  void Message(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  void ApplicationError(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override;
  std::optional<std::string> ChooseFolder(const std::string& instruction) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
  std::optional<FileDialogAnswer> ChooseDocumentToOpen(const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> ChooseDocumentToSave(const FileDialogRequest& request) override;
};

// "Tous les fichiers (*.*)|*.*" (label|patterns pairs) in Qt's form, the label kept whole and
// the patterns after it: "Tous les fichiers (*.*) (*)". "*.*" stands for every name, as it does
// on Windows. Shown with QFileDialog::HideNameFilterDetails, the entry reads as its label.
[[nodiscard]] QString QtFileFilter(const QString& filter);

}  // namespace quillarde
