#pragma once
// What "Générer un script final" would write for each value, worked out before it runs: the
// value as each occurrence writes it, what may go wrong with it, and the totals. The window's
// preview pane and quillarde-gen --dry-run both show this, so they agree on every row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/FileFormats.h"
#include "generation/CopyOptions.h"
#include "generation/GenerationEngine.h"

namespace quillarde {

// The encoding the final script will be saved in: the entry it was last saved under, or the
// DOS code page when the protection is for a batch file.
enum class PreviewEncoding { Windows1252, DosCodePage, Utf8 };

// The encoding of a save format, or the DOS code page whatever the format under batch protection.
[[nodiscard]] PreviewEncoding PreviewEncodingOf(DocumentFormat format, ValueProtection protection);

struct ValuePreviewRequest {
  GenerationRequest generation;  // its protection and derivedForms included
  PreviewEncoding encoding = PreviewEncoding::Windows1252;
  // The final script's line ends will be CR LF, as every save format writes them: for sh the
  // CR is then part of the last word of each line.
  bool crLfLineEnds = true;
};

// What a value may do to the script; a row holds any number of them.
enum class ValueFlag : std::uint8_t {
  Empty,        // the value is empty: the placeholder disappears
  Duplicate,    // the same value as an earlier row, letter case ignored as the search ignores it
  Lost,         // a character the saved file will not keep (the code page lacks it, or U+FFFD)
  Special,      // a character special to the protection's interpreter, which protection handles
  Unsafe,       // protection cannot make it safe: a character (then written as is) or where it stands
  Spaces,       // leading or trailing spaces
  LeadingDash,  // starts with "-": a command may take it for an option, whatever the quoting
  Changed,      // protection writes it differently (see PreviewRow::written)
};
inline constexpr std::size_t kValueFlagCount = 8;

struct PreviewRow {
  std::size_t number = 0;  // from 1, in generation order
  std::string value;       // the collected value
  // The value as the occurrences write it: one entry per different written form, in the order
  // of the base script (outside and inside quotes may differ); the value itself without
  // protection.
  std::vector<std::string> written;
  std::uint32_t flags = 0;        // bit (1 << ValueFlag)
  std::size_t duplicateOf = 0;    // Duplicate: the first row with this value
  std::string lostCharacters;     // Lost: each character once, in order of appearance
  std::string specialCharacters;  // Special: likewise
  std::string unsafeCharacters;   // Unsafe: likewise
  // Unsafe for sh from where the value stands, whatever its characters:
  std::optional<std::string> endsHereDocument;  // a body line of the copy becomes this delimiter
  bool losesLeadingTabs = false;                // <<- drops the tabs it starts a body line with
  bool crBeforeLineEnd = false;                 // sh reads the CR of a CR LF line end with it

  [[nodiscard]] bool Has(ValueFlag flag) const {
    return (flags >> static_cast<unsigned>(flag)) & 1U;
  }
};

// An occurrence of the placeholder inside a longer word (a letter or digit right before or
// after it): "NOMREP" in "NOMREPS".
struct PlaceholderInWord {
  std::size_t line = 0;  // from 1
  std::string text;      // that line of the base script
};

struct PreviewSummary {
  ValueProtection protection = ValueProtection::None;
  PreviewEncoding encoding = PreviewEncoding::Windows1252;
  std::size_t copies = 0;
  std::size_t finalLines = 0;   // lines of the final script after the run (append included)
  std::size_t occurrences = 0;  // of the placeholder in the base script
  std::array<std::size_t, kValueFlagCount> flagCounts{};  // rows carrying each flag
  std::vector<PlaceholderInWord> inWord;                   // every line where it happens
};

struct ValuePreview {
  // The message of the generation check that would stop the run; rows and summary are then
  // empty.
  std::optional<std::string> checkMessage;
  std::vector<PreviewRow> rows;
  PreviewSummary summary;
};

// From the values a run would use, in the order of their copies (sorted already where the run
// sorts). Runs no check.
[[nodiscard]] ValuePreview PreviewValues(const ValuePreviewRequest& request,
                                         const std::vector<std::string>& values);

// The whole road of a run: the checks, then the values gathered and sorted as the run gathers
// them (folder mode through `folderValues`), then PreviewValues.
[[nodiscard]] ValuePreview PreviewGeneration(const ValuePreviewRequest& request,
                                             FileSystem& fileSystem, ValueSource& folderValues);

// The same rows handed to `onRow` one at a time and not kept (the row given is made again for
// the next value), for a table written as it is made; the preview returned has no rows.
[[nodiscard]] PreviewSummary PreviewValueRows(const ValuePreviewRequest& request,
                                              const std::vector<std::string>& values,
                                              const std::function<void(const PreviewRow&)>& onRow);
[[nodiscard]] ValuePreview PreviewGenerationRows(const ValuePreviewRequest& request,
                                                 FileSystem& fileSystem, ValueSource& folderValues,
                                                 const std::function<void(const PreviewRow&)>& onRow);
// The same for a list-mode request whose value list is `valueList`, held elsewhere and not
// copied (the request's own is not read): its lines are taken where they stand.
[[nodiscard]] ValuePreview PreviewListRows(const ValuePreviewRequest& request,
                                           std::string_view valueList, FileSystem& fileSystem,
                                           const std::function<void(const PreviewRow&)>& onRow);

// The copy a row's value gives: the base script with it put in, protected, forms derived.
[[nodiscard]] std::string PreviewCopy(const ValuePreviewRequest& request, const PreviewRow& row);

// Texts, French, as the program's texts are.
[[nodiscard]] std::string ProtectionName(ValueProtection protection);  // "pour un fichier batch (cmd)"
[[nodiscard]] std::string EncodingName(PreviewEncoding encoding);      // "page de codes DOS 850"
[[nodiscard]] std::string ValueFlagName(ValueFlag flag);               // short: "vide", "doublon"
// One text per flag of the row, in ValueFlag order ("doublon de la valeur 3").
[[nodiscard]] std::vector<std::string> RowFlagTexts(const PreviewRow& row);
// The line above the table: copies, lines, occurrences, protection, rows per flag.
[[nodiscard]] std::string PreviewSummaryText(const PreviewSummary& summary);
// The placeholder-in-a-word finding, once, with its (first) line; empty when there is none.
[[nodiscard]] std::string PlaceholderInWordText(const PreviewSummary& summary,
                                                const std::string& placeholder);

// quillarde-gen --dry-run's table: a header line, then one line per row, tab-separated: number,
// value, written forms (joined by " | "), flag texts (joined by " ; "). A tab, line feed or
// carriage return inside a field is written \t, \n, \r. LF breaks.
[[nodiscard]] std::string PreviewTable(const ValuePreview& preview);
// The same table a line at a time, for writing it as it is made: the header, then each row.
[[nodiscard]] std::string PreviewTableHeader();
void AppendPreviewTableRow(std::string& table, const PreviewRow& row);

}  // namespace quillarde
