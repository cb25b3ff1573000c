#pragma once
// Test texts written as Windows-1252 bytes ("\xE9" for é), as files of that code page hold
// them, turned into the UTF-8 texts the program holds.

#include <string>
#include <string_view>

#include "common/EditorBytes.h"
#include "platform/CodePage.h"

namespace quillarde::testing {

[[nodiscard]] inline std::string Cp1252(std::string_view bytes) { return Utf8OfWindows1252(bytes); }

// The other way: a UTF-8 literal as the bytes of a Windows-1252 file.
[[nodiscard]] inline std::string Cp1252Bytes(std::string_view utf8) { return Windows1252OfUtf8(utf8); }

// `length` characters of a UTF-8 text from character `start`, as logic positions count them.
[[nodiscard]] inline std::string CharactersOf(std::string_view text, std::size_t start,
                                             std::size_t length) {
  const std::size_t from = Utf8OffsetOf(text, start);
  return std::string(text.substr(from, Utf8OffsetOf(text.substr(from), length)));
}

// The text with `length` characters from `start` replaced by `inserted`.
[[nodiscard]] inline std::string ReplacedCharacters(std::string text, std::size_t start,
                                                    std::size_t length, std::string_view inserted) {
  const std::size_t from = Utf8OffsetOf(text, start);
  const std::size_t size = Utf8OffsetOf(std::string_view(text).substr(from), length);
  text.replace(from, size, inserted);
  return text;
}

}  // namespace quillarde::testing
