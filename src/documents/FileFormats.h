#pragma once
// The file formats as bytes: plain text in Windows-1252 or UTF-8, batch files in the DOS code
// page, and workspace files with their header lines; texts are UTF-8 with CR LF breaks. No
// file access here (see DocumentFiles.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// How a text goes into a file and comes back: plain (Windows-1252), batch (DOS code page),
// workspace (Windows-1252 after its header lines), plain UTF-8, or plain UTF-8 after a
// byte-order mark (a file of another program that had one gets it back).
enum class DocumentFormat { Plain, Batch, Workspace, Utf8, Utf8Marked };

// The three header lines a workspace file starts with, each followed by CR LF.
inline constexpr std::string_view kWorkspaceHeader =
    "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n";

// The UTF-8 byte-order mark, as a file's first bytes.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How the bytes of a plain or workspace file spell their characters.
enum class TextEncoding { Windows1252, Utf8 };

// A file is UTF-8 when it starts with the UTF-8 byte-order mark, or when its bytes are valid
// UTF-8 holding at least one multi-byte sequence (a Windows-1252 text with accents practically
// never is); else Windows-1252, as every file of the program's own making is.
[[nodiscard]] TextEncoding PlainEncodingOf(std::string_view bytes);

// Plain reading: every character taken unchanged (NUL bytes included), in the encoding
// PlainEncodingOf finds (a byte-order mark is no character of the text; a byte of a UTF-8 file
// that is not UTF-8 reads as U+FFFD); CR LF, a lone CR and a lone LF each become one CR LF. Pass
// the bytes by move: a UTF-8 or ASCII file with CR LF breaks only is kept as is.
[[nodiscard]] std::string PlainTextOf(std::string bytes);
[[nodiscard]] std::string PlainTextOf(std::string bytes, TextEncoding encoding);
// Whether plain reading (ScriptTextOf's, in `forced` or as found) gives the bytes themselves:
// no byte-order mark, CR LF breaks only, and ASCII or (unless Windows-1252 is forced) UTF-8.
[[nodiscard]] bool PlainTextIsItsBytes(std::string_view bytes, std::optional<TextEncoding> forced);

// Batch reading: the lines (split as plain reading splits them) converted from the DOS code
// page, each followed by CR LF; a final break in the file makes no extra line.
[[nodiscard]] std::string BatchTextOf(std::string bytes);

// A script file's text from its bytes, by the format of its name: batch from the DOS code page,
// plain and workspace in `forced` when given, else as PlainEncodingOf finds (`found`, when given,
// says which; a batch file is Windows-1252's family).
[[nodiscard]] std::string ScriptTextOf(std::string bytes, DocumentFormat format,
                                       std::optional<TextEncoding> forced = std::nullopt,
                                       TextEncoding* found = nullptr);

// The text without its leading lines that begin with "!".
[[nodiscard]] std::string StripHeaderLines(std::string text);

// Batch writing: each line converted to the DOS code page and followed by CR LF.
[[nodiscard]] std::string BatchBytesOf(std::string_view text);
// The same, appended to `out`; `text` may be any piece of a text (lines are not split).
void AppendOemBytes(std::string& out, std::string_view text);

// Plain writing in Windows-1252 ('?' for a character it lacks; see Windows1252LossyCharacters).
[[nodiscard]] std::string Windows1252BytesOf(std::string_view text);
// The same, appended to `out`; `text` may be any piece of a text that ends at a character.
void AppendWindows1252Bytes(std::string& out, std::string_view text);

// Workspace writing: the header lines, then the text as plain writing in Windows-1252 gives it.
[[nodiscard]] std::string WorkspaceBytesOf(std::string_view text);

// What UTF-8 writing puts before a text: a byte-order mark when the text itself starts with
// U+FEFF, since reading takes one mark off; nothing otherwise.
[[nodiscard]] std::string_view Utf8MarkFor(std::string_view text);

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

// The two line conversions between Windows-1252 and DOS code page bytes; lines of any length
// are converted, every byte (CR and LF too) through its table.
[[nodiscard]] std::string OemToWindowsLine(std::string_view line);
[[nodiscard]] std::string WindowsToOemLine(std::string_view line);

// A character of a text that a code page does not give back unchanged.
struct LossyCharacter {
  char32_t character = 0;
  char32_t becomes = 0;   // what the file holds in its place, read back
  std::size_t line = 0;   // the first line that holds it, counted from 1
};

// The characters that batch writing would change, in the order of their first appearance.
[[nodiscard]] std::vector<LossyCharacter> OemLossyCharacters(std::string_view text);
// The characters that writing in Windows-1252 would change, the same way.
[[nodiscard]] std::vector<LossyCharacter> Windows1252LossyCharacters(std::string_view text);

// The lines naming such characters (what each becomes, its first line), the first few only and
// then how many more: short enough for a message box.
[[nodiscard]] std::vector<std::string> LossLines(const std::vector<LossyCharacter>& lossy);

// The confirmation asked before such a save: which characters change, and where first.
[[nodiscard]] std::string OemLossQuestion(const std::vector<LossyCharacter>& lossy);
[[nodiscard]] std::string Windows1252LossQuestion(const std::vector<LossyCharacter>& lossy);

// The characters writing in `format` would change (none for UTF-8), and the question about them.
[[nodiscard]] std::vector<LossyCharacter> LossyCharactersOf(std::string_view text, DocumentFormat format);
[[nodiscard]] std::string LossQuestionOf(const std::vector<LossyCharacter>& lossy, DocumentFormat format);

}  // namespace quillarde
