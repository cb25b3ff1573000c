#include "cli/GenFiles.h"

#include <algorithm>
#include <cerrno>

#include "cli/Console.h"
#include "cli/GenStreams.h"
#include "common/Failure.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"

namespace quillarde {

std::string ReadScript(const std::string& path, Console& console,
                       std::optional<TextEncoding> encoding) {
  // Standard input has no name, so no extension: it is read as the plain format. A named
  // stream (/dev/stdin, <(...)) is read by the extension of its name, as a file is.
  if (path == kStandardStream)
    return ScriptTextOf(console.ReadStandardInput(), DocumentFormat::Plain, encoding);
  return ScriptTextOf(IsStream(path) ? ReadStreamBytes(path) : ReadFileBytes(path),
                      ScriptFormatOf(path), encoding);
}

std::string ReadValueList(const std::string& path, Console& console,
                          std::optional<TextEncoding> encoding) {
  std::string bytes = path == kStandardStream ? console.ReadStandardInput()
                      : IsStream(path)        ? ReadStreamBytes(path)
                                              : ReadFileBytes(path);
  return ScriptTextOf(std::move(bytes), DocumentFormat::Plain, encoding);
}

ValueListText ReadValueListText(const std::string& path, Console& console,
                                std::optional<TextEncoding> encoding) {
  ValueListText list;
  if (path == kStandardStream || IsStream(path)) {
    list.text_ = ReadValueList(path, console, encoding);
    return list;
  }
  list.bytes_ = ReadFileBuffer(path);
  list.asRead_ = PlainTextIsItsBytes(list.bytes_.View(), encoding);
  if (!list.asRead_) {
    list.text_ = ScriptTextOf(std::string(list.bytes_.View()), DocumentFormat::Plain, encoding);
    list.bytes_ = {};
  }
  return list;
}

std::string LossyCharactersMessage(std::string_view text, OutputFormat format) {
  return LossyCharactersMessage(LossyCharactersOf(text, format), format);
}

std::string LossyCharactersMessage(const std::vector<LossyCharacter>& lossy, OutputFormat format) {
  if (lossy.empty()) return {};
  const bool one = lossy.size() == 1;
  const std::string codePage = format == OutputFormat::Batch ? "DOS" : "Windows-1252";
  std::string message =
      one ? "Ce caractère n'existe pas dans la page de codes " + codePage +
                " (entre parenthèses, la première ligne où il apparaît) :"
          : "Ces caractères n'existent pas dans la page de codes " + codePage +
                " (entre parenthèses, la première ligne où chacun apparaît) :";
  for (const std::string& line : LossLines(lossy)) {
    message += kLineBreak;
    message += line;
  }
  message += kLineBreak;
  message += one ? "Rien n'a été écrit ; --lossy l'écrit changé" : "Rien n'a été écrit ; --lossy les écrit changés";
  if (format != OutputFormat::Batch) message += one ? ", --format utf8 l'écrit tel quel" : ", --format utf8 les écrit tous";
  message += ".";
  return message;
}

void WriteToStandardOutput(Console& console, std::string_view bytes) {
  if (!console.WriteStandardOutput(bytes)) {
    const int error = errno;
    throw Failure(std::string("Impossible d'écrire sur la sortie standard. ") +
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

std::string WithLfLineEnds(std::string_view text) {
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t cr = text.find("\r\n", at);
    const std::size_t end = cr == std::string_view::npos ? text.size() : cr;
    lf.append(text, at, end - at);
    if (cr == std::string_view::npos) break;
    lf += '\n';
    at = cr + 2;
  }
  return lf;
}

StreamedOutput::StreamedOutput(std::string path, OutputFormat format, Console& console)
    : path_(std::move(path)), format_(format), console_(console) {}

StreamedOutput::~StreamedOutput() = default;

void StreamedOutput::Open() {
  if (opened_) return;
  opened_ = true;
  toConsole_ = path_ == kStandardStream || IsStandardOutput(path_);
  if (!toConsole_ && IsStream(path_))
    streamWriter_ = std::make_unique<StreamWriter>(path_);
  else if (!toConsole_)
    writer_ = std::make_unique<SafeWriter>(path_);
  if (format_ == OutputFormat::Workspace) Put(WorkspaceBytesOf({}));
}

void StreamedOutput::Put(std::string_view bytes) {
  if (toConsole_)
    WriteToStandardOutput(console_, bytes);
  else if (streamWriter_)
    streamWriter_->Append(bytes);
  else
    writer_->Append(bytes);
}

void StreamedOutput::Write(std::string_view text) {
  if (text.empty()) return;
  if (checkLoss_) {
    for (LossyCharacter found : LossyCharactersOf(text, format_)) {
      const bool known = std::any_of(lossy_.begin(), lossy_.end(), [&](const LossyCharacter& c) {
        return c.character == found.character;
      });
      if (known) continue;
      found.line += linesBefore_;
      lossy_.push_back(found);
    }
    for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
         at = text.find(kLineBreak, at + kLineBreak.size()))
      ++linesBefore_;
    if (!lossy_.empty() || lookOnly_) return;
  }
  Open();
  std::string lf;
  if (lf_) {
    // A CR LF split between two pieces is still one line break.
    std::string_view rest = text;
    if (pendingCr_) {
      pendingCr_ = false;
      lf += rest.front() == '\n' ? "" : "\r";
    }
    if (rest.back() == '\r') {
      pendingCr_ = true;
      rest.remove_suffix(1);
    }
    lf += WithLfLineEnds(rest);
  }
  const std::string_view written = lf_ ? std::string_view(lf) : text;
  if (format_ == OutputFormat::Utf8) {
    Put(written);
  } else {
    // The engine hands over whole copies: no piece ends inside a character.
    std::string bytes;
    if (format_ == OutputFormat::Batch)
      AppendOemBytes(bytes, written);
    else
      AppendWindows1252Bytes(bytes, written);
    Put(bytes);
  }
  tail_ = text.size() >= 2 ? std::string(text.substr(text.size() - 2)) : tail_ + std::string(text);
  if (tail_.size() > 2) tail_.erase(0, tail_.size() - 2);
}

void StreamedOutput::Finish() {
  Open();
  if (pendingCr_) Put("\r");
  if (format_ == OutputFormat::Batch && !tail_.empty() && !EndsWithLineBreak(tail_)) Put(kLineBreak);
  if (streamWriter_) streamWriter_->Close();
  if (writer_) writer_->Commit();
}

}  // namespace quillarde
