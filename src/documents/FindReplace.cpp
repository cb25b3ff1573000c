#include "documents/FindReplace.h"

#include <algorithm>

#include "common/EditorBytes.h"
#include "common/Failure.h"

namespace quillarde {

namespace {

// The message of a text box that refuses an insertion beyond its longest length.
void RefuseTooLong() { throw Failure("Erreur d'insertion de ligne RichEdit"); }

// Positions outside count characters, positions inside bytes of the UTF-8 text.
std::size_t FindFrom(std::string_view text, std::string_view find, std::size_t fromCharacter) {
  return text.find(find, Utf8OffsetOf(text, fromCharacter));
}

std::size_t LineAtByte(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

FindResult NotFound(std::string_view find) {
  FindResult result;
  result.outcome = FindOutcome::NotFound;
  result.message = NotFoundMessage(find);
  return result;
}

}  // namespace

std::string NotFoundMessage(std::string_view find) {
  static const std::string before = "La chaîne \"";
  std::string message = before;
  message += find;
  message += "\" est introuvable.";
  return message;
}

std::size_t LineAt(std::string_view text, std::size_t position) {
  return LineAtByte(text, Utf8OffsetOf(text, position));
}

FindResult FindNextInText(std::string_view text, TextSelection selection, std::string_view find) {
  if (find.empty()) return {};
  const std::size_t at = FindFrom(text, find, selection.start + selection.length);
  if (at == std::string_view::npos) return NotFound(find);
  FindResult result;
  result.outcome = FindOutcome::Found;
  result.selection = {CharactersIn(text.substr(0, at)), CharactersIn(find)};
  result.firstLine = LineAtByte(text, at);
  return result;
}

FindResult ReplaceNextInText(std::string_view text, TextSelection selection,
                             std::string_view find, std::string_view replacement,
                             std::size_t maxLength) {
  if (find.empty()) return {};
  const std::size_t at = FindFrom(text, find, selection.start);
  if (at == std::string_view::npos) return NotFound(find);
  if (text.size() - find.size() + replacement.size() > maxLength) RefuseTooLong();
  FindResult result;
  result.outcome = FindOutcome::Found;
  result.text.reserve(text.size() - find.size() + replacement.size());
  result.text.append(text.substr(0, at));
  result.text.append(replacement);
  result.text.append(text.substr(at + find.size()));
  const std::size_t atCharacter = CharactersIn(text.substr(0, at));
  result.selection = {atCharacter + CharactersIn(replacement), 0};
  result.replaced = {atCharacter, CharactersIn(find)};
  result.firstLine = LineAtByte(result.text, at + replacement.size());
  return result;
}

ReplaceAllResult ReplaceAllInText(std::string_view text, std::string_view find,
                                  std::string_view replacement, std::size_t maxLength) {
  ReplaceAllResult result;
  result.caret = {CharactersIn(text), 0};
  if (find.empty()) return result;
  std::size_t at = text.find(find);
  if (at == std::string_view::npos) return result;

  std::string& out = result.text;
  // One pass; a longer replacement grows the buffer geometrically from a close first guess.
  out.reserve(replacement.size() <= find.size() ? text.size() : text.size() + text.size() / 4);
  std::size_t from = 0;
  do {
    out.append(text.data() + from, at - from);
    out.append(replacement);
    if (out.size() > maxLength) RefuseTooLong();
    ++result.replacements;
    from = at + find.size();
    at = text.find(find, from);
  } while (at != std::string_view::npos);
  out.append(text.data() + from, text.size() - from);
  if (out.size() > maxLength) RefuseTooLong();
  result.changed = true;
  result.caret = {CharactersIn(out), 0};
  return result;
}

}  // namespace quillarde
