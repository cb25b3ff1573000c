#pragma once
// Whole files read and written in the three formats. Paths are Windows-1252 texts (the native
// name is their UTF-8 form); a failure is a Failure carrying the error box's message.

#include <string>
#include <string_view>

#include "documents/FileFormats.h"

namespace quillarde {

// The bytes of a file; "Impossible d'ouvrir le fichier \"%s\". %s" when it cannot be read.
[[nodiscard]] std::string ReadFileBytes(const std::string& path);

// Replaces (or creates) a file with `bytes` as a whole: they are written beside it and renamed
// over it, so a failure leaves any existing file exactly as it was; an existing file keeps its
// permissions. "Impossible de créer le fichier \"%s\". %s" when it fails.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

[[nodiscard]] std::string ReadPlainFile(const std::string& path);
[[nodiscard]] std::string ReadBatchFile(const std::string& path);
void WritePlainFile(const std::string& path, std::string_view text);
void WriteBatchFile(const std::string& path, std::string_view text);
void WriteWorkspaceFile(const std::string& path, std::string_view text);

// The two ways every command reads and writes a document: a script file in the format of its
// extension (ScriptFormatOf), and a text in the format its save entry gives.
[[nodiscard]] std::string ReadScriptFile(const std::string& path);
void WriteDocument(const std::string& path, std::string_view text, DocumentFormat format);

// The path as the error boxes name it: a relative one is taken from the current folder.
[[nodiscard]] std::string FullPath(const std::string& path);

// The system's description of an error number, in French where the system has it.
[[nodiscard]] std::string SystemErrorText(int error);

}  // namespace quillarde
