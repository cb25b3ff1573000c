#pragma once
// Values written so that the script's interpreter reads them back as they are: cmd for a batch
// file, sh for a shell script. Which quotes an occurrence stands in is read from its line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/CopyOptions.h"

namespace quillarde {

enum class QuoteContext : std::uint8_t {
  Outside,
  Double,
  Single,
  HereBody,         // sh: the body of a here-document whose delimiter is not quoted
  LiteralHereBody,  // sh: the body of one whose delimiter is quoted, taken as it is
  Comment,          // sh: after a # that starts a word; written as outside quotes
  // sh: inside old-style backquotes, a command of its own read after sh has taken a backslash
  // off each \\ \` \$; the backquotes stand outside quotes, or inside double quotes.
  BackquoteOutside,
  BackquoteDouble,
  BackquoteSingle,
  QuotedBackquoteOutside,
  QuotedBackquoteDouble,
  QuotedBackquoteSingle,
  Unread,  // sh: backquotes nested, or a comment inside them: quotes this reader does not follow
};
inline constexpr std::size_t kQuoteContextCount = 13;

// The quotes a context inside backquotes stands in within the backquotes' own command; any other
// context as it is.
[[nodiscard]] QuoteContext WithinBackquotes(QuoteContext context);

// A here-document of a shell script: its body ends at a line equal to `delimiter`, after that
// line's leading tabs are dropped when `stripTabs` (<<-), as they are from each body line.
struct HereDocument {
  std::string delimiter;
  bool stripTabs = false;
};

inline constexpr std::size_t kNoHereDocument = static_cast<std::size_t>(-1);

struct QuotePlaces {
  std::vector<QuoteContext> contexts;        // one per offset
  std::vector<std::size_t> hereDocumentOf;   // one per offset: index in hereDocuments or kNoHereDocument
  std::vector<HereDocument> hereDocuments;   // those that hold an offset, in text order
};

// The quotes each position of `offsets` (ascending) stands in, each read from the start of its
// line up to it by the interpreter's rules: for cmd a double quote opens and closes and ^ takes
// the next character outside quotes; for sh single and double quotes, a backslash that takes
// the next character outside single quotes, comments, and here-documents (<<, <<-, the
// delimiter quoted or not; their bodies follow the line that opens them). Lines are read one
// at a time: a quote left open does not carry over. Everything is Outside without protection.
[[nodiscard]] QuotePlaces QuotePlacesAt(std::string_view text, const std::vector<std::size_t>& offsets,
                                        ValueProtection protection);
[[nodiscard]] std::vector<QuoteContext> QuoteContextsAt(std::string_view text,
                                                        const std::vector<std::size_t>& offsets,
                                                        ValueProtection protection);

// Batch values that no escaping makes safe in every context: a double quote, "!" (delayed
// expansion), a line break. They are written as they are.
[[nodiscard]] bool BatchCannotProtect(std::string_view value);

// Whether no escaping makes `value` safe in `context`: batch values above; for sh a line break
// in a here-document's body (the delimiter could follow it) or in a comment (the next line is a
// command whatever the quotes), a double quote inside backquotes inside double quotes (shells
// read it differently), anything but letters, digits and _./:,+@=- where the quotes are Unread.
// Such a value is written as it is.
[[nodiscard]] bool CannotProtect(std::string_view value, ValueProtection protection, QuoteContext context);

// Appends `value` as the protection writes it in `context`.
void AppendProtected(std::string& out, std::string_view value, ValueProtection protection,
                     QuoteContext context);

// The characters of `value` special to the protection's interpreter in `context`, each once in
// order of appearance, appended to `out` unless already there. sh: the ASCII characters that
// make a value need quotes (outside), \ $ ` " (inside double quotes), ' (inside single quotes),
// \ $ ` and line breaks (a here-document's body), line breaks (a literal one).
void AppendSpecialCharacters(std::string& out, std::string_view value, ValueProtection protection,
                             QuoteContext context);

}  // namespace quillarde
