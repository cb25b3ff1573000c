#include "cli/GenFiles.h"

#include "cli/GenRun.h"
#include "common/Failure.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/Documents.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

std::string ReadScript(const std::string& path, Console& console) {
  // Standard input has no name, so no extension: it is read as the plain format.
  if (path == kStandardStream) return PlainTextOf(console.ReadStandardInput());
  if (HasExtension(path, ".bat")) return ReadBatchFile(path);
  std::string text = ReadPlainFile(path);
  if (HasExtension(path, ".wor")) text = StripHeaderLines(std::move(text));
  return text;
}

std::string ReadValueList(const std::string& path, Console& console) {
  if (path == kStandardStream) return PlainTextOf(console.ReadStandardInput());
  return ReadPlainFile(path);
}

std::string LossyCharactersMessage(std::string_view text, OutputFormat format) {
  if (format != OutputFormat::Batch) return {};
  const auto lossy = OemLossyCharacters(text);
  if (lossy.empty()) return {};
  // The save command's list of the characters, between its question's first and last lines.
  std::vector<std::string> lines = SplitLines(OemLossQuestion(lossy));
  std::string message = FromUtf8(
      "Ces caractères n'existent pas dans la page de code DOS (entre parenthèses, la première "
      "ligne où chacun apparaît) :");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    message += kLineBreak;
    message += lines[i];
  }
  message += kLineBreak;
  message += FromUtf8("Rien n'a été écrit ; --lossy les écrit changés.");
  return message;
}

void WriteText(const std::string& path, std::string_view text, OutputFormat format,
               Console& console) {
  if (path == kStandardStream) {
    const std::string bytes = format == OutputFormat::Batch       ? BatchBytesOf(text)
                              : format == OutputFormat::Workspace ? WorkspaceBytesOf(text)
                                                                  : std::string(text);
    if (!console.WriteStandardOutput(bytes))
      throw Failure(FromUtf8("Impossible d'écrire sur la sortie standard"));
    return;
  }
  switch (format) {
    case OutputFormat::Plain: WritePlainFile(path, text); break;
    case OutputFormat::Batch: WriteBatchFile(path, text); break;
    case OutputFormat::Workspace: WriteWorkspaceFile(path, text); break;
  }
}

}  // namespace quillarde
