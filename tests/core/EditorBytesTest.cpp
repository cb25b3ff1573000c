// Positions in the UTF-8 texts that the logic and the editors' documents share.
#include "common/EditorBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quillarde {
namespace {

// Characters of one, two, three and four bytes, around the block boundaries of the fast count.
TEST(EditorBytes, OffsetsOfCharacters) {
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\r", "\n", "\xF0\x9F\x98\x80", "\xE6\x97\xA5"};
  for (std::size_t skew = 0; skew < 3; ++skew) {
    std::string text(skew, 'x');
    std::vector<std::size_t> starts(skew);
    for (std::size_t i = 0; i < skew; ++i) starts[i] = i;
    for (int i = 0; i < 1500; ++i) {  // past 2 KB: more than one run of summed words
      starts.push_back(text.size());
      text += pieces[i % 7];
    }
    ASSERT_EQ(CharactersIn(text), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      ASSERT_EQ(Utf8OffsetOf(text, i), starts[i]) << i;
      ASSERT_EQ(CharactersIn(std::string_view(text).substr(0, starts[i])), i);
    }
    EXPECT_EQ(Utf8OffsetOf(text, starts.size()), text.size());
    EXPECT_EQ(Utf8OffsetOf(text, starts.size() + 10), text.size());
  }
}

TEST(EditorBytes, Utf16UnitsCountTwoForCharactersPastTheBasicPlane) {
  EXPECT_EQ(Utf16UnitsIn("abc"), 3u);
  EXPECT_EQ(Utf16UnitsIn("\xC3\xA9\xE6\x97\xA5"), 2u);          // é 日
  EXPECT_EQ(Utf16UnitsIn("a\xF0\x9F\x98\x80" "b"), 4u);         // a 😀 b
}

}  // namespace
}  // namespace quillarde
