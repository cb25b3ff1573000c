// The text codec against tables of its own: Windows-1252 <-> UTF-8 both ways, the one UTF-8
// decoder against a strict one, the positions of a UTF-8 text, any bytes read as UTF-8
// (malformed ones included), and the DOS code page 850 conversions of every byte whose
// character both code pages hold.

#include <optional>
#include <string>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "common/EditorBytes.h"
#include "documents/FileFormats.h"
#include "platform/CodePage.h"
#include "platform/OemCodePage.h"

namespace quillarde::fuzz {

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes stand for the C1 control of their number.
constexpr char32_t kBlock80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252(unsigned char b) { return b >= 0x80 && b <= 0x9F ? kBlock80[b - 0x80] : b; }

// Code page 850, 0x80..0xFF (below 0x80 it is ASCII).
constexpr char32_t kCp850[128] = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,
    0xEF,   0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,
    0xFB,   0xF9,   0xFF,   0xD6,   0xDC,   0xF8,   0xA3,   0xD8,   0xD7,   0x192,  0xE1,
    0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0xAE,   0xAC,   0xBD,
    0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0xC1,   0xC2,
    0xC0,   0xA9,   0x2563, 0x2551, 0x2557, 0x255D, 0xA2,   0xA5,   0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0xE3,   0xC3,   0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0xA4,   0xF0,   0xD0,   0xCA,   0xCB,   0xC8,   0x131,  0xCD,   0xCE,
    0xCF,   0x2518, 0x250C, 0x2588, 0x2584, 0xA6,   0xCC,   0x2580, 0xD3,   0xDF,   0xD4,
    0xD2,   0xF5,   0xD5,   0xB5,   0xFE,   0xDE,   0xDA,   0xDB,   0xD9,   0xFD,   0xDD,
    0xAF,   0xB4,   0xAD,   0xB1,   0x2017, 0xBE,   0xB6,   0xA7,   0xF7,   0xB8,   0xB0,
    0xA8,   0xB7,   0xB9,   0xB3,   0xB2,   0x25A0, 0xA0};

char32_t Cp850(unsigned char b) { return b < 0x80 ? b : kCp850[b - 0x80]; }

// The byte of a character in one of the two tables, or nothing. Both tables stop below U+2600.
template <char32_t (*Table)(unsigned char)>
std::optional<unsigned char> ByteOf(char32_t c) {
  static const std::vector<int> bytes = [] {
    std::vector<int> v(0x2600, -1);
    for (int b = 255; b >= 0; --b) v[Table(static_cast<unsigned char>(b))] = b;
    return v;
  }();
  if (c >= bytes.size() || bytes[c] < 0) return std::nullopt;
  return static_cast<unsigned char>(bytes[c]);
}
std::optional<unsigned char> Cp1252Byte(char32_t c) { return ByteOf<Cp1252>(c); }
std::optional<unsigned char> Cp850Byte(char32_t c) { return ByteOf<Cp850>(c); }

