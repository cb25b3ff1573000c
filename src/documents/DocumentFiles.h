#pragma once
// Whole files read and written in the formats. Paths are texts, UTF-8 as the file system names
// them; a failure is a Failure carrying the error box's message.

#include <memory>
#include <string>
#include <string_view>

#include "common/SafeWrite.h"
#include "documents/FileFormats.h"

namespace quillarde {

// The bytes of a file; "Impossible d'ouvrir le fichier \"%s\". %s" when it cannot be read.
[[nodiscard]] std::string ReadFileBytes(const std::string& path);

// The same bytes in memory that is not cleared before they are read into it: for a large file
// read once and only looked at (a value list for a dry run).
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  [[nodiscard]] std::string_view View() const { return {data.get(), size}; }
};
[[nodiscard]] FileBytes ReadFileBuffer(const std::string& path);

// Nothing when `path` can be read as a file; else the failure reading it would give.
void RequireReadableFile(const std::string& path);

[[nodiscard]] std::string ReadPlainFile(const std::string& path);
[[nodiscard]] std::string ReadPlainFile(const std::string& path, TextEncoding& encoding);
[[nodiscard]] std::string ReadBatchFile(const std::string& path);
// Plain writing in Windows-1252; a character it lacks becomes "?" (see Windows1252LossyCharacters).
void WritePlainFile(const std::string& path, std::string_view text);
// Plain writing in UTF-8: the text's own bytes, after a byte-order mark when `marked` (or when
// the text starts with U+FEFF, which reading would otherwise take for one).
void WriteUtf8File(const std::string& path, std::string_view text, bool marked = false);
void WriteBatchFile(const std::string& path, std::string_view text);
void WriteWorkspaceFile(const std::string& path, std::string_view text);

// The two ways every command reads and writes a document: a script file in the format of its
// extension (ScriptFormatOf), and a text in the format its save entry gives.
[[nodiscard]] std::string ReadScriptFile(const std::string& path);
// The same, saying how the file spelled its characters (a batch file: Windows-1252, its code
// page's family).
[[nodiscard]] std::string ReadScriptFile(const std::string& path, TextEncoding& encoding);
void WriteDocument(const std::string& path, std::string_view text, DocumentFormat format);

}  // namespace quillarde
