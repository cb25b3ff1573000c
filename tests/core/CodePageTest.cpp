#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/CaseMapping.h"

namespace quillarde {
namespace {

TEST(CodePage, CharactersBothWays) {
  struct Row {
    const char* name;
    unsigned char byte;
    char16_t unicode;
  };
  const Row rows[] = {
      {"euro", 0x80, u'€'},         {"low quote", 0x82, u'‚'},   {"S caron", 0x8A, u'Š'},
      {"OE", 0x8C, u'Œ'},           {"Z caron", 0x8E, u'Ž'},     {"right quote", 0x92, u'’'},
      {"en dash", 0x96, u'–'},      {"trade mark", 0x99, u'™'},  {"s caron", 0x9A, u'š'},
      {"oe", 0x9C, u'œ'},           {"z caron", 0x9E, u'ž'},     {"Y diaeresis", 0x9F, u'Ÿ'},
      {"no-break space", 0xA0, 0xA0}, {"e acute", 0xE9, u'é'},   {"y diaeresis", 0xFF, u'ÿ'},
      {"ASCII", 'A', u'A'},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UnicodeOf(row.byte), row.unicode);
    EXPECT_EQ(Windows1252Of(row.unicode), row.byte);
  }
}

TEST(CodePage, CharactersOutsideBecomeQuestionMarks) {
  for (const char32_t c : {char32_t{0x0080}, char32_t{0x0100}, char32_t{0x0105}, char32_t{0x0416},
                           char32_t{0x20AD}, char32_t{0xFFFD}, char32_t{0x1F600}})
    EXPECT_EQ(Windows1252Of(c), '?') << static_cast<unsigned>(c);
  EXPECT_EQ(Windows1252OfUtf8("ą Ж 😀 €"), "? ? ? \x80");
  EXPECT_EQ(Windows1252OfUtf8("ą😀€"), "??\x80");  // four bytes are one character
}

TEST(CodePage, MalformedUtf8BecomesQuestionMarks) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string expected;
  };
  const Row rows[] = {
      {"lone continuation byte", "a\x80z", "a?z"},
      {"sequence cut by the end", "a\xC3", "a?"},
      {"sequence cut by ASCII", "\xE2\x82z", "??z"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"encoded surrogate", "\xED\xA0\x80", "???"},
      {"past the last code point", "\xF4\x90\x80\x80", "????"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Windows1252OfUtf8(row.utf8), row.expected) << row.name;
  }
}

// The one decoder behind every conversion: each malformed form reads as U+FFFD for one byte,
// so the byte after it starts afresh; the boundaries of each length read as themselves.
TEST(CodePage, DecodeUtf8ReadsEachFormOnce) {
  struct Row {
    const char* name;
    std::string bytes;
    char32_t value;
    std::uint32_t size;
    bool valid;
  };
  const Row rows[] = {
      {"ascii", "A", U'A', 1, true},
      {"last of two bytes", "\xDF\xBF", 0x7FF, 2, true},
      {"first of two bytes", "\xC2\x80", 0x80, 2, true},
      {"first of three bytes", "\xE0\xA0\x80", 0x800, 3, true},
      {"before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, true},
      {"after the surrogates", "\xEE\x80\x80", 0xE000, 3, true},
      {"replacement character", "\xEF\xBF\xBD", 0xFFFD, 3, true},
      {"first of four bytes", "\xF0\x90\x80\x80", 0x10000, 4, true},
      {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"emoji", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"overlong two bytes", "\xC0\xAF", kReplacementCharacter, 1, false},
      {"overlong two bytes C1", "\xC1\xBF", kReplacementCharacter, 1, false},
      {"overlong three bytes", "\xE0\x80\xAF", kReplacementCharacter, 1, false},
      {"overlong three bytes high", "\xE0\x9F\xBF", kReplacementCharacter, 1, false},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", kReplacementCharacter, 1, false},
      {"first surrogate", "\xED\xA0\x80", kReplacementCharacter, 1, false},
      {"last surrogate", "\xED\xBF\xBF", kReplacementCharacter, 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacementCharacter, 1, false},
      {"lead F5", "\xF5\x80\x80\x80", kReplacementCharacter, 1, false},
      {"lead FF", "\xFF", kReplacementCharacter, 1, false},
      {"lone continuation", "\x80", kReplacementCharacter, 1, false},
      {"two bytes cut by the end", "\xC3", kReplacementCharacter, 1, false},
      {"three bytes cut by the end", "\xE2\x82", kReplacementCharacter, 1, false},
      {"four bytes cut by the end", "\xF0\x9F\x98", kReplacementCharacter, 1, false},
      {"three bytes cut by ASCII", "\xE2\x82z", kReplacementCharacter, 1, false},
      {"four bytes cut by a lead", "\xF0\x9F\xC3\xA9", kReplacementCharacter, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Utf8Character c = DecodeUtf8(row.bytes.data(), row.bytes.data() + row.bytes.size());
    EXPECT_EQ(static_cast<std::uint32_t>(c.value), static_cast<std::uint32_t>(row.value));
    EXPECT_EQ(c.size, row.size);
    EXPECT_EQ(c.valid, row.valid);
    EXPECT_EQ(IsValidUtf8(row.bytes), row.valid && row.size == row.bytes.size());
    if (row.valid) {
      std::string written;
      AppendUtf8(written, row.value);
      EXPECT_EQ(written, row.bytes);
      EXPECT_EQ(Utf8SizeOf(row.value), row.size);
    }
  }
}

TEST(CodePage, ValidUtf8ReplacesEachMalformedByte) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(ValidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(ValidUtf8("caf\xE9"), "caf" + fffd);
  EXPECT_EQ(ValidUtf8("\xC0\xAF/x"), fffd + fffd + "/x");  // an overlong "/" is no path step
  EXPECT_EQ(ValidUtf8("a\xED\xA0\x80z"), "a" + fffd + fffd + fffd + "z");
  EXPECT_EQ(ValidUtf8(std::string(20, 'x') + "\xFF"), std::string(20, 'x') + fffd);
}

TEST(CodePage, AsciiRunsAreSkippedWhole) {
  const std::string text = std::string(19, 'a') + "\xC3\xA9" + std::string(9, 'b');
  EXPECT_EQ(SkipAscii(text), 19u);
  EXPECT_EQ(SkipAscii(text, 21), text.size());
  EXPECT_EQ(SkipAscii(text, text.size()), text.size());
  EXPECT_EQ(SkipAscii(""), 0u);
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Windows1252OfUtf8(Utf8OfWindows1252(all)), all);
}

TEST(CodePage, WhatWindows1252CannotHoldBecomesAQuestionMark) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"a\xE2\x82\xAC" "b", "a\x80" "b"},          // euro sign
      {"\xC5\x93\xC2\xB2\xC2\xA0", "\x9C\xB2\xA0"},  // oe, superscript two, no-break space
      {"\xC4\x89", "?"},                            // c circumflex
      {"\xF0\x9F\x98\x80", "?"},                    // outside the basic plane: one character
      {"\xC2\x80", "?"},                            // C1 control without a Windows-1252 byte
      {"\xC2\x81", "\x81"},                         // ... and one with
      {"\x80x", "?x"},                              // stray continuation byte
      {"\xC3", "?"},                                // cut short
      {"\xC0\xAF", "??"},                           // overlong
      {"e\xCC\x81" "cole", "\xE9" "cole"},           // a combining accent folds into its letter
      {"e\xCC\x84", "e?"},                          // ... only into a Windows-1252 letter
  };
  for (const auto& c : cases) EXPECT_EQ(Windows1252OfUtf8(c.utf8), c.bytes) << c.utf8;
}

