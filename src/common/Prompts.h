#pragma once
// Everything that asks the user something or tells them something goes through this
// interface, so the logic never blocks a test. Texts are UTF-8 with CR LF breaks.

#include <optional>
#include <string>

namespace quillarde {

// What a file dialog of the open and save commands opens with.
struct FileDialogRequest {
  std::string title;
  std::string filter;            // "label|pattern|label|pattern..."
  int entry = 1;                 // the file-type entry shown first, counted from 1
  std::string fileName;          // the initial name
  std::string defaultExtension;  // given to a name typed without one ("" for none; save only)
};

// What the user accepted in such a dialog.
struct FileDialogAnswer {
  std::string fileName;   // the full path
  int entry = 1;          // the file-type entry chosen, counted from 1
  bool nameFits = true;   // false when the name cannot be held as a text
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  // Plain message box: the text, "OK", no icon, the application's title as caption.
  virtual void Message(const std::string& text) = 0;
  // Confirmation box ("&Oui" default, "&Non"); true only for "&Oui". Escape and the close box
  // answer "&Non" as well: a warning dismissed without a yes never lets its command go on.
  virtual bool Confirm(const std::string& text) = 0;
  // Information box: caption "Information", information icon, "OK".
  virtual void Information(const std::string& text) = 0;
  // Error box: caption "Erreur", error icon, "OK".
  virtual void Error(const std::string& text) = 0;
  // The application's error box for a failure no command caught: the application's title as
  // caption, error icon, "OK". `text` is shown as given (see ErrorBoxText).
  virtual void ApplicationError(const std::string& text) = 0;

  // Modal input box with "OK" (default) and "Annuler"; nothing when cancelled or closed.
  virtual std::optional<std::string> InputBox(const std::string& caption,
                                              const std::string& prompt,
                                              const std::string& initial) = 0;
  // Folder chooser with an instruction text; the chosen folder's path, or nothing.
  virtual std::optional<std::string> ChooseFolder(const std::string& instruction) = 0;
  // File-open chooser with a filter such as "Tous les fichiers (*.*)|*.*"; a path or nothing.
  virtual std::optional<std::string> ChooseFileToOpen(const std::string& filter) = 0;
  // The open and save dialogs of the texts; nothing when cancelled. The save dialog asks its
  // own confirmation before it accepts the name of an existing file.
  virtual std::optional<FileDialogAnswer> ChooseDocumentToOpen(const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogAnswer> ChooseDocumentToSave(const FileDialogRequest& request) = 0;
};

}  // namespace quillarde
