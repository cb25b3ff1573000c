#pragma once
// UTF-8, the form of every text inside the program, and Windows-1252, a form files take: the
// one decoder, the one encoder and the one ASCII-run skip that every conversion goes through.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillarde {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from UTF-8.
struct Utf8Character {
  char32_t value = 0;
  std::uint32_t size = 1;  // bytes taken
  bool valid = true;
};

// The character that starts at `p` (p < end). A malformed sequence (a stray continuation
// byte, a lead byte cut short, an overlong form, an encoded surrogate, a value past U+10FFFF)
// reads as one invalid byte: U+FFFD, size 1, so the next byte starts afresh.
[[nodiscard]] inline Utf8Character DecodeUtf8(const char* p, const char* end);

// Whether the byte continues a character of UTF-8.
[[nodiscard]] constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The first position at or after `from` that holds a byte of 0x80 or more (the size when there
// is none), eight bytes at a time: most of a script is ASCII.
[[nodiscard]] std::size_t SkipAscii(std::string_view text, std::size_t from = 0);

// Bytes of the UTF-8 form of `c` (1 to 4).
[[nodiscard]] std::size_t Utf8SizeOf(char32_t c);
// Writes the UTF-8 form of `c` at `out`; returns its end.
char* WriteUtf8(char32_t c, char* out);
void AppendUtf8(std::string& out, char32_t c);

// True when the bytes are well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
// The bytes with each malformed one replaced by U+FFFD (valid input comes back as it is).
[[nodiscard]] std::string ValidUtf8(std::string_view bytes);

// Whether the text holds a combining accent (U+0300..U+036F).
[[nodiscard]] bool HoldsCombiningAccent(std::string_view utf8);
// The text in Unicode's composed form (NFC): "e" and a combining acute become "é". For
// matching names that a Mac or a PDF spelled with combining accents against typed letters.
[[nodiscard]] std::string ComposedUtf8(std::string_view utf8);

// The Unicode character of a Windows-1252 byte. The five unassigned bytes map to the C1
// control of the same number, so every byte survives a round trip.
[[nodiscard]] char16_t UnicodeOf(unsigned char byte);

// The Windows-1252 byte of a Unicode character, or '?' when Windows-1252 has none.
[[nodiscard]] unsigned char Windows1252Of(char32_t character);
// Whether Windows-1252 has a byte for the character.
[[nodiscard]] bool InWindows1252(char32_t character);

// A combining accent (U+0300..U+036F) after a letter, as text copied from a PDF or a name made
// on a Mac holds them, folded into the last character of `text` when the pair is one
// Windows-1252 letter ("e" + U+0301 gives é). False, and nothing changed, otherwise.
bool FoldCombiningAccent(std::string& text, char32_t mark);

// Windows-1252 bytes -> UTF-8.
[[nodiscard]] std::string Utf8OfWindows1252(std::string_view bytes);

// UTF-8 -> Windows-1252: '?' for a character Windows-1252 lacks and for each malformed byte;
// combining accents folded as FoldCombiningAccent does.
[[nodiscard]] std::string Windows1252OfUtf8(std::string_view utf8);

// Inline: every conversion and every matcher reads characters with it.
inline Utf8Character DecodeUtf8(const char* p, const char* end) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const unsigned char lead = u[0];
  if (lead < 0x80) return {lead, 1, true};
  constexpr Utf8Character kBad = {kReplacementCharacter, 1, false};
  const std::size_t left = static_cast<std::size_t>(end - p);
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF
  // in one comparison each.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !IsUtf8Continuation(u[1])) return kBad;
    return {(char32_t(lead & 0x1F) << 6) | (u[1] & 0x3F), 2, true};
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (left < 3 || u[1] < low || u[1] > high || !IsUtf8Continuation(u[2])) return kBad;
    return {(char32_t(lead & 0x0F) << 12) | (char32_t(u[1] & 0x3F) << 6) | (u[2] & 0x3F), 3, true};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    if (left < 4 || u[1] < low || u[1] > high || !IsUtf8Continuation(u[2]) || !IsUtf8Continuation(u[3]))
      return kBad;
    return {(char32_t(lead & 0x07) << 18) | (char32_t(u[1] & 0x3F) << 12) |
                (char32_t(u[2] & 0x3F) << 6) | (u[3] & 0x3F),
            4, true};
  }
  return kBad;
}

}  // namespace quillarde
