#pragma once
// Windows-1252 <-> Unicode. Texts in the logic are Windows-1252 bytes; these conversions are
// used at the edges only (the editors, file names, the collator, UTF-8 literals in the code).

#include <string>
#include <string_view>

namespace quillarde {

// The Unicode character of a Windows-1252 byte. The five unassigned bytes map to the C1
// control of the same number, so every byte survives a round trip.
[[nodiscard]] char16_t UnicodeOf(unsigned char byte);

// The Windows-1252 byte of a Unicode character, or '?' when Windows-1252 has none.
[[nodiscard]] unsigned char Windows1252Of(char32_t character);

// A combining accent (U+0300..U+036F) after a letter, as text copied from a PDF or a name made
// on a Mac holds them, folded into the last character of `text` when the pair is one
// Windows-1252 letter ("e" + U+0301 gives é). False, and nothing changed, otherwise.
bool FoldCombiningAccent(std::string& text, char32_t mark);

// UTF-8 -> Windows-1252 ('?' for characters outside it and for malformed bytes; accents
// folded as FoldCombiningAccent does).
[[nodiscard]] std::string FromUtf8(std::string_view utf8);
// Windows-1252 -> UTF-8.
[[nodiscard]] std::string ToUtf8(std::string_view text);
// Windows-1252 -> UTF-16.
[[nodiscard]] std::u16string ToUtf16(std::string_view text);
// UTF-16 -> Windows-1252 ('?' for characters outside it; a surrogate pair is one character;
// accents folded as FoldCombiningAccent does).
[[nodiscard]] std::string FromUtf16(std::u16string_view utf16);

}  // namespace quillarde
