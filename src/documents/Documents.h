#pragma once
// The open and save commands on the active tab's text: which format by tab, extension and
// file-type entry, the dialogs' titles, lists and memory, the confirmations and status texts.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/BusyPointer.h"
#include "common/Prompts.h"
#include "documents/FileFormats.h"

namespace quillarde {

enum class DocumentTab { FinalScript, BaseScript, ValueList };

// What the commands read from and write to in the main window.
class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;
  [[nodiscard]] virtual std::string TabText(DocumentTab tab) = 0;
  // True when the tab's text has no character (and so no line); a window answers it without
  // handing over a large text.
  [[nodiscard]] virtual bool TabIsEmpty(DocumentTab tab) { return TabText(tab).empty(); }
  // Replaces the tab's whole text as a command does (in one step) and puts the caret at its start.
  virtual void SetTabText(DocumentTab tab, std::string text) = 0;
  virtual void EmptyUndoSnapshot() = 0;
  // How the file last opened into the tab spelled its characters.
  virtual void SetTabEncoding(DocumentTab /*tab*/, TextEncoding /*encoding*/) {}
  [[nodiscard]] virtual TextEncoding TabEncoding(DocumentTab /*tab*/) {
    return TextEncoding::Windows1252;
  }
  virtual void SetStatusText(const std::string& text) = 0;
  // The tab's text now matches `fileName`, read or written in `format`: an open replaced it,
  // or a save wrote it.
  virtual void FileCaughtUp(DocumentTab /*tab*/, const std::string& /*fileName*/,
                            DocumentFormat /*format*/) {}
};

// One entry of the save list of the script tabs.
struct SaveEntry {
  std::string_view label;
  std::string_view pattern;
  std::string_view defaultExtension;  // after a save under this entry; "" for none
  DocumentFormat finalScript;         // how each script tab is written under this entry
  DocumentFormat baseScript;
};

inline constexpr std::array<SaveEntry, 7> kScriptSaveEntries = {{
    {"Fichier Batch (*.bat)", "*.bat", "bat", DocumentFormat::Batch, DocumentFormat::Batch},
    {"Fichier texte (*.txt)", "*.txt", "txt", DocumentFormat::Plain, DocumentFormat::Plain},
    // Our own: every character kept, for the files of other programs.
    {"Texte UTF-8 (*.txt)", "*.txt", "txt", DocumentFormat::Utf8, DocumentFormat::Utf8},
    {"Fichier Script WinHex (*.whs)", "*.whs", "whs", DocumentFormat::Plain,
     DocumentFormat::Plain},
    // The header lines belong to final scripts only.
    {"Workspace (*.wor)", "*.wor", "wor", DocumentFormat::Workspace, DocumentFormat::Plain},
    {"Tous les fichiers (*.*)", "*.*", "", DocumentFormat::Plain, DocumentFormat::Plain},
    {"Autocad Script (*.scr)", "*.scr", "scr", DocumentFormat::Plain, DocumentFormat::Plain},
}};

// The entry of each list that writes UTF-8.
inline constexpr int kScriptUtf8Entry = 3;
inline constexpr int kValueListUtf8Entry = 2;

// The format the tab's text is saved in under file-type entry `entry` (from 1); the value list
// is plain but under its UTF-8 entry, and any entry outside the list is plain.
[[nodiscard]] DocumentFormat SaveFormat(DocumentTab tab, int entry);

// The script tabs' list as one filter string, labels and patterns alternating.
[[nodiscard]] std::string ScriptSaveFilter();
inline constexpr std::string_view kTextFilter = "Fichier texte (*.txt)|*.txt";
inline constexpr std::string_view kValueListSaveFilter =
    "Fichier texte (*.txt)|*.txt|Texte UTF-8 (*.txt)|*.txt";
inline constexpr std::string_view kAnyFileFilter = "Tous les fichiers (*.*)|*.*";

// The remembered state of the two dialogs, for the length of a run.
struct DialogMemory {
  std::string fileName;  // the name last accepted
  int entry = 1;         // the file-type entry last chosen
};
struct DocumentDialogs {
  DialogMemory open;
  DialogMemory save;
  std::string saveDefaultExtension = "txt";
  // How the file last opened into each tab spelled its characters (the window's memory of it).
  std::array<TextEncoding, 3> encodings{};
};

// Title, list and memory handed to each dialog just before it opens.
[[nodiscard]] FileDialogRequest OpenDialogRequest(DocumentTab tab, const DocumentDialogs& dialogs);
// A tab read as UTF-8 is proposed the UTF-8 entry.
[[nodiscard]] FileDialogRequest SaveDialogRequest(DocumentTab tab, const DocumentDialogs& dialogs,
                                                  TextEncoding tabEncoding = TextEncoding::Windows1252);

// The confirmation asked before a text with at least one line is replaced by a file.
[[nodiscard]] std::string OverwriteQuestion(DocumentTab tab);

// Reads `fileName` into the tab's text (after its confirmation), empties the undo snapshot when
// a confirmed value list is replaced, and ends with the value list's line count as status text.
void OpenIntoTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
                 const std::string& fileName);

// Writes the tab's text under `fileName` in the format of the tab and of file-type entry
// `entry`, and sets the save dialog's default extension from the entry. A save in a code page
// that would change characters asks first; only "&Oui" writes.
void SaveFromTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab, const std::string& fileName, int entry);

// "Enregistrer": writes the tab's text again to the file it came from or went to, in `format`,
// with the same question as SaveFromTab before a save that would change characters.
void SaveAgain(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
               const std::string& fileName, DocumentFormat format);

// The whole commands: the dialog with its request, the memory of what was accepted, then the
// opening or the saving. A cancelled dialog changes nothing.
void OpenCommand(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab);
void SaveCommand(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab);

// Opens a file the user named without the open dialog (dropped on the tab's box) as the open
// command does once its dialog has answered; the dialog's memory stays as it was.
void OpenNamedFile(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
                   const FileDialogAnswer& named);

}  // namespace quillarde
