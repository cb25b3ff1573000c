#include "platform/CodePage.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(FromUtf8("ą Ж 😀 €"), "? ? ? \x80");
  EXPECT_EQ(FromUtf16(u"ą😀€"), "??\x80");  // a surrogate pair is one character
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
  for (const Row& row : rows) EXPECT_EQ(FromUtf8(row.utf8), row.expected) << row.name;
  EXPECT_EQ(FromUtf16(std::u16string(1, char16_t{0xD800})), "?");
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
  EXPECT_EQ(FromUtf16(ToUtf16(all)), all);
}

TEST(CaseMapping, Windows1252Pairs) {
  // Upper case, then lower case, as UTF-8.
  const char* const pairs[][2] = {
      {"A", "a"}, {"Z", "z"}, {"À", "à"}, {"É", "é"}, {"Ö", "ö"}, {"Ø", "ø"},
      {"Þ", "þ"}, {"Š", "š"}, {"Œ", "œ"}, {"Ž", "ž"}, {"Ÿ", "ÿ"},
  };
  for (const auto& pair : pairs) {
    const std::string upper = FromUtf8(pair[0]);
    const std::string lower = FromUtf8(pair[1]);
    EXPECT_EQ(UpperText(lower), upper) << pair[1];
    EXPECT_EQ(LowerText(upper), lower) << pair[0];
    EXPECT_EQ(UpperText(upper), upper) << pair[0];
    EXPECT_EQ(LowerText(lower), lower) << pair[1];
  }
  // No partner: micro, sharp s, the signs between the accented letters, the ordinals, the ASCII
  // neighbours of the letters.
  const std::string alone = FromUtf8("µß×÷ªº@[`{‹›1");
  EXPECT_EQ(UpperText(alone), alone);
  EXPECT_EQ(LowerText(alone), alone);

  // The pairs above are all there is: 26 + 30 + 4, each one for one.
  int uppers = 0;
  int lowers = 0;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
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

}  // namespace
}  // namespace quillarde
