#pragma once
// Positions in UTF-8 texts. A logic text and an editor's document are the same bytes (UTF-8,
// CR LF); a logic position is a count of characters, which UTF-8 gives by its lead bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillarde {

// Characters of a UTF-8 text.
[[nodiscard]] std::size_t CharactersIn(std::string_view utf8);
// UTF-16 units of a UTF-8 text (a character past U+FFFF takes two), as Qt counts them.
[[nodiscard]] std::size_t Utf16UnitsIn(std::string_view utf8);
// Byte offset of the character numbered `characters` (the size when the text holds fewer).
[[nodiscard]] std::size_t Utf8OffsetOf(std::string_view utf8, std::size_t characters);

}  // namespace quillarde
