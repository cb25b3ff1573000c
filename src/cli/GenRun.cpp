#include "cli/GenRun.h"

#include <dirent.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/GenFiles.h"
#include "cli/GenStreams.h"
#include "common/BusyPointer.h"
#include "common/Failure.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"
#include "generation/FolderValues.h"
#include "generation/GenerationEngine.h"
#include "generation/HeadlessGenerationWindow.h"
#include "generation/ValuePreview.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "values/ValueListHost.h"

namespace quillarde {

namespace {

constexpr std::string_view kProgram = "quillarde-gen";

// The window's message boxes, told on standard error. A check's message or an error stops the
// run; an information (names shown with "?") comes after a run that went through.
class ConsolePrompts final : public Prompts {
 public:
  void Message(const std::string& text) override { Keep(text); }
  // Nothing is asked without a user; no run of this command reaches a question.
  bool Confirm(const std::string&) override { return true; }
  void Information(const std::string& text) override { notices.push_back(text); }
  void Error(const std::string& text) override { Keep(text); }
  void ApplicationError(const std::string& text) override { Keep(text); }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseFileToOpen(const std::string&) override { return std::nullopt; }
  std::optional<FileDialogAnswer> ChooseDocumentToOpen(const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<FileDialogAnswer> ChooseDocumentToSave(const FileDialogRequest&) override {
    return std::nullopt;
  }

  std::optional<std::string> message;
  std::vector<std::string> notices;

 private:
  void Keep(const std::string& text) {
    if (!message) message = text;
  }
};

// The value list of the list builder, without a window.
class HeadlessValueList final : public ValueListHost {
 public:
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& t) override { text = t; }
  void TakeValueListText(std::string t) override { text = std::move(t); }
  Lines& UndoSnapshot() override { return undo_; }
  void SetStatusText(const std::string& t) override { statusText = t; }

  std::string text;
  std::optional<std::string> statusText;

 private:
  Lines undo_;
};

// A message names paths as they were typed; bytes that are no UTF-8 show as U+FFFD, as names
// of the walks do.
std::string Shown(std::string_view text) { return ValidUtf8(TerminalText(text)); }

void Fail(Console& console, std::string_view text) {
  console.WriteStandardError(std::string(kProgram) + ": " + Shown(text) + "\n");
}

// The report of a run that went through: the status text, and the notices that values differ
// from names. --quiet leaves it all out; errors are told whatever it says.
void Report(Console& console, bool quiet, const std::optional<std::string>& status,
            const ConsolePrompts& prompts) {
  if (quiet) return;
  for (const auto& notice : prompts.notices) Fail(console, notice);
  if (status) console.WriteStandardError(Shown(*status) + "\n");
}

// The bytes of the folder, made whole: they name it on disk, whatever they are.
std::string AbsoluteFolder(const std::string& folder) {
  if (folder.empty() || folder.front() == PathStyle::Native().separator) return folder;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return folder;
  return absolute.lexically_normal().string();
}

// A folder that is there but cannot be read lists nothing. The window shows the 0 copies it
// makes; a command would replace its output by an empty script and end with success.
std::optional<std::string> UnreadableFolder(const std::string& folder) {
  if (DIR* listing = opendir(folder.c_str())) {
    closedir(listing);
    return std::nullopt;
  }
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) return std::nullopt;  // the checks say so
  return "Impossible de lire le dossier \"" + ValidUtf8(FullPath(folder)) + "\". " + SystemErrorText(error);
}

// The folder text less one trailing separator, as the scanner joins names to it.
std::string_view WithoutTrailingSeparator(std::string_view folder) {
  if (folder.size() > 1 && folder.back() == PathStyle::Native().separator)
    folder.remove_suffix(1);
  return folder;
}

// With a filter, a file directly in the parent folder gives the parent's own name, the last
// name of its text: "." or ".." would name no folder, so such a text is made whole first.
std::string FolderForValues(const std::string& folder) {
  const std::string_view text = WithoutTrailingSeparator(folder);
  const std::string_view last = text.substr(text.rfind(PathStyle::Native().separator) + 1);
  return last == "." || last == ".." ? AbsoluteFolder(folder) : folder;
}

// The entries of a walk of `absolute`, with the folder's text as typed in its place (one
// trailing separator dropped, as the scanner drops it); entries of another form stay.
std::string AsTyped(std::string list, const std::string& absolute, const std::string& typed) {
  const std::string from = std::string(WithoutTrailingSeparator(absolute));
  const std::string to = std::string(WithoutTrailingSeparator(typed));
  if (from == to || from == std::string(1, PathStyle::Native().separator)) return list;
  std::string out;
  out.reserve(list.size());
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(kLineBreak, at);
    end = end == std::string::npos ? list.size() : end + std::string_view(kLineBreak).size();
    const std::string_view line = std::string_view(list).substr(at, end - at);
    if (line.starts_with(from) && line.size() > from.size() &&
        line[from.size()] == PathStyle::Native().separator)
      out.append(to).append(line.substr(from.size()));
    else
      out.append(line);
    at = end;
  }
  return out;
}

