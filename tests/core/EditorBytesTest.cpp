// The bytes between logic texts and the editors' UTF-8 documents.
#include "common/EditorBytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace quillarde {
namespace {

std::string Utf8Of(const std::string& text) {
  std::string out(Utf8SizeOf(text), '\0');
  EXPECT_EQ(WriteUtf8(text, out.data()), out.data() + out.size());
  return out;
}

TEST(EditorBytes, EveryByteCrossesBothWays) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string utf8 = Utf8Of(every);
  EXPECT_EQ(utf8, ToUtf8(every));
  EXPECT_EQ(Windows1252OfUtf8(utf8), every);
  EXPECT_EQ(CharactersIn(utf8), every.size());
  EXPECT_TRUE(IsAscii("abc\r\n"));
  EXPECT_FALSE(IsAscii("ab\xA0"));
}

TEST(EditorBytes, WhatWindows1252CannotHoldBecomesAQuestionMark) {
  const struct {
    const char* utf8;
    const char* logic;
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
  };
  for (const auto& c : cases) EXPECT_EQ(Windows1252OfUtf8(c.utf8), c.logic) << c.utf8;
}

// Characters of one, two and three bytes, around the block boundaries of the fast count.
TEST(EditorBytes, OffsetsOfCharacters) {
  std::string logic;
  for (int i = 0; i < 700; ++i) logic += "a\xE9\x80\r\n"[i % 5];
  for (std::size_t skew = 0; skew < 3; ++skew) {
    const std::string text = std::string(skew, 'x') + logic;
    const std::string utf8 = Utf8Of(text);
    ASSERT_EQ(CharactersIn(utf8), text.size());
    std::size_t expected = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      ASSERT_EQ(Utf8OffsetOf(utf8, i), expected) << i;
      ASSERT_EQ(CharactersIn(std::string_view(utf8).substr(0, expected)), i);
      expected += Utf8SizeOf(text.substr(i, 1));
    }
    EXPECT_EQ(Utf8OffsetOf(utf8, text.size()), utf8.size());
    EXPECT_EQ(Utf8OffsetOf(utf8, text.size() + 10), utf8.size());
  }
}

}  // namespace
}  // namespace quillarde