// A strict UTF-8 decoder: no overlong forms, no surrogates, nothing past U+10FFFF. The code
// points, or nothing when the bytes are malformed; `starts` gets each one's byte offset.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view s,
                                                std::vector<std::size_t>* starts = nullptr) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07, least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (extra > 0 && i + extra >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (t & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (starts) starts->push_back(i);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& awkward : testing::AwkwardTexts()) seeds.push_back(awkward.text);
  for (const auto& outside : testing::OutsideWindows1252()) seeds.push_back(outside.text);
  // UTF-8 from another program, a combining accent, and malformed sequences.
  seeds.push_back("P\xC3\xA8re No\xC3\xABl \xE2\x82\xAC \xC5\x93uvre");
  seeds.push_back("e\xCC\x81" "cole");
  seeds.push_back("\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82 \x80 \xFF");
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::string text = input.Rest();

  // The bytes as a Windows-1252 file: its UTF-8 text, and back.
  const std::string utf8 = Utf8OfWindows1252(text);
  std::vector<std::size_t> starts;
  const auto decoded = DecodeUtf8(utf8, &starts);
  FUZZ_CHECK(decoded.has_value(), "Utf8OfWindows1252 of " + Quoted(text) + " is malformed: " + Quoted(utf8));
  FUZZ_CHECK(decoded->size() == text.size(), "Utf8OfWindows1252 of " + Quoted(text) + ": " + Quoted(utf8));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    FUZZ_CHECK((*decoded)[i] == Cp1252(b), "byte " + Quoted(text.substr(i, 1)) + " became " +
                                               Hex((*decoded)[i]) + ", not " + Hex(Cp1252(b)));
    FUZZ_CHECK(UnicodeOf(b) == Cp1252(b), "UnicodeOf " + Quoted(text.substr(i, 1)));
    FUZZ_CHECK(Windows1252Of(Cp1252(b)) == b, "Windows1252Of " + Hex(Cp1252(b)));
  }
  // Positions in the text: character k starts where the decoder says.
  FUZZ_CHECK(Windows1252OfUtf8(utf8) == text, "Windows1252OfUtf8 lost " + Quoted(text));
  FUZZ_CHECK(CharactersIn(utf8) == text.size(), Quoted(utf8));
  // Every position of a short text; of a long one, a few spread over it (each is a walk).
  const std::size_t step = text.size() < 16 ? 1 : text.size() / 13;
  std::vector<std::size_t> positions;
  for (std::size_t k = 0; k < text.size(); k += step) positions.push_back(k);
  positions.push_back(text.size());
  for (const std::size_t k : positions) {
    const std::size_t expected = k < starts.size() ? starts[k] : utf8.size();
    FUZZ_CHECK(Utf8OffsetOf(utf8, k) == expected,
               "character " + std::to_string(k) + " of " + Quoted(utf8) + " placed at " +
                   std::to_string(Utf8OffsetOf(utf8, k)) + ", not " + std::to_string(expected));
  }
  FUZZ_CHECK(Utf8OffsetOf(utf8, text.size() + 5) == utf8.size(), Quoted(utf8));

  // The same bytes as UTF-8 from outside: the one decoder reads each character the strict one
  // reads, and a malformed byte as U+FFFD alone.
  {
    std::vector<std::size_t> points;
    const auto strict = DecodeUtf8(text, &points);
    FUZZ_CHECK(IsValidUtf8(text) == strict.has_value(), "IsValidUtf8 of " + Quoted(text));
    const std::string mended = ValidUtf8(text);
    FUZZ_CHECK(IsValidUtf8(mended), "ValidUtf8 of " + Quoted(text) + " gave " + Quoted(mended));
    if (strict) FUZZ_CHECK(mended == text, "ValidUtf8 changed " + Quoted(text));
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size();) {
      const Utf8Character c = quillarde::DecodeUtf8(text.data() + i, text.data() + text.size());
      FUZZ_CHECK(c.size >= 1 && i + c.size <= text.size(), Quoted(text));
      if (strict) {
        FUZZ_CHECK(c.valid && c.value == (*strict)[k] && points[k] == i,
                   "DecodeUtf8 at " + std::to_string(i) + " of " + Quoted(text) + " gave " + Hex(c.value));
        ++k;
      }
      if (!c.valid) FUZZ_CHECK(c.size == 1 && c.value == kReplacementCharacter, Quoted(text));
      // A valid character is one the strict decoder accepts on its own.
      if (c.valid) {
        const auto alone = DecodeUtf8(text.substr(i, c.size));
        FUZZ_CHECK(alone && alone->size() == 1 && (*alone)[0] == c.value,
                   "DecodeUtf8 accepted " + Quoted(text.substr(i, c.size)));
      }
      i += c.size;
    }
    FUZZ_CHECK(SkipAscii(text) <= text.size(), Quoted(text));
    for (std::size_t i = 0; i < SkipAscii(text); ++i)
      FUZZ_CHECK(static_cast<unsigned char>(text[i]) < 0x80, "SkipAscii of " + Quoted(text));
  }
  const std::string fromOutside = Windows1252OfUtf8(text);
  FUZZ_CHECK(fromOutside.size() <= text.size(), Quoted(text) + " -> " + Quoted(fromOutside));
  if (const auto points = DecodeUtf8(text)) {
    bool combining = false;
    std::string expected;
    for (char32_t c : *points) {
      combining |= c >= 0x300 && c <= 0x36F;
      expected += static_cast<char>(Cp1252Byte(c).value_or('?'));
    }
    if (!combining) {
      FUZZ_CHECK(fromOutside == expected, "Windows1252OfUtf8 of " + Quoted(text) + " gave " +
                                              Quoted(fromOutside) + ", not " + Quoted(expected));
      FUZZ_CHECK(Windows1252OfUtf8(text) == expected,
                 "Windows1252OfUtf8 of " + Quoted(text) + " gave " + Quoted(Windows1252OfUtf8(text)));
    }
    FUZZ_CHECK(CharactersIn(text) == points->size(), Quoted(text));
  }

  // Code page 850: a character both code pages hold crosses to its own byte, both ways; the
  // others take a best fit that stays put once written.
  const std::string oem = WindowsToOemLine(text);
  const std::string back = OemToWindowsLine(text);
  FUZZ_CHECK(oem.size() == text.size() && back.size() == text.size(), Quoted(text));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const unsigned char o = AnsiToOem(b);
    FUZZ_CHECK(static_cast<unsigned char>(oem[i]) == o && AnsiToOemTable()[b] == o, Quoted(text));
    FUZZ_CHECK(static_cast<unsigned char>(back[i]) == OemToAnsi(b) && OemToAnsiTable()[b] == OemToAnsi(b),
               Quoted(text));
    if (const auto same = Cp850Byte(Cp1252(b)))
      FUZZ_CHECK(o == *same && OemToAnsi(*same) == b,
                 "Windows-1252 " + Quoted(text.substr(i, 1)) + " (" + Hex(Cp1252(b)) +
                     ") is OEM " + Quoted(std::string(1, static_cast<char>(*same))) + ", not " +
                     Quoted(std::string(1, static_cast<char>(o))));
    if (const auto same = Cp1252Byte(Cp850(b)))
      FUZZ_CHECK(OemToAnsi(b) == *same, "OEM " + Quoted(text.substr(i, 1)) + " (" +
                                            Hex(Cp850(b)) + ") read as " +
                                            Quoted(std::string(1, static_cast<char>(OemToAnsi(b)))));
    FUZZ_CHECK(SurvivesOemRoundTrip(b) == (OemToAnsi(o) == b), Quoted(text.substr(i, 1)));
    // What a batch file reads as is written back to a byte that reads the same (a best fit
    // may itself be written as another byte: the dagger goes to a cross that reads as "+").
    const unsigned char read = OemToAnsi(b);
    FUZZ_CHECK(OemToAnsi(AnsiToOem(read)) == read,
               "OEM " + Quoted(text.substr(i, 1)) + " read, written and read again moved");
  }
}

}  // namespace quillarde::fuzz
