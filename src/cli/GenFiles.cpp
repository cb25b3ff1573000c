#include "cli/GenFiles.h"

#include <cerrno>

#include "cli/Console.h"
#include "cli/GenStreams.h"
#include "common/Failure.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

std::string ReadScript(const std::string& path, Console& console) {
  // Standard input has no name, so no extension: it is read as the plain format.
  if (path == kStandardStream) return PlainTextOf(console.ReadStandardInput());
  if (!IsStream(path)) return ReadScriptFile(path);
  // A named stream (/dev/stdin, <(...)) is read by the extension of its name, as a file is.
  std::string bytes = ReadStreamBytes(path);
  switch (ScriptFormatOf(path)) {
    case DocumentFormat::Batch: return BatchTextOf(std::move(bytes));
    case DocumentFormat::Workspace: return StripHeaderLines(PlainTextOf(std::move(bytes)));
    case DocumentFormat::Plain: break;
  }
  return PlainTextOf(std::move(bytes));
}

std::string ReadValueList(const std::string& path, Console& console) {
  if (path == kStandardStream) return PlainTextOf(console.ReadStandardInput());
  if (IsStream(path)) return PlainTextOf(ReadStreamBytes(path));
  return ReadPlainFile(path);
}

std::string LossyCharactersMessage(std::string_view text, OutputFormat format) {
  if (format != OutputFormat::Batch) return {};
  const auto lossy = OemLossyCharacters(text);
  if (lossy.empty()) return {};
  const bool one = lossy.size() == 1;
  std::string message = FromUtf8(
      one ? "Ce caractère n'existe pas dans la page de codes DOS (entre parenthèses, la première "
            "ligne où il apparaît) :"
          : "Ces caractères n'existent pas dans la page de codes DOS (entre parenthèses, la "
            "première ligne où chacun apparaît) :");
  for (const std::string& line : OemLossLines(lossy)) {
    message += kLineBreak;
    message += line;
  }
  message += kLineBreak;
  message += FromUtf8(one ? "Rien n'a été écrit ; --lossy l'écrit changé."
                          : "Rien n'a été écrit ; --lossy les écrit changés.");
  return message;
}

void WriteToStandardOutput(Console& console, std::string_view bytes) {
  if (!console.WriteStandardOutput(bytes)) {
    const int error = errno;
    throw Failure(FromUtf8("Impossible d'écrire sur la sortie standard. ") +
                  SystemErrorText(error));
  }
}

void WriteText(const std::string& path, std::string_view text, OutputFormat format,
               Console& console) {
  if (path == kStandardStream || IsStandardOutput(path)) {
    WriteToStandardOutput(console, DocumentBytesOf(text, format));
    return;
  }
  // A pipe or a terminal is written directly: there is no file to replace.
  if (IsStream(path)) {
    WriteStreamBytes(path, DocumentBytesOf(text, format));
    return;
  }
  WriteDocument(path, text, format);
}

}  // namespace quillarde
