#include "common/TextLines.h"

#include <gtest/gtest.h>

namespace quillarde {
namespace {

TEST(TextLines, LinesAndCounts) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* first;
  };
  const Case cases[] = {
      {"", 0, ""},          {"a", 1, "a"},          {"a\r\nb\r\n", 2, "a"},
      {"a\r\n\r\n", 2, "a"}, {"\r\nx", 2, ""},       {"a\nb", 1, "a\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountLines(c.text), c.count) << c.text;
    EXPECT_EQ(SplitLines(c.text).size(), c.count) << c.text;
    EXPECT_EQ(FirstLine(c.text), c.first) << c.text;
  }
}

TEST(TextLines, ListWriteAndAppendOneLine) {
  EXPECT_EQ(WriteList({}), "");
  EXPECT_EQ(WriteList({"a", "", "b"}), "a\r\n\r\nb\r\n");
  std::string text;
  AppendLine(text, "a");
  EXPECT_EQ(text, "a\r\n");
  text = "a";
  AppendLine(text, "b");
  EXPECT_EQ(text, "a\r\nb");
}

// A copy of the base script is appended as one line, whatever breaks it holds itself.
TEST(TextLines, AppendingACopyStartsANewLineOnlyWhenNeeded) {
  const auto appended = [](std::string text, std::string_view copy) {
    AppendLine(text, copy);
    return text;
  };
  EXPECT_EQ(appended("", "a"), "a\r\n");
  EXPECT_EQ(appended("x\r\n", "a\r\n"), "x\r\na\r\n\r\n");
  EXPECT_EQ(appended("x", "a"), "x\r\na");
}

}  // namespace
}  // namespace quillarde