constexpr std::size_t kTablePiece = std::size_t{1} << 20;

// The preview of the run instead of the run: its table on standard output, its totals and
// the placeholder found inside a word on standard error. Nothing is written.
int DryRun(const GenRequest& r, GenerationRequest&& generation, const ValueListText* list,
           ValueSource& folderValues, Console& console) {
  ValuePreviewRequest preview{std::move(generation), PreviewEncodingOf(r.format, r.protection), !r.lf};
  const GenerationRequest& request = preview.generation;
  // The table is written a piece at a time as its rows are made. It has no CR to drop for the
  // terminal: its fields write theirs as \r.
  std::string table = PreviewTableHeader();
  const auto writeRow = [&](const PreviewRow& row) {
    AppendPreviewTableRow(table, row);
    if (table.size() >= kTablePiece) {
      WriteToStandardOutput(console, table);
      table.clear();
    }
  };
  const ValuePreview result =
      list != nullptr ? PreviewListRows(preview, list->Text(), NativeFileSystem(), writeRow)
                      : PreviewGenerationRows(preview, NativeFileSystem(), folderValues, writeRow);
  if (result.checkMessage) {
    Fail(console, *result.checkMessage);
    return kExitFailure;
  }
  WriteToStandardOutput(console, table);
  if (r.quiet) return kExitSuccess;
  const std::string inWord = PlaceholderInWordText(result.summary, request.placeholder);
  if (!inWord.empty()) Fail(console, inWord);
  const std::string notice = folderValues.Notice();
  if (!notice.empty()) Fail(console, notice);
  console.WriteStandardError(Shown(PreviewSummaryText(result.summary)) + "\n");
  return kExitSuccess;
}

int Generate(const GenRequest& r, Console& console) {
  GenerationRequest request;
  request.listMode = r.listFile.has_value();
  request.parentFolder = r.folder.value_or("");
  request.filterOption = r.filter.has_value();
  request.filterFileName = r.filter.value_or("");
  request.placeholder = r.placeholder.value_or("");
  request.baseScript = ReadScript(r.baseFile, console, r.encoding);
  // A dry run looks at the list where it was read; a run takes its text into the request.
  std::optional<ValueListText> list;
  if (r.listFile && r.dryRun)
    list = ReadValueListText(*r.listFile, console, r.encoding);
  else if (r.listFile)
    request.valueList = ReadValueList(*r.listFile, console, r.encoding);
  request.appendOption = r.appendFile.has_value();
  if (r.appendFile) request.finalScript = ReadScript(*r.appendFile, console, r.encoding);
  request.sortAtRun = r.sort;
  request.protection = r.protection;
  request.derivedForms = r.derived;

  // The main window's folder values, set as its parameter controls set them.
  FolderValues folderValues;
  folderValues.SetParentFolder(FolderForValues(request.parentFolder));
  folderValues.SetFilterOption(request.filterOption);
  if (request.filterOption) folderValues.SetFilterFileName(request.filterFileName);

  if (!request.listMode && !CheckGenerationRequest(request, NativeFileSystem()))
    if (const auto unreadable = UnreadableFolder(request.parentFolder)) {
      Fail(console, *unreadable);
      return kExitFailure;
    }
  if (r.dryRun)
    return DryRun(r, std::move(request), list ? &*list : nullptr, folderValues, console);

  HeadlessGenerationWindow window(std::move(request));
  // The copies are written as they are made. A code-page text going to a file is looked at
  // copy by copy for characters the code page lacks, and the file is left as it was when one
  // turns up ("Rien n'a été écrit"); what goes to a stream cannot be taken back, so such a
  // text is looked at whole first.
  const bool toStandardOutput = r.outputFile == kStandardStream || IsStandardOutput(r.outputFile);
  const bool toFile = !toStandardOutput && !IsStream(r.outputFile);
  bool checked = r.format != OutputFormat::Utf8 && !r.lossy;
  // A regular file on standard output (">", ">>") can be cut back to what it held: it is
  // written as a file is.
  const std::optional<std::uint64_t> outputEnd =
      checked && toStandardOutput ? console.StandardOutputFileEnd() : std::nullopt;
  // A pipe, a terminal or a file written in its middle cannot be taken back. From a value list,
  // whose values stay as they were read, a first run looks at every copy and writes nothing;
  // the copies are then written as they are made. A folder is scanned again at each run: its
  // text is looked at whole first.
  if (checked && !toFile && !outputEnd && window.request.listMode) {
    StreamedOutput look(r.outputFile, r.format, console);
    look.LookOnly();
    window.stream = &look;
    ConsolePrompts first;
    GenerateFinalScript(window, first, folderValues, NativeFileSystem());
    window.stream = nullptr;
    if (first.message) {
      Fail(console, *first.message);
      return kExitFailure;
    }
    if (!look.LossyCharacters().empty()) {
      Fail(console, LossyCharactersMessage(look.LossyCharacters(), r.format));
      return kExitFailure;
    }
    checked = false;
  }
  const bool streamed = !checked || toFile || outputEnd;
  StreamedOutput output(r.outputFile, r.format, console);
  if (checked && streamed) output.RefuseLossyCharacters();
  if (r.lf) output.WriteLfLineEnds();
  if (streamed) window.stream = &output;
  ConsolePrompts prompts;
  GenerateFinalScript(window, prompts, folderValues, NativeFileSystem());
  if (prompts.message) {
    Fail(console, *prompts.message);
    return kExitFailure;
  }
  if (!output.LossyCharacters().empty()) {
    if (outputEnd && !console.CutStandardOutput(*outputEnd)) {
      const int error = errno;
      throw Failure(std::string("Impossible d'écrire sur la sortie standard. ") +
                    SystemErrorText(error));
    }
    Fail(console, LossyCharactersMessage(output.LossyCharacters(), r.format));
    return kExitFailure;
  }

  if (!streamed) {
    const std::string lossy = LossyCharactersMessage(window.finalScript, r.format);
    if (!lossy.empty()) {
      Fail(console, lossy);
      return kExitFailure;
    }
  }

  if (streamed)
    output.Finish();
  else
    WriteText(r.outputFile, r.lf ? WithLfLineEnds(window.finalScript) : window.finalScript, r.format, console);
  Report(console, r.quiet, window.statusText, prompts);
  return kExitSuccess;
}


