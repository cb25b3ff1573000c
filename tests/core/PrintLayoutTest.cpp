#include "documents/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using Rows = std::vector<std::string>;

struct LayoutRow {
  const char* name;
  std::string text;
  PageGrid grid;
  Rows rows;
  std::size_t next;
};

TEST(PrintLayoutTest, OnePageFromTheStart) {
  const LayoutRow rows[] = {
      {"empty text", "", {10, 5}, {}, 0},
      {"one line", "abc", {10, 5}, {"abc"}, 3},
      {"trailing break makes no line", "abc\r\n", {10, 5}, {"abc"}, 5},
      {"empty lines inside", "a\r\n\r\nb", {10, 5}, {"a", "", "b"}, 6},
      {"one empty line", "\r\n", {10, 5}, {""}, 2},
      {"lone LF and lone CR break too", "a\nb\rc", {10, 5}, {"a", "b", "c"}, 5},
      {"wrapped at the edge", "abcdefghij", {4, 5}, {"abcd", "efgh", "ij"}, 10},
      {"exactly full line takes one row", "abc\r\ndef", {3, 5}, {"abc", "def"}, 8},
      {"tab to the next stop of 8", "a\tb\r\n\tc", {20, 5}, {"a       b", "        c"}, 7},
      {"tab at a stop takes 8", "abcdefgh\tx", {20, 5}, {"abcdefgh        x"}, 10},
      {"tab across the edge", "abcdefghi\tx", {10, 5}, {"abcdefghi ", "      x"}, 11},
      {"control characters print as spaces", "a\x01\x0c\x7f" "b", {10, 5}, {"a   b"}, 5},
      {"page full: next is the first line left", "1\r\n2\r\n3", {10, 2}, {"1", "2"}, 6},
      {"page full inside a wrapped line", "abcdefgh", {3, 2}, {"abc", "def"}, 6},
      {"Windows-1252 characters kept", Cp1252("\xA0\x9C\xB9\xB2\xB3\xAA\xBA\xE9"), {10, 5},
       {Cp1252("\xA0\x9C\xB9\xB2\xB3\xAA\xBA\xE9")}, 16},
      {"one cell per character, whatever its bytes", "日本語テキスト 😀x", {3, 5},
       {"日本語", "テキス", "ト 😀", "x"}, 27},
      {"no column: nothing laid out", "abc", {0, 5}, {}, 0},
      {"no row: nothing laid out", "abc", {10, 0}, {}, 0},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    const LaidOutPage page = LayOutPage(row.text, 0, row.grid);
    EXPECT_EQ(page.rows, row.rows);
    EXPECT_EQ(page.next, row.next);
  }
}

// Page after page from where the last one stopped, as the printing loop does.
Rows AllPages(const std::string& text, PageGrid grid, int* pages = nullptr) {
  Rows all;
  std::size_t from = 0;
  int count = 0;
  do {
    LaidOutPage page = LayOutPage(text, from, grid);
    ++count;
    if (page.next <= from) break;
    all.insert(all.end(), page.rows.begin(), page.rows.end());
    from = page.next;
  } while (from < text.size());
  if (pages) *pages = count;
  return all;
}

TEST(PrintLayoutTest, APageGoesOnInsideAWrappedLineWithItsTabColumns) {
  // The second page starts inside the line: its tab is counted from the line's start.
  EXPECT_EQ(AllPages("\tabcdefghijkl\r\nxy\tz", {10, 1}),
            (Rows{"        ab", "cdefghijkl", "xy      z"}));
  // A tab wider than the whole row leaves rows of spaces, and nothing is lost.
  EXPECT_EQ(AllPages("a\tb", {3, 10}), (Rows{"a  ", "   ", "  b"}));
}

// The same pages laid out with the column carried from page to page, as the printers do.
Rows AllPagesCarried(const std::string& text, PageGrid grid) {
  Rows all;
  PageCursor cursor;
  std::size_t from = 0;
  do {
    LaidOutPage page = cursor.LayOut(text, from, grid);
    if (page.next <= from) break;
    if (page.next < text.size()) {
      EXPECT_EQ(page.nextColumn, LayOutPage(text, page.next, {0, 0}).nextColumn) << page.next;
    }
    all.insert(all.end(), page.rows.begin(), page.rows.end());
    from = page.next;
  } while (from < text.size());
  return all;
}

TEST(PrintLayoutTest, TheCarriedColumnGivesThePagesCountedFromTheLineStart) {
  const struct {
    const char* name;
    std::string text;
    PageGrid grid;
  } rows[] = {
      {"long line over many pages", std::string(1000, 'x'), {7, 3}},
      {"tabs across page ends", "\tab\tcdefghijk\tl\t\tmnopqrstuvwxyz\r\n\tz", {5, 1}},
      {"tab wider than the row", "a\t\tb\tc", {3, 1}},
      {"page ends on a line break", "abcdef\r\nghi\r\n\r\njkl", {3, 2}},
      {"lone CR and LF", "abcd\refgh\nijklmn", {2, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AllPagesCarried(row.text, row.grid), AllPages(row.text, row.grid));
  }
  // A cursor told of another text (or another start) counts again instead of carrying.
  PageCursor cursor;
  (void)cursor.LayOut("\tabcdefgh", 0, {9, 1});
  const std::string other = "abcdefghijkl";
  EXPECT_EQ(cursor.LayOut(other, 2, {4, 1}).rows, (Rows{"  cd"}));
}

TEST(PrintLayoutTest, EveryLineOfALongTextInOrder) {
  std::string text;
  Rows expected;
  for (int i = 1; i <= 1000; ++i) {
    const std::string line = "ligne " + std::to_string(i);
    text += line + "\r\n";
    expected.push_back(line);
  }
  int pages = 0;
  EXPECT_EQ(AllPages(text, {80, 60}, &pages), expected);
  EXPECT_EQ(pages, 17);  // 16 full pages of 60 and one of 40
}

}  // namespace
}  // namespace quillarde
