#include "documents/Documents.h"

#include "common/Failure.h"
#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

bool IsScriptTab(DocumentTab tab) { return tab != DocumentTab::ValueList; }

std::string_view TabCaption(DocumentTab tab) {
  switch (tab) {
    case DocumentTab::FinalScript:
      return "Script final";
    case DocumentTab::BaseScript:
      return "Script de base";
    case DocumentTab::ValueList:
      break;
  }
  return kValueListCaption;
}

}  // namespace

std::string ScriptSaveFilter() {
  std::string filter;
  for (const SaveEntry& entry : kScriptSaveEntries) {
    if (!filter.empty()) filter += '|';
    filter += entry.label;
    filter += '|';
    filter += entry.pattern;
  }
  return filter;
}

DocumentFormat SaveFormat(DocumentTab tab, int entry) {
  if (!IsScriptTab(tab))
    return entry == kValueListUtf8Entry ? DocumentFormat::Utf8 : DocumentFormat::Plain;
  if (entry < 1 || entry > static_cast<int>(kScriptSaveEntries.size())) return DocumentFormat::Plain;
  const SaveEntry& chosen = kScriptSaveEntries[static_cast<std::size_t>(entry - 1)];
  return tab == DocumentTab::FinalScript ? chosen.finalScript : chosen.baseScript;
}

FileDialogRequest OpenDialogRequest(DocumentTab tab, const DocumentDialogs& dialogs) {
  FileDialogRequest request;
  switch (tab) {
    case DocumentTab::FinalScript:
      request.title = "Ouvrir un script final";
      break;
    case DocumentTab::BaseScript:
      request.title = "Ouvrir un script de base";
      break;
    case DocumentTab::ValueList:
      request.title = "Ouvrir une liste de valeurs";
      break;
  }
  request.filter = std::string(IsScriptTab(tab) ? kAnyFileFilter : kTextFilter);
  request.entry = dialogs.open.entry;
  request.fileName = dialogs.open.fileName;
  return request;
}

FileDialogRequest SaveDialogRequest(DocumentTab tab, const DocumentDialogs& dialogs,
                                    TextEncoding tabEncoding) {
  FileDialogRequest request;
  switch (tab) {
    case DocumentTab::FinalScript:
      request.title = "Enregistrer un script final";
      break;
    case DocumentTab::BaseScript:
      request.title = "Enregistrer un script de base";
      break;
    case DocumentTab::ValueList:
      request.title = "Enregistrer une liste de valeurs";
      break;
  }
  request.filter = IsScriptTab(tab) ? ScriptSaveFilter() : std::string(kValueListSaveFilter);
  request.entry = dialogs.save.entry;
  if (tabEncoding == TextEncoding::Utf8)
    request.entry = IsScriptTab(tab) ? kScriptUtf8Entry : kValueListUtf8Entry;
  request.fileName = dialogs.save.fileName;
  request.defaultExtension = dialogs.saveDefaultExtension;
  return request;
}

std::string OverwriteQuestion(DocumentTab tab) {
  return OverwriteTabQuestion(TabCaption(tab));
}

void OpenIntoTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
                 const std::string& fileName) {
  const bool hadLines = !window.TabIsEmpty(tab);
  const bool replace = !hadLines || prompts.Confirm(OverwriteQuestion(tab));
  std::size_t valueListLines = 0;
  bool utf8 = false;
  if (replace) {
    if (tab == DocumentTab::ValueList && hadLines) window.EmptyUndoSnapshot();
    window.SetStatusText("Chargement en cours");
    BusyPointerGuard pointer(busy);
    std::string bytes = ReadFileBytes(fileName);
    const bool marked = bytes.starts_with(kByteOrderMark);
    DocumentFormat format =
        tab == DocumentTab::ValueList ? DocumentFormat::Plain : ScriptFormatOf(fileName);
    TextEncoding encoding = TextEncoding::Windows1252;
    std::string text = ScriptTextOf(std::move(bytes), format, std::nullopt, &encoding);
    if (tab == DocumentTab::ValueList) valueListLines = CountLines(text);
    window.SetTabText(tab, std::move(text));
    window.SetTabEncoding(tab, encoding);
    utf8 = encoding == TextEncoding::Utf8;
    // What "Enregistrer" writes back: the extension's format, a UTF-8 plain file kept UTF-8,
    // with its byte-order mark when it had one.
    if (format == DocumentFormat::Plain && utf8)
      format = marked ? DocumentFormat::Utf8Marked : DocumentFormat::Utf8;
    window.FileCaughtUp(tab, fileName, format);
  }
  if (tab != DocumentTab::ValueList || !replace)
    valueListLines = CountLines(window.TabText(DocumentTab::ValueList));
  // A file of another program is told apart, so a save can keep its characters.
  window.SetStatusText(LineCountMessage(valueListLines) + (utf8 ? " (UTF-8)" : ""));
}

void SaveFromTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab, const std::string& fileName,
                 int entry) {
  if (entry >= 1 && entry <= static_cast<int>(kScriptSaveEntries.size()))
    dialogs.saveDefaultExtension = std::string(kScriptSaveEntries[entry - 1].defaultExtension);

  SaveAgain(window, prompts, busy, tab, fileName, SaveFormat(tab, entry));
}

void SaveAgain(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
               const std::string& fileName, DocumentFormat format) {
  const std::string text = window.TabText(tab);
  // A code page that lacks some of the text's characters: the user says whether to go on.
  const std::vector<LossyCharacter> lossy = LossyCharactersOf(text, format);
  if (!lossy.empty() && !prompts.Confirm(LossQuestionOf(lossy, format))) return;
  {
    BusyPointerGuard pointer(busy);
    WriteDocument(fileName, text, format);
  }
  window.FileCaughtUp(tab, fileName, format);
}

namespace {

// A name the dialog could only give with "?" in place of some characters names no file.
void RequireFittingName(const FileDialogAnswer& answer, const char* failure) {
  if (answer.nameFits) return;
  throw Failure(std::string(failure) + FullPath(answer.fileName) +
                std::string("\". Son nom contient des caractères que ce programme ne sait pas "
                         "représenter"));
}

}  // namespace

void OpenCommand(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab) {
  const std::optional<FileDialogAnswer> answer =
      prompts.ChooseDocumentToOpen(OpenDialogRequest(tab, dialogs));
  if (!answer) return;
  dialogs.open.entry = answer->entry;
  if (answer->nameFits) dialogs.open.fileName = answer->fileName;
  OpenNamedFile(window, prompts, busy, tab, *answer);
}

void OpenNamedFile(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
                   const FileDialogAnswer& named) {
  RequireFittingName(named, "Impossible d'ouvrir le fichier \"");
  OpenIntoTab(window, prompts, busy, tab, named.fileName);
}

void SaveCommand(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab) {
  const std::optional<FileDialogAnswer> answer =
      prompts.ChooseDocumentToSave(SaveDialogRequest(tab, dialogs, window.TabEncoding(tab)));
  if (!answer) return;
  dialogs.save.entry = answer->entry;
  if (answer->nameFits) dialogs.save.fileName = answer->fileName;
  RequireFittingName(*answer, "Impossible de créer le fichier \"");
  SaveFromTab(window, prompts, busy, dialogs, tab, answer->fileName, answer->entry);
}

}  // namespace quillarde