int List(const ListRequest& r, Console& console) {
  HeadlessValueList valueList;
  ConsolePrompts prompts;
  NoListExtractionView view;
  NoBusyPointer pointer;
  ListExtraction extraction(valueList, prompts, view, pointer);
  ListExtractionSettings settings = r.settings;
  // The entries are built from the folder's text as typed. The folder filter still judges the
  // whole path, as the dialog's, whose folder comes whole from its browser: "*" then keeps the
  // files directly in a folder typed "D", and the names above it count as they do there.
  settings.folder = AbsoluteFolder(r.settings.folder);
  if (const auto unreadable = UnreadableFolder(settings.folder)) {
    Fail(console, *unreadable);
    return kExitFailure;
  }
  extraction.Run(settings);
  if (prompts.message) {
    Fail(console, *prompts.message);
    return kExitFailure;
  }
  // The walk reports texts: the folder's bytes that are no UTF-8 show there as U+FFFD.
  const std::string list =
      AsTyped(std::move(valueList.text), ValidUtf8(settings.folder), ValidUtf8(r.settings.folder));
  // A name Windows-1252 cannot spell would become "?", a wildcard in the script it feeds.
  if (!r.lossy) {
    const std::string lossy = LossyCharactersMessage(list, r.format);
    if (!lossy.empty()) {
      Fail(console, lossy);
      return kExitFailure;
    }
  }
  WriteText(r.outputFile, list, r.format, console);
  Report(console, r.quiet, valueList.statusText, prompts);
  return kExitSuccess;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

int RunGenCommand(const GenCommand& command, Console& console, std::string_view version) {
  try {
    switch (command.kind) {
      case GenCommand::Kind::Help:
        WriteToStandardOutput(console, GenHelpText());
        return kExitSuccess;
      case GenCommand::Kind::Version:
        WriteToStandardOutput(console, GenVersionText(version));
        return kExitSuccess;
      case GenCommand::Kind::BadUsage:
        console.WriteStandardError(std::string(kProgram) + ": " + command.usageError + "\n" +
                                   "Essayez « " + std::string(kProgram) +
                                   " --help » pour plus d'informations.\n");
        return kExitBadUsage;
      case GenCommand::Kind::List:
        return List(command.list, console);
      case GenCommand::Kind::Generate:
        return Generate(command.generate, console);
    }
  } catch (const std::bad_alloc&) {
    Fail(console, std::string("Mémoire insuffisante"));
  } catch (const std::exception& failure) {
    Fail(console, failure.what());
  }
  return kExitFailure;
}

}  // namespace quillarde