TEST(CaseMapping, Windows1252Pairs) {
  // Upper case, then lower case, as UTF-8.
  const char* const pairs[][2] = {
      {"A", "a"}, {"Z", "z"}, {"À", "à"}, {"É", "é"}, {"Ö", "ö"}, {"Ø", "ø"},
      {"Þ", "þ"}, {"Š", "š"}, {"Œ", "œ"}, {"Ž", "ž"}, {"Ÿ", "ÿ"},
  };
  for (const auto& pair : pairs) {
    const std::string upper = std::string(pair[0]);
    const std::string lower = std::string(pair[1]);
    EXPECT_EQ(UpperText(lower), upper) << pair[1];
    EXPECT_EQ(LowerText(upper), lower) << pair[0];
    EXPECT_EQ(UpperText(upper), upper) << pair[0];
    EXPECT_EQ(LowerText(lower), lower) << pair[1];
  }
  // No partner: micro, sharp s, the signs between the accented letters, the ordinals, the ASCII
  // neighbours of the letters.
  const std::string alone = std::string("µß×÷ªº@[`{‹›1");
  EXPECT_EQ(UpperText(alone), alone);
  EXPECT_EQ(LowerText(alone), alone);

  // The pairs above are all there is among the characters of Windows-1252: 26 + 30 + 4, each
  // one for one.
  int uppers = 0;
  int lowers = 0;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = UnicodeOf(static_cast<unsigned char>(b));
    if (UpperChar(c) != c) {
      ++lowers;
      EXPECT_EQ(LowerChar(UpperChar(c)), c) << b;
    }
    if (LowerChar(c) != c) {
      ++uppers;
      EXPECT_EQ(UpperChar(LowerChar(c)), c) << b;
    }
  }
  EXPECT_EQ(lowers, 60);
  EXPECT_EQ(uppers, 60);
}

// The folding made for hashing many texts (word at a time, or appended to a buffer) is the
// folding of the searches: the same bytes for every character.
TEST(CaseMapping, FoldingForManyTextsIsTheSearchesFolding) {
  for (const char* text :
       {"", "A", "Zz@[`{", "École ÉCOLE", "\u212Aelvin", "\u017Fs", "\u00DF SS", "\u0130i",
        "\u03A9MEGA \u03C9mega", "\u65E5\u672C", "a\u00A0\u0153\u00B2", "\xE9t\xE9", "x\u0301"}) {
    std::string folded = "kept ";
    AppendFolded(folded, text);
    EXPECT_EQ(folded, "kept " + FoldedText(text).folded()) << text;
  }
  // Each ASCII byte at each place of a word.
  for (int c = 0; c < 0x80; ++c)
    for (int at = 0; at < 8; ++at) {
      std::string bytes(8, 'Q');
      bytes[static_cast<std::size_t>(at)] = static_cast<char>(c);
      std::uint64_t word;
      std::memcpy(&word, bytes.data(), sizeof word);
      const std::uint64_t foldedWord = FoldedAsciiWord(word);
      std::string folded(8, '\0');
      std::memcpy(folded.data(), &foldedWord, sizeof foldedWord);
      EXPECT_EQ(folded, FoldedText(bytes).folded()) << c << " at " << at;
    }
}

}  // namespace
}  // namespace quillarde
