#include "documents/Documents.h"

#include "common/Failure.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"
#include "values/ValueListHost.h"

namespace quillarde {

namespace {

bool IsScriptTab(DocumentTab tab) { return tab != DocumentTab::ValueList; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char* TabCaption(DocumentTab tab) {
  switch (tab) {
    case DocumentTab::FinalScript:
      return "Script final";
    case DocumentTab::BaseScript:
      return "Script de base";
    case DocumentTab::ValueList:
      break;
  }
  return "Liste de valeurs";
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

std::string_view FileExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::size_t boundary = name.find_last_of("\\/:");
  if (boundary != std::string_view::npos && boundary > dot) return {};
  return name.substr(dot);
}

bool HasExtension(std::string_view name, std::string_view extension) {
  const std::string_view own = FileExtension(name);
  if (own.size() != extension.size()) return false;
  for (std::size_t i = 0; i < own.size(); ++i)
    if (LowerAscii(own[i]) != LowerAscii(extension[i])) return false;
  return true;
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

FileDialogRequest SaveDialogRequest(DocumentTab tab, const DocumentDialogs& dialogs) {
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
  request.filter = IsScriptTab(tab) ? ScriptSaveFilter() : std::string(kTextFilter);
  request.entry = dialogs.save.entry;
  request.fileName = dialogs.save.fileName;
  request.defaultExtension = dialogs.saveDefaultExtension;
  return request;
}

std::string OverwriteQuestion(DocumentTab tab) {
  return FromUtf8("Vous allez écraser le texte qui apparaît dans l'onglet \"") + TabCaption(tab) +
         FromUtf8("\",\r\ndésirez-vous continuer ?");
}

void OpenIntoTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy, DocumentTab tab,
                 const std::string& fileName) {
  const bool hadLines = !window.TabIsEmpty(tab);
  const bool replace = !hadLines || prompts.Confirm(OverwriteQuestion(tab));
  std::size_t valueListLines = 0;
  if (replace) {
    if (tab == DocumentTab::ValueList && hadLines) window.EmptyUndoSnapshot();
    window.SetStatusText("Chargement en cours");
    BusyPointerGuard pointer(busy);
    std::string text;
    if (tab == DocumentTab::ValueList)
      text = ReadPlainFile(fileName);
    else if (HasExtension(fileName, ".bat"))
      text = ReadBatchFile(fileName);
    else if (HasExtension(fileName, ".wor"))
      text = StripHeaderLines(ReadPlainFile(fileName));
    else
      text = ReadPlainFile(fileName);
    if (tab == DocumentTab::ValueList) valueListLines = CountLines(text);
    window.SetTabText(tab, std::move(text));
  }
  if (tab != DocumentTab::ValueList || !replace)
    valueListLines = CountLines(window.TabText(DocumentTab::ValueList));
  window.SetStatusText(LineCountMessage(valueListLines));
}

void SaveFromTab(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab, const std::string& fileName,
                 int entry) {
  if (entry >= 1 && entry <= static_cast<int>(kScriptSaveEntries.size()))
    dialogs.saveDefaultExtension = std::string(kScriptSaveEntries[entry - 1].defaultExtension);

  const std::string text = window.TabText(tab);
  if (IsScriptTab(tab) && entry == kBatchEntry) {
    const std::vector<LossyCharacter> lossy = OemLossyCharacters(text);
    if (!lossy.empty() && !prompts.Confirm(OemLossQuestion(lossy))) return;
    BusyPointerGuard pointer(busy);
    WriteBatchFile(fileName, text);
  } else if (tab == DocumentTab::FinalScript && entry == kWorkspaceEntry) {
    BusyPointerGuard pointer(busy);
    WriteWorkspaceFile(fileName, text);
  } else {
    BusyPointerGuard pointer(busy);
    WritePlainFile(fileName, text);
  }
}

namespace {

// A name the dialog could only give with "?" in place of some characters names no file.
void RequireFittingName(const FileDialogAnswer& answer, const char* failure) {
  if (answer.nameFits) return;
  throw Failure(FromUtf8(failure) + FullPath(answer.fileName) +
                FromUtf8("\". Son nom contient des caractères que ce programme ne sait pas "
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
  RequireFittingName(*answer, "Impossible d'ouvrir le fichier \"");
  OpenIntoTab(window, prompts, busy, tab, answer->fileName);
}

void SaveCommand(DocumentWindow& window, Prompts& prompts, BusyPointer& busy,
                 DocumentDialogs& dialogs, DocumentTab tab) {
  const std::optional<FileDialogAnswer> answer =
      prompts.ChooseDocumentToSave(SaveDialogRequest(tab, dialogs));
  if (!answer) return;
  dialogs.save.entry = answer->entry;
  if (answer->nameFits) dialogs.save.fileName = answer->fileName;
  RequireFittingName(*answer, "Impossible de créer le fichier \"");
  SaveFromTab(window, prompts, busy, dialogs, tab, answer->fileName, answer->entry);
}

}  // namespace quillarde
