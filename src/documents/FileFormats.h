#pragma once
// The three file formats as bytes: plain Windows-1252, batch files in the DOS code page, and
// workspace files with their header lines. No file access here (see DocumentFiles.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// How a text goes into a file and comes back: plain, batch (DOS code page) or workspace.
enum class DocumentFormat { Plain, Batch, Workspace };

// The three header lines a workspace file starts with, each followed by CR LF.
inline constexpr std::string_view kWorkspaceHeader =
    "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n";

// Plain reading: every byte taken unchanged (NUL bytes included); CR LF, a lone CR and a lone
// LF each become one CR LF. Pass the bytes by move: a file with CR LF breaks only is kept as is.
[[nodiscard]] std::string PlainTextOf(std::string bytes);

// Batch reading: the lines (split as plain reading splits them) converted from the DOS code
// page, each followed by CR LF; a final break in the file makes no extra line.
[[nodiscard]] std::string BatchTextOf(std::string bytes);

// The text without its leading lines that begin with "!".
[[nodiscard]] std::string StripHeaderLines(std::string text);

// Batch writing: each line converted to the DOS code page and followed by CR LF.
[[nodiscard]] std::string BatchBytesOf(std::string_view text);
// The same, appended to `out`; `text` may be any piece of a text (lines are not split).
void AppendOemBytes(std::string& out, std::string_view text);

// Workspace writing: the header lines, then the text as plain writing gives it.
[[nodiscard]] std::string WorkspaceBytesOf(std::string_view text);

// A text's bytes in `format`, as writing gives them.
[[nodiscard]] std::string DocumentBytesOf(std::string_view text, DocumentFormat format);

// The extension of a file name, dot included: from its last "." when that comes after the last
// separator ("\", "/") and the last ":"; "" otherwise.
[[nodiscard]] std::string_view FileExtension(std::string_view name);
// True when `name`'s extension is `extension` (".bat"), letter case ignored.
[[nodiscard]] bool HasExtension(std::string_view name, std::string_view extension);
// The format a script file is read in, by its extension: ".bat" batch, ".wor" workspace, any
// other plain.
[[nodiscard]] DocumentFormat ScriptFormatOf(std::string_view fileName);

// The two line conversions; lines of any length are converted, every byte (CR and LF too)
// through its table.
[[nodiscard]] std::string OemToWindowsLine(std::string_view line);
[[nodiscard]] std::string WindowsToOemLine(std::string_view line);

// A character of a text that the DOS code page does not give back unchanged.
struct LossyCharacter {
  unsigned char character = 0;
  unsigned char becomes = 0;  // what the file holds in its place, read back in Windows-1252
  std::size_t line = 0;       // the first line that holds it, counted from 1
};

// The characters that batch writing would change, in the order of their first appearance.
[[nodiscard]] std::vector<LossyCharacter> OemLossyCharacters(std::string_view text);

// The lines naming such characters (what each becomes, its first line), the first few only and
// then how many more: short enough for a message box.
[[nodiscard]] std::vector<std::string> OemLossLines(const std::vector<LossyCharacter>& lossy);

// The confirmation asked before such a save: which characters change, and where first.
[[nodiscard]] std::string OemLossQuestion(const std::vector<LossyCharacter>& lossy);

}  // namespace quillarde
