#pragma once
// Find next, replace and replace all over one text, as the replace dialog's three commands do.
// Positions count characters (a CR LF line break as two). Matching keeps letter case, may fall
// inside longer words and only ever goes forward: nothing wraps round to the beginning.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/TextLines.h"

namespace quillarde {

// A selection of a text box: a start and a length (0 for a caret).
struct TextSelection {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// What a find next or a replace leaves to the text box.
enum class FindOutcome {
  Nothing,   // empty find text: nothing changes, nothing is said
  NotFound,  // no match up to the end: the information box, nothing else changes
  Found,
};

struct FindResult {
  FindOutcome outcome = FindOutcome::Nothing;
  std::string message;        // the information box's text when not found
  TextSelection selection;    // found: the match (find next) or the caret after it (replace)
  std::size_t firstLine = 0;  // found: the line that becomes the first visible one
  std::string text;           // replace: the whole new text
  TextSelection replaced;     // replace: the match that `text` replaced, in the old text
};

struct ReplaceAllResult {
  bool changed = false;       // false: no match, the text stays exactly as it was
  std::string text;           // the new text when changed
  std::size_t replacements = 0;
  TextSelection caret;        // at the end of the text, in either case
};

// "La chaîne \"<find>\" est introuvable."
[[nodiscard]] std::string NotFoundMessage(std::string_view find);

// The line (from 0) holding `position`.
[[nodiscard]] std::size_t LineAt(std::string_view text, std::size_t position);

// Selects the first match after the selection (at or after the caret when nothing is selected).
[[nodiscard]] FindResult FindNextInText(std::string_view text, TextSelection selection,
                                        std::string_view find);

// Replaces the first match at or after the selection's start, so a match just selected by find
// next is itself replaced; the caret ends right after the inserted text. A result longer than
// `maxLength` is refused with a Failure and nothing changes.
[[nodiscard]] FindResult ReplaceNextInText(std::string_view text, TextSelection selection,
                                           std::string_view find, std::string_view replacement,
                                           std::size_t maxLength = kMaxTextLength);

// Every match of the whole text, left to right, without overlap and without searching what was
// inserted. The text gains nothing but the replacements. A result longer than `maxLength` is
// refused with a Failure.
[[nodiscard]] ReplaceAllResult ReplaceAllInText(std::string_view text, std::string_view find,
                                                std::string_view replacement,
                                                std::size_t maxLength = kMaxTextLength);

}  // namespace quillarde
