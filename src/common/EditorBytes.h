#pragma once
// The bytes that cross between a logic text (Windows-1252, CR LF) and an editor's document
// (UTF-8, the same line breaks). One Windows-1252 byte is one character of the document, so
// a logic position is a count of characters, which UTF-8 gives by its lead bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace quillarde {

// Bytes of the UTF-8 form of a Windows-1252 text.
[[nodiscard]] std::size_t Utf8SizeOf(std::string_view text);
// Writes the UTF-8 form of `text` at `out` (room for Utf8SizeOf(text) bytes); returns its end.
char* WriteUtf8(std::string_view text, char* out);
// True when every byte is below 0x80: such a text is its own UTF-8 form.
[[nodiscard]] bool IsAscii(std::string_view text);

// Characters of a UTF-8 text, which is the length of its logic text.
[[nodiscard]] std::size_t CharactersIn(std::string_view utf8);
// Byte offset of the character numbered `characters` (the size when the text holds fewer).
[[nodiscard]] std::size_t Utf8OffsetOf(std::string_view utf8, std::size_t characters);

}  // namespace quillarde
